#!/usr/bin/env bash
# A game controller alone (an SDL virtual pad; no key is pressed), in a real window: the start
# control is reached and pressed, the left stick walks the mage, Start pauses the run and Start
# again resumes it.
probe=$1
. "$(dirname "$0")/xvfb.sh"
pad() { echo "$*" >>"$tmp/commands"; sleep 0.1; }
tap() { pad button "$1" 1; pad button "$1" 0; }

: >"$tmp/commands"
"$probe" --state "$tmp/state" --commands "$tmp/commands" -- --windowed --data-dir "$tmp/data" \
  >"$tmp/out" 2>&1 &
game=$!
win=$(wait_window "$tmp/out")
[ -n "$win" ] || { echo "FAIL no window appeared"; cat "$tmp/out"; exit 1; }

pad attach
check "the start control holds the focus" wait_state start=1 wave=0 sel=Play
tap dpdown
check "the d-pad leaves it, and the pad is the active device" wait_state sel=encyclopedia pad=1
tap dpup
check "and comes back to it" wait_state sel=Play
tap a
check "the south button starts the run" wait_state start=0 wave=1 paused=0 scale=1
x0=$(value x)
pad axis leftx 1
sleep 1
pad axis leftx 0
x1=$(value x)
check "the left stick walks the mage right ($x0 -> $x1)" \
  python3 -c "import sys; sys.exit(not $x1 > $x0 + 0.5)"
tap start
check "start pauses, with the options" wait_state paused=1 scale=0 pause=1 options=1 pad=1
sleep 0.3
tap start
check "start again resumes" wait_state paused=0 scale=1 pause=0 options=0
tap start
check "paused once more" wait_state paused=1
sleep 0.3
tap b
check "the east button resumes too" wait_state paused=0 scale=1 options=0
stop_game
exit $fail
