#!/usr/bin/env bash
# The window opens in the mode it keeps, in a real window under Xvfb: the stored size and mode,
# or the command line's mode for that session alone. The options' load at the scene's start
# switches nothing (each switch is a line "Video: window ..." or "Video: full screen ..." of
# the log), and the command line's mode is not written to the store.
bin=$1
save=$2
. "$(dirname "$0")/xvfb.sh"

# run NAME STORED_FULLSCREEN STORED_SIZE_INDEX [OPTIONS...]: plays until the scene is up, stops.
run() {
  local name=$1 full=$2 size=$3
  shift 3
  data="$tmp/$name"
  "$save" --data-dir "$data" set fullscreen "$full" --as bool >/dev/null
  "$save" --data-dir "$data" set screen_resolution "$size" --as int >/dev/null
  "$bin" --data-dir "$data" "$@" >"$tmp/$name.out" 2>&1 &
  game=$!
  win=$(wait_window "$tmp/$name.out")
  [ -n "$win" ] || { echo "FAIL $name: no window appeared"; cat "$tmp/$name.out"; fail=1; return; }
  sleep 0.5  # a few frames past the scene's start
  geometry=$(xdotool getwindowgeometry "$win" | sed -n 's/ *Geometry: //p')
  stop_game
}

run windowed true 3 --windowed
check "--windowed over a full-screen store: a 1280 x 720 window ($geometry)" [ "$geometry" = 1280x720 ]
check "--windowed: no switch after the window opened" bash -c "! grep -qE 'Video: (window|full screen) ' '$data/spellwave.log'"
check "--windowed: the store still says full screen" \
  bash -c "'$save' --data-dir '$data' get fullscreen --as bool | grep -qix true"

run stored-window false 2
check "a stored 1366 x 768 window opens so ($geometry)" [ "$geometry" = 1366x768 ]
check "stored window: no switch after the window opened" bash -c "! grep -qE 'Video: (window|full screen) ' '$data/spellwave.log'"

run stored-full true 0
check "a stored full screen opens so: no switch after the window opened" \
  bash -c "! grep -qE 'Video: (window|full screen) ' '$data/spellwave.log'"
exit $fail
