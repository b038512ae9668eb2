#!/usr/bin/env bash
# A run recorded in a real window, played by the keyboard (and the mouse), then played again
# headless from its recording: the replay ends where the window run ended, with the same waves,
# shops and report.
game_bin=$1
. "$(dirname "$0")/xvfb.sh"

"$game_bin" --windowed --seed 9 --data-dir "$tmp/data" --record "$tmp/run.swreplay" \
  --report "$tmp/window.json" >"$tmp/out" 2>&1 &
game=$!
win=$(wait_window "$tmp/out")
[ -n "$win" ] || { echo "FAIL no window appeared"; cat "$tmp/out"; exit 1; }

sleep 0.5
press Return
sleep 0.5
xdotool mousemove --window "$win" 1400 500
xdotool keydown d
sleep 0.8
xdotool keyup d
press space
xdotool mousedown 1
sleep 0.6
xdotool mouseup 1
xdotool keydown a
sleep 0.6
xdotool keyup a
press q
sleep 1.5
stop_game

check "the window run wrote its recording" test -s "$tmp/run.swreplay"
check "and its report" test -s "$tmp/window.json"
check "the run had begun (a wave was fought)" python3 -c "
import json, sys
sys.exit(json.load(open('$tmp/window.json'))['final_wave'] < 1)"

"$game_bin" --headless --replay "$tmp/run.swreplay" --data-dir "$tmp/data" \
  --report "$tmp/replayed.json" >"$tmp/replay_out" 2>&1
status=$?
check "the headless replay plays it through (status $status)" test $status -eq 0
[ $status -eq 0 ] || cat "$tmp/replay_out"
check "the replay reaches the same end" python3 -c "
import json, sys
keys = ('end', 'final_wave', 'soul_orbs', 'waves', 'transcendences')
a = json.load(open('$tmp/window.json'))
b = json.load(open('$tmp/replayed.json'))
for k in keys:
    if a[k] != b[k]:
        print('     differs:', k, a[k], b[k])
        sys.exit(1)
sys.exit(b['frames'] != a['frames'])"

# Watched in a window: paused a moment, then at double speed, to the same end.
"$game_bin" --replay "$tmp/run.swreplay" --data-dir "$tmp/data" --report "$tmp/watched.json" \
  >"$tmp/watch_out" 2>&1 &
game=$!
win=$(wait_window "$tmp/watch_out")
check "the replay opens a window" test -n "$win"
press space
sleep 1
press 2
for _ in $(seq 600); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
wait $game
status=$?
game=""
check "the watched replay ends by itself (status $status)" test $status -eq 0
[ $status -eq 0 ] || cat "$tmp/watch_out"
check "watched, it reaches the same end" python3 -c "
import json, sys
a = json.load(open('$tmp/window.json'))
b = json.load(open('$tmp/watched.json'))
sys.exit(any(a[k] != b[k] for k in ('end', 'final_wave', 'soul_orbs', 'waves', 'transcendences', 'frames')))"
exit $fail
