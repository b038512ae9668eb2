#!/usr/bin/env bash
# The game in a real window under Xvfb: it opens, draws, takes its screenshot, answers F12,
# closes when the window is closed or the game is told to stop, and writes its report each time.
set -u
bin=$1
tmp=$(mktemp -d)
# The server picks a free display itself and names it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "FAIL Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -1 "$tmp/display") SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# In a sanitizer build, the X11 client libraries SDL loads and unloads at run time keep small
# allocations whose frames can no longer be named; every other test still checks for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
fail=0

report_end() {  # report_end FILE: the report's "end", or nothing
  python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['end'])" "$1" 2>/dev/null
}

# The window's id once it is on screen, or nothing after a minute (a sanitizer build starts
# slowly).
wait_window() {
  for _ in $(seq 600); do
    local w
    w=$(xdotool search --onlyvisible --name Spellwave 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
}

. "$(dirname "$0")/close_window.sh"

# wait_exit PID NAME WANTED_END REPORT: the game ends by itself, cleanly, with that report.
wait_exit() {
  local pid=$1 name=$2 want=$3 report=$4
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL $name: the game did not quit"; kill -KILL "$pid"; fail=1; return
  fi
  wait "$pid"
  local st=$? end
  end=$(report_end "$report")
  if [ $st -eq 0 ] && [ "$end" = "$want" ]; then
    echo "ok   $name: quit cleanly, report says $want"
  else
    echo "FAIL $name: exit $st, report end '$end', wanted '$want'"; fail=1
  fi
}

"$bin" --windowed --frames 90 --screenshot "$tmp/win.png" --at-frame 60 --report "$tmp/r1.json" \
  --data-dir "$tmp/data" >"$tmp/out" 2>&1
st=$?
if [ $st -ne 0 ] || [ ! -s "$tmp/win.png" ] || grep -q 'running headless' "$tmp/out" ||
  [ "$(report_end "$tmp/r1.json")" != frames ]; then
  echo "FAIL windowed run (exit $st)"; cat "$tmp/out"; fail=1
else
  echo "ok   windowed run drew its screenshot and wrote its report"
fi

# F12 saves a screenshot into the data folder; SIGTERM closes the game as the window's close
# button would.
"$bin" --windowed --report "$tmp/r2.json" --data-dir "$tmp/data2" >"$tmp/out2" 2>&1 &
game=$!
win=$(wait_window)
if [ -z "$win" ]; then
  echo "FAIL no window appeared"; fail=1
else
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus "$win" >/dev/null 2>&1
  # The key counts once the game loop runs, just after this line; ask again until it answers.
  for _ in $(seq 600); do grep -q 'started scene' "$tmp/out2" && break; sleep 0.1; done
  for _ in $(seq 60); do
    xdotool key --window "$win" F12
    for _ in $(seq 10); do ls "$tmp/data2"/*.png >/dev/null 2>&1 && break 2; sleep 0.1; done
  done
  if ls "$tmp/data2"/*.png >/dev/null 2>&1; then echo "ok   F12 screenshot"; else echo "FAIL F12 wrote no screenshot"; fail=1; fi
fi
kill -TERM $game 2>/dev/null
wait_exit $game "SIGTERM" interrupted "$tmp/r2.json"

# Closing the window ends the game and writes the report.
"$bin" --windowed --report "$tmp/r3.json" --data-dir "$tmp/data3" >"$tmp/out3" 2>&1 &
game=$!
win=$(wait_window)
if [ -z "$win" ]; then
  echo "FAIL no window appeared"; fail=1; kill -KILL $game
else
  for _ in $(seq 600); do grep -q 'started scene' "$tmp/out3" && break; sleep 0.1; done
  close_window "$win"
  wait_exit $game "window closed" quit "$tmp/r3.json"
fi
exit $fail
