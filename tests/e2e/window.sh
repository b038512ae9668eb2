#!/usr/bin/env bash
# The game in a real window under Xvfb: it opens, draws, takes its screenshot, answers F12 and
# closes when the window is closed.
set -u
bin=$1
tmp=$(mktemp -d)
disp=:$((90 + RANDOM % 400))
Xvfb "$disp" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${disp#:}" ] && break; sleep 0.1; done
export DISPLAY=$disp SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# In a sanitizer build, the X11 client libraries SDL loads and unloads at run time keep small
# allocations whose frames can no longer be named; every other test still checks for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
fail=0

"$bin" --windowed --frames 90 --screenshot "$tmp/win.png" --at-frame 60 --data-dir "$tmp/data" >"$tmp/out" 2>&1
st=$?
if [ $st -ne 0 ] || [ ! -s "$tmp/win.png" ] || grep -q 'running headless' "$tmp/out"; then
  echo "FAIL windowed run (exit $st)"; cat "$tmp/out"; fail=1
else
  echo "ok   windowed run drew its screenshot"
fi

# F12 saves a screenshot into the data folder; a quit request (SDL turns SIGTERM into the same
# quit event as the window's close button) ends the game cleanly.
"$bin" --windowed --data-dir "$tmp/data2" >"$tmp/out2" 2>&1 &
game=$!
win=""
for _ in $(seq 600); do
  win=$(xdotool search --name Spellwave 2>/dev/null | head -1)
  [ -n "$win" ] && break
  sleep 0.1
done
if [ -z "$win" ]; then
  echo "FAIL no window appeared"; fail=1
else
  # The key only counts once the game loop runs (a sanitizer build starts slowly).
  for _ in $(seq 600); do grep -q 'started scene' "$tmp/out2" && break; sleep 0.1; done
  sleep 0.5
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus "$win" >/dev/null 2>&1
  xdotool key --window "$win" F12
  for _ in $(seq 300); do ls "$tmp/data2"/*.png >/dev/null 2>&1 && break; sleep 0.1; done
  if ls "$tmp/data2"/*.png >/dev/null 2>&1; then echo "ok   F12 screenshot"; else echo "FAIL F12 wrote no screenshot"; fail=1; fi
fi
kill -TERM $game 2>/dev/null
for _ in $(seq 300); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
if kill -0 $game 2>/dev/null; then
  echo "FAIL the game did not quit when asked"; kill -KILL $game; fail=1
else
  wait $game
  st=$?
  if [ $st -eq 0 ]; then echo "ok   quit cleanly"; else echo "FAIL quit with exit $st"; cat "$tmp/out2"; fail=1; fi
fi
exit $fail
