#!/usr/bin/env bash
# A run recorded in a real window, played by the keyboard (and the mouse), then played again
# headless from its recording: the replay ends where the window run ended, with the same waves,
# shops and report.
game_bin=$1
save=$2
. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/close_window.sh"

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

# Watched, the replay shows the run from Play on: the start screen's frames before it play
# undrawn, so its first picture is of the run begun.
"$game_bin" --replay "$tmp/run.swreplay" --data-dir "$tmp/data" --screenshot "$tmp/first.png" \
  --at-frame 1 --report "$tmp/first.json" >"$tmp/first_out" 2>&1
check "the watched replay's first picture is of the run begun" python3 -c "
import json, sys
r = json.load(open('$tmp/first.json'))
sys.exit(not (r['final_wave'] >= 1 and r['frames'] > 1))"

# A window of another size than the screen the game is laid out for (the options' 1280 x 720),
# the run given up and the window closed from the game-over screen: the mouse aimed in that
# window's pixels, and the headless replay, which draws nothing, aims the same way.
small="$tmp/small"
"$save" --data-dir "$small" set screen_resolution 3 --as int >/dev/null
"$save" --data-dir "$small" set fullscreen false --as bool >/dev/null
"$game_bin" --seed 5 --start-wave 40 --build none --data-dir "$small" --record "$tmp/small.swreplay" \
  >"$tmp/small_out" 2>&1 &
game=$!
win=$(wait_window "$tmp/small_out")
check "the small window opens" test -n "$win"
sleep 0.5
press Return
for p in "300 200" "1000 400" "600 500"; do
  xdotool mousemove --window "$win" $p
  xdotool click 1
  sleep 0.3
done
for _ in $(seq 300); do grep -q 'Game Over' "$small/spellwave.log" 2>/dev/null && break; sleep 0.1; done
check "the mage falls at wave 40" grep -q 'Game Over' "$small/spellwave.log"
sleep 0.5
close_window "$win"
for _ in $(seq 300); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
wait $game
game=""
"$game_bin" --headless --replay "$tmp/small.swreplay" --data-dir "$small" >"$tmp/small_replay" 2>&1
status=$?
check "the closed small window's run replays to its end (status $status)" test $status -eq 0
[ $status -eq 0 ] || cat "$tmp/small_replay"
exit $fail
