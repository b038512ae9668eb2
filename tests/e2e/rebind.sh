#!/usr/bin/env bash
# Rebinding with the keyboard alone, in a real window: from the start screen to the options and
# the controls window, Jump moved from Space to K; then the game is started again on the same
# data folder and the mage jumps with K, and no longer with Space. A wave then pauses by itself
# when the window loses the focus.
probe=$1
. "$(dirname "$0")/xvfb.sh"

start_game() {
  : >"$tmp/commands"
  "$probe" --state "$tmp/state" --commands "$tmp/commands" -- --windowed --data-dir "$tmp/data" \
    >"$tmp/out" 2>&1 &
  game=$!
  win=$(wait_window "$tmp/out")
  [ -n "$win" ] || { echo "FAIL no window appeared"; cat "$tmp/out"; exit 1; }
}

# rises KEY: holds KEY a moment and tells whether the mage went up by more than one unit.
rises() {
  local y0 top y
  y0=$(value y)
  top=$y0
  xdotool keydown "$1"
  for _ in $(seq 12); do
    sleep 0.05
    y=$(value y)
    top=$(python3 -c "print(max($top, $y))")
  done
  xdotool keyup "$1"
  sleep 1.2  # down again
  python3 -c "import sys; sys.exit(not $top > $y0 + 1.0)"
}

start_game
check "the start control holds the focus" wait_state start=1 wave=0 sel=Play
press Down
press Left
check "down and left reach the options button" wait_state sel=options
press Return
check "enter opens the options" wait_state options=1 sel=sfx_volume
press Up
press Up
press Left
check "up to the tabs, up and left reach the controls button" wait_state sel=Controls
press Return
check "enter opens the controls" wait_state controls=1 options=0 sel=Movement_up_key0
for _ in 1 2 3 4; do press Down; done
check "down four times reaches Jump" wait_state sel=Jump_key0
press Return
sleep 0.3
press k
sleep 0.3
check "the slot keeps the focus once K is taken" wait_state controls=1 sel=Jump_key0
press Escape
check "escape goes back to the options" wait_state controls=0 options=1 sel=Controls
sleep 0.3
press Escape
check "and escape again to the start screen" wait_state options=0 start=1
stop_game

start_game
check "the game starts again" wait_state start=1 wave=0 sel=Play
press Return
check "enter starts the run" wait_state start=0 wave=1 paused=0 scale=1
sleep 1.5  # the mage lands
stays() { ! rises "$1"; }
check "space no longer jumps" stays space
check "k jumps" rises k
# Another window takes the focus (here the screen's root: no window manager runs).
root=$(xdotool search --maxdepth 0 --name '' | head -1)
xdotool windowfocus "$root"
check "losing the focus pauses the wave" wait_state paused=1 scale=0 options=1
xdotool windowfocus --sync "$win" >/dev/null 2>&1 || xdotool windowfocus "$win"
sleep 0.5
check "the focus coming back does not resume" wait_state paused=1 scale=0
press Escape
check "escape resumes" wait_state paused=0 scale=1 options=0
stop_game
exit $fail
