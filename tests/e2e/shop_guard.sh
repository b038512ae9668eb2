#!/usr/bin/env bash
# Space, the jump key, pressed as the last enemy falls and held into the shop, in a real window:
# the shop opens with a card focused and that press buys nothing; a press once the shop has been
# up a moment buys the card.
probe=$1
. "$(dirname "$0")/xvfb.sh"

: >"$tmp/commands"
"$probe" --state "$tmp/state" --commands "$tmp/commands" -- --windowed --data-dir "$tmp/data" \
  >"$tmp/out" 2>&1 &
game=$!
win=$(wait_window "$tmp/out")
[ -n "$win" ] || { echo "FAIL no window appeared"; cat "$tmp/out"; exit 1; }

check "the start control holds the focus" wait_state start=1 wave=0 sel=Play
press Return
check "enter starts the run" wait_state start=0 wave=1 scale=1 shop=0
# The last enemy falls in the very frame space goes down (the probe ends the wave then).
echo "endwave space" >>"$tmp/commands"
sleep 0.3
xdotool keydown space
check "the wave ends as space goes down: the shop opens, and stays" wait_state shop=1 wave=2
sleep 1
xdotool keyup space
sleep 0.3
check "the held space bought nothing" test "$(value shop)" = 1
press space
check "a press once the shop is up buys, and the next wave starts" wait_state shop=0 wave=2 scale=1
stop_game
exit $fail
