#!/usr/bin/env bash
# The command-line contract of the spellwave binary.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {  # check NAME EXPECTED_STATUS ARGS...
  local name=$1 want=$2
  shift 2
  "$bin" "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $name: exit $got, wanted $want"; cat "$tmp/err"; fail=1
  else
    echo "ok   $name"
  fi
}

check "headless run" 0 --headless --frames 300 --seed 1 --data-dir "$tmp/data"
[ -s "$tmp/data/spellwave.log" ] || { echo "FAIL no spellwave.log in the data folder"; fail=1; }

check "bad frames" 2 --frames x
[ "$(wc -l <"$tmp/err")" -eq 1 ] || { echo "FAIL the reason is not one line"; cat "$tmp/err"; fail=1; }
check "unknown option" 2 --no-such-option
check "unknown scene" 2 --headless --frames 1 --scene NoSuchScene --data-dir "$tmp/fresh"
[ ! -e "$tmp/fresh" ] || { echo "FAIL an unknown scene made the data folder"; fail=1; }
# Refused before anything runs: empty values, a screenshot frame past the last, other pictures.
check "empty scene" 2 --headless --scene '' --data-dir "$tmp/data"
check "empty report" 2 --headless --report '' --data-dir "$tmp/data"
check "empty screenshot" 2 --headless --screenshot '' --data-dir "$tmp/data"
check "at-frame past frames" 2 --headless --frames 10 --screenshot "$tmp/late.png" --at-frame 11 --data-dir "$tmp/data"
check "bmp screenshot" 2 --headless --screenshot "$tmp/x.bmp" --data-dir "$tmp/data"
check "version" 0 --version
grep -q '^spellwave ' "$tmp/out" || { echo "FAIL version line"; fail=1; }
check "help" 0 --help

# Without a display the game says so and runs headless.
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --frames 5 --data-dir "$tmp/data" >"$tmp/out" 2>&1
st=$?
if [ $st -ne 0 ] || ! grep -q 'no display' "$tmp/out"; then echo "FAIL no-display fallback (exit $st)"; cat "$tmp/out"; fail=1; else echo "ok   no display"; fi

# The run report is JSON with the run's numbers, and the same seed gives the same run.
check "report" 0 --headless --scene Demo --frames 120 --seed 5 --report "$tmp/r1.json" --data-dir "$tmp/data"
# The second one on standard output, where the report stands alone.
check "report again" 0 --headless --scene Demo --frames 120 --seed 5 --report - --data-dir "$tmp/data"
cp "$tmp/out" "$tmp/r2.json"
python3 - "$tmp/r1.json" "$tmp/r2.json" <<'PY' || fail=1
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
assert a["frames"] == 120 and a["steps"] == 100 and a["end"] == "frames" and a["seed"] == 5, a
assert a["perf"]["peak_bodies"] > 0, a
assert a["steps"] == b["steps"] and a["perf"]["peak_bodies"] == b["perf"]["peak_bodies"]
print("ok   report contents")
PY

# SIGINT and SIGTERM end a headless run at the end of a frame, with its report: on standard
# output through /dev/stdout (which stays a link), or in a folder the run makes. The TERM run
# also writes a JPEG screenshot on the way. Job control gives the background runs SIGINT as a
# terminal would (a script's background jobs ignore it otherwise).
set -m
for sig in INT TERM; do
  if [ $sig = INT ]; then
    report=$tmp/sig.json
    "$bin" --headless --frames 100000000 --report /dev/stdout --screenshot "$tmp/int.png" --at-frame 2 \
      --data-dir "$tmp/data" >"$report" 2>"$tmp/sig.err" &
    shot=$tmp/int.png
  else
    report=$tmp/new/sub/sig.json
    "$bin" --headless --frames 100000000 --report "$report" --screenshot "$tmp/shot.jpg" --at-frame 2 \
      --data-dir "$tmp/data" >/dev/null 2>"$tmp/sig.err" &
    shot=$tmp/shot.jpg
  fi
  pid=$!
  # Each run is stopped once its screenshot of frame 2 is there, so a busy machine cannot make
  # the signal come before the first frames.
  for _ in $(seq 600); do [ -e "$shot" ] && break; sleep 0.1; done
  kill -"$sig" $pid
  wait $pid
  st=$?
  want=$([ $sig = INT ] && echo 130 || echo 143)
  if [ $st -eq "$want" ] && python3 -c "import json,sys; r=json.load(open(sys.argv[1])); assert r['end'] == 'interrupted' and r['frames'] > 0, r" "$report"; then
    echo "ok   SIG$sig ends the run with its report"
  else
    echo "FAIL SIG$sig: exit $st, wanted $want"; cat "$report" 2>/dev/null; cat "$tmp/sig.err"; fail=1
  fi
