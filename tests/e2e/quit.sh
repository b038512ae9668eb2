#!/usr/bin/env bash
# The game quits cleanly when told to stop (SIGTERM) and when its window's close button is
# pressed, and the store it wrote while it ran reads whole afterwards: what was there
# before and what the player set in the options.
bin=$1
save=$2
. "$(dirname "$0")/xvfb.sh"
. "$(dirname "$0")/close_window.sh"

for how in SIGTERM close; do
  data="$tmp/$how"
  "$save" --data-dir "$data" set soul_orbs 1234 --as int >/dev/null || { echo "FAIL $how: set"; fail=1; }
  "$bin" --windowed --data-dir "$data" >"$tmp/out" 2>&1 &
  game=$!
  win=$(wait_window "$tmp/out")
  [ -n "$win" ] || { echo "FAIL $how: no window appeared"; cat "$tmp/out"; exit 1; }
  # Down and left to the options, open them, the sound effects three steps down, Escape closes
  # them (which stores the settings).
  sleep 0.3
  press Down
  press Left
  press Return
  sleep 0.3
  press Left
  press Left
  press Left
  sleep 0.3
  press Escape
  sleep 0.5
  if [ $how = SIGTERM ]; then
    kill -TERM $game
  else
    close_window "$win"
  fi
  for _ in $(seq 300); do kill -0 $game 2>/dev/null || break; sleep 0.1; done
  if kill -0 $game 2>/dev/null; then
    echo "FAIL $how: the game did not quit"; kill -KILL $game; fail=1; game=""; continue
  fi
  wait $game
  st=$?
  game=""
  check "$how: quit with status 0" [ $st -eq 0 ]
  "$save" --data-dir "$data" list >"$tmp/list" 2>"$tmp/err"
  st=$?
  check "$how: the store lists whole" [ $st -eq 0 -a ! -s "$tmp/err" ]
  check "$how: it kept the soul orbs" grep -qx "soul_orbs	1234" "$tmp/list"
  # Three tenths off full volume, in 32-bit steps.
  check "$how: it holds the volume set" grep -qxE "sfx_volume	0\.(7|69999+)" "$tmp/list"
  [ $fail -eq 0 ] || { cat "$tmp/list" "$tmp/err"; }
done
exit $fail
