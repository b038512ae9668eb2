#!/usr/bin/env bash
# The keyboard alone, in a real window: the start control is reached and pressed, the mage
# walks, Escape pauses the run and Escape again resumes it.
probe=$1
. "$(dirname "$0")/xvfb.sh"

"$probe" --state "$tmp/state" --commands "$tmp/commands" -- --windowed --data-dir "$tmp/data" \
  >"$tmp/out" 2>&1 &
game=$!
win=$(wait_window "$tmp/out")
[ -n "$win" ] || { echo "FAIL no window appeared"; cat "$tmp/out"; exit 1; }

check "the start control holds the focus" wait_state start=1 wave=0 sel=Play
press Down
check "down leaves it, for what lies below" wait_state sel=encyclopedia
press Up
check "up comes back to it" wait_state sel=Play
press Return
check "enter starts the run" wait_state start=0 wave=1 paused=0 scale=1
x0=$(value x)
xdotool keydown d
sleep 1
xdotool keyup d
x1=$(value x)
check "d walks the mage right ($x0 -> $x1)" python3 -c "import sys; sys.exit(not $x1 > $x0 + 0.5)"
press Escape
check "escape pauses, with the options" wait_state paused=1 scale=0 pause=1 options=1
sleep 0.3
press Escape
check "escape again resumes" wait_state paused=0 scale=1 pause=0 options=0
sleep 0.3
check "and the run goes on" wait_state paused=0 scale=1
stop_game
exit $fail