done
# A second SIGTERM while the run is writing what it was asked for lets it finish: here the
# recording goes into a pipe no one reads yet, so the run is held at its end when the second
# signal comes. Its report is written too, and no temporary file is left. SIGHUP ends a run
# as SIGTERM does.
for how in TERM2 HUP; do
  out=$tmp/$how
  mkdir -p "$out"
  record=$out/run.swreplay
  [ $how = TERM2 ] && { record=$out/pipe; mkfifo "$record"; }
  "$bin" --headless --frames 100000000 --seed 2 --report "$out/r.json" --record "$record" \
    --screenshot "$out/at2.png" --at-frame 2 --data-dir "$tmp/data" >/dev/null 2>"$out/err" &
  pid=$!
  for _ in $(seq 600); do [ -e "$out/at2.png" ] && break; sleep 0.1; done
  if [ $how = HUP ]; then
    kill -HUP $pid; want=129
    wait $pid
    st=$?
    recorded=$(head -c 8 "$record")
  else
    kill -TERM $pid; sleep 1; kill -TERM $pid; want=143
    recorded=$(timeout 60 head -c 8 "$record")
    wait $pid
    st=$?
  fi
  if [ $st -eq $want ] && [ "$recorded" = SWREPLAY ] && ! ls "$out" | grep -q '\.tmp' &&
    python3 -c "import json,sys; r=json.load(open(sys.argv[1])); assert r['end'] == 'interrupted', r" "$out/r.json"; then
    echo "ok   $how: the report and the recording are written, no temporary file left"
  else
    echo "FAIL $how: exit $st, wanted $want"; ls "$out"; cat "$out/err"; fail=1
  fi
done
set +m
[ -L /dev/stdout ] || { echo "FAIL /dev/stdout is no longer a link"; fail=1; }
[ "$(head -c 3 "$tmp/shot.jpg" | od -An -tx1 | tr -d ' ')" = "ffd8ff" ] && echo "ok   jpeg screenshot" || { echo "FAIL not JPEG data"; fail=1; }

# A report or a folder of screenshots that cannot be written fails the run, each said once,
# with the program's prefix and the file asked for.
: >"$tmp/blocker"
check "unwritable report and screenshot folder" 1 --headless --frames 10 --report "$tmp/blocker/r.json" \
  --screenshot-dir "$tmp/blocker/shots" --screenshot-every 5 --data-dir "$tmp/data"
grep -q "^spellwave: the run report was not written: .*$tmp/blocker" "$tmp/err" && ! grep -q '\.tmp' "$tmp/err" \
  || { echo "FAIL report error: no prefix or wrong file"; cat "$tmp/err"; fail=1; }
grep -q "^spellwave: 2 screenshot(s) could not be written into $tmp/blocker/shots" "$tmp/err" \
  || { echo "FAIL no screenshot folder error"; cat "$tmp/err"; fail=1; }
[ "$(grep -c 'Screenshot: cannot write' "$tmp/err")" -eq 1 ] || { echo "FAIL not one logged screenshot failure"; cat "$tmp/err"; fail=1; }

