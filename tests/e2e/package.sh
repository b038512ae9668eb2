#!/usr/bin/env bash
# The Debian package as a player gets it: built once, unpacked into a fresh root, and run from
# there with nothing of the build or the source tree to lean on.
#   package.sh BUILD_DIR APP_ID
set -u
build=$1 app_id=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
ok() { echo "ok   $1"; }
bad() { echo "FAIL $1"; fail=1; }

# A sanitizer build's programs need the sanitizer's runtime, which no player has: skipped.
if grep -q '^SPELLWAVE_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "skipped: a sanitizer build is not packaged"
  exit 77
fi

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL cpack"; exit 1; }
deb=$(ls "$tmp"/out/*.deb 2>/dev/null | head -1)
[ -f "$deb" ] || { cat "$tmp/cpack.log"; echo "FAIL no .deb made"; exit 1; }
ok "package built: $(basename "$deb")"

version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
for want in libsdl2-2.0-0 libsdl2-ttf libsdl2-mixer libsdl2-image libbox2d libpugixml libssl \
  libcurl fonts-dejavu-core; do
  case "$depends" in *"$want"*) ;; *) bad "Depends lacks $want: $depends" ;; esac
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || bad "section is not games"

root=$tmp/root
dpkg -x "$deb" "$root"
usr=$root/usr
# The game where Debian keeps games, its tools in bin/, and a manual page for each.
for f in games/spellwave bin/spellwave-save bin/spellwave-lab bin/spellwave-board \
  share/spellwave/strings/en.json share/spellwave/input/inputs.json \
  "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
  share/man/man6/spellwave.6.gz share/man/man6/spellwave-save.6.gz \
  share/man/man6/spellwave-lab.6.gz share/man/man6/spellwave-board.6.gz \
  share/doc/spellwave/copyright share/doc/spellwave/changelog.gz; do
  [ -e "$usr/$f" ] || bad "the package has no /usr/$f"
done
[ -e "$usr/bin/spellwave" ] && bad "the game is in /usr/bin as well as /usr/games"
gzip -dc "$usr/share/doc/spellwave/changelog.gz" | head -1 | grep -q "^spellwave ($version) " ||
  bad "the changelog's first entry is not $version"
for size in 16 22 24 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x$size/apps/spellwave.png
  file "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size, 8-bit/color RGBA" ||
    bad "no ${size}x$size icon: $(file "$icon")"
done
for page in spellwave spellwave-save spellwave-lab spellwave-board; do
  gzip -dc "$usr/share/man/man6/$page.6.gz" 2>/dev/null | grep -q "^\.TH .*\"spellwave $version\"" ||
    bad "the manual page of $page is not that of $version"
done
# Nothing installed points back at this machine's build.
if grep -rlsF "$build" "$root" >"$tmp/leaks"; then bad "files name the build folder: $(cat "$tmp/leaks")"; fi
[ $fail -eq 0 ] && ok "package contents"

# Debian's own checks, where they are installed: no error and no warning.
if command -v lintian >/dev/null; then
  if lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$tmp/lintian.log" 2>&1; then
    ok "lintian"
  else
    grep -v 'running with root privileges' "$tmp/lintian.log"; bad "lintian"
  fi
else
  echo "     lintian is not installed: its checks are skipped"
fi

desktop-file-validate "$usr/share/applications/$app_id.desktop" && ok "desktop entry" ||
  bad "desktop-file-validate"
appstreamcli validate --no-net --strict "$usr/share/metainfo/$app_id.metainfo.xml" >"$tmp/as.log" 2>&1 &&
  ok "metainfo" || { cat "$tmp/as.log"; bad "appstreamcli validate"; }
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$app_id.metainfo.xml" ||
  bad "the metainfo does not name release $version"

# The unpacked programs, started from an empty folder with no SPELLWAVE_DATA: the game finds
# its data beside its prefix, or it would say so in its log.
mkdir -p "$tmp/cwd" "$tmp/home"
run() { (cd "$tmp/cwd" && env -u SPELLWAVE_DATA HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" "$@"); }
# Every program of the package, whichever it has, says the package's version.
for path in "$usr"/games/* "$usr"/bin/*; do
  prog=$(basename "$path")
  got=$(run "$path" --version)
  [ "$got" = "$prog $version" ] && ok "$prog --version" || bad "$prog --version says '$got', the package is $version"
done
if run "$usr/games/spellwave" --headless --frames 120 --data-dir "$tmp/data" >"$tmp/game.out" 2>&1; then
  if grep -E '^\[(warning|error)\]' "$tmp/data/spellwave.log"; then
    bad "the unpacked game logged trouble"
  else
    ok "spellwave --headless --frames 120"
  fi
else
  cat "$tmp/game.out"; bad "the unpacked game failed"
fi
run "$usr/bin/spellwave-save" --data-dir "$tmp/data" set music_volume 7 --as int >"$tmp/save.out" 2>&1 ||
  { cat "$tmp/save.out"; bad "spellwave-save set"; }
if run "$usr/bin/spellwave-save" --data-dir "$tmp/data" list >"$tmp/list.out" 2>"$tmp/list.err"; then
  grep -qx "$(printf 'music_volume\t7')" "$tmp/list.out" && ok "spellwave-save list" ||
    { cat "$tmp/list.out"; bad "spellwave-save list does not show what was set"; }
else
  cat "$tmp/list.err"; bad "spellwave-save list failed"
fi
# The lab in bin/ finds the game in games/.
if run env -u SPELLWAVE_BIN "$usr/bin/spellwave-lab" --runs 1 --waves 1 --out "$tmp/lab" \
  >"$tmp/lab.out" 2>&1 && [ -s "$tmp/lab/runs.jsonl" ]; then
  ok "spellwave-lab runs the game of the package"
else
  cat "$tmp/lab.out"; bad "spellwave-lab from the package"
fi
[ -z "$(ls -A "$tmp/home" 2>/dev/null | grep -v '^\.local$')" ] || bad "the programs wrote outside their data folder"

exit $fail