# A recording or a report asked for on a pipe or a device goes into it, which stays what it
# is; a full device fails the run. The device is reached through a link in the test's folder.
ln -s /dev/full "$tmp/full"
check "record to a full device" 1 --headless --frames 30 --seed 1 --record "$tmp/full" --data-dir "$tmp/data"
grep -q "^spellwave: the recording was not written: cannot write $tmp/full: No space left on device" "$tmp/err" \
  && [ -L "$tmp/full" ] || { echo "FAIL full device: wrong message or the link was replaced"; cat "$tmp/err"; fail=1; }
mkfifo "$tmp/pipe"
exec 7<>"$tmp/pipe"  # held open, the pipe keeps what is written until it is read
check "record to a pipe" 0 --headless --frames 30 --seed 1 --record "$tmp/pipe" --data-dir "$tmp/data"
[ -p "$tmp/pipe" ] && [ "$(timeout 5 head -c 8 <&7)" = "SWREPLAY" ] \
  || { echo "FAIL the pipe's reader got no recording, or the pipe was replaced"; fail=1; }
exec 7<&-
mkfifo "$tmp/shot.png"
timeout 120 cat "$tmp/shot.png" >"$tmp/shot.got" &
reader=$!
check "screenshot to a pipe" 0 --headless --frames 3 --screenshot "$tmp/shot.png" --at-frame 2 --data-dir "$tmp/data"
wait $reader
[ -p "$tmp/shot.png" ] && [ "$(head -c 4 "$tmp/shot.got" | od -An -c | tr -d ' ')" = "211PNG" ] \
  || { echo "FAIL the pipe's reader got no picture, or the pipe was replaced"; fail=1; }
ls "$tmp" | grep -q '\.tmp\|\.part' && { echo "FAIL a temporary file was left"; ls "$tmp"; fail=1; }

# The gallery's screenshot: a full-size PNG with real content.
check "gallery screenshot" 0 --headless --scene Gallery --screenshot "$tmp/gallery.png" --at-frame 30 --data-dir "$tmp/data"
python3 - "$tmp/gallery.png" <<'PY' || fail=1
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h = struct.unpack(">II", data[16:24])
assert (w, h) == (1920, 1080), (w, h)
assert len(data) > 200_000, f"suspiciously small: {len(data)} bytes"
print("ok   gallery screenshot is 1920x1080")
PY

# A screenshot that cannot be written is an error, not a silent success.
check "unwritable screenshot" 1 --headless --frames 3 --screenshot /proc/no/such/place.png --data-dir "$tmp/data"

# A data folder named by SPELLWAVE_DATA is used whole or refused in one line, before the game
# starts: nothing of it is taken from the shipped data.
mkdir -p "$tmp/partial"
cp "$(dirname "$bin")/../data/tuning.json" "$tmp/partial/"
for folder in "$tmp/nonexistent" "$tmp/partial"; do
  SPELLWAVE_DATA=$folder "$bin" --headless --frames 5 --data-dir "$tmp/data" >"$tmp/out" 2>"$tmp/err"
  st=$?
  if [ $st -eq 1 ] && [ "$(wc -l <"$tmp/err")" -eq 1 ] && grep -q "^spellwave: .*$folder" "$tmp/err"; then
    echo "ok   SPELLWAVE_DATA=$(basename "$folder") is refused in one line"
  else
    echo "FAIL SPELLWAVE_DATA=$folder: exit $st, wanted 1 and one line"; cat "$tmp/err"; fail=1
  fi
done
grep -q "has no items.json, input/inputs.json, strings/en.json$" "$tmp/err" || { echo "FAIL the missing files are not named"; fail=1; }

# A damaged store file is moved aside at start-up and the game still runs.
mkdir -p "$tmp/dmg/Preferences"
printf '<?xml version="1.0"?><Preferences><broken' > "$tmp/dmg/Preferences/Preferences.sav"
check "damaged store" 0 --headless --frames 5 --data-dir "$tmp/dmg"
[ -f "$tmp/dmg/Preferences/Preferences.sav.damaged" ] || { echo "FAIL damaged store not moved aside"; fail=1; }

exit $fail
