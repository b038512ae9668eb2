#!/usr/bin/env bash
# The game-over screen's "Watch this run": a run played in a window under the keyboard, given
# up and put on the board under a name, then watched. A replay of the run's own recording
# starts beside the game, from the moment Play was pressed, plays out as recorded, ends by
# itself and leaves the player's store as it was; the game, which waited at its game-over
# screen, goes on there with the board of the name typed. Watched again and left with Back, the
# replay ends at once for the same game-over screen.
game_bin=$1
save=$2
. "$(dirname "$0")/xvfb.sh"
data="$tmp/data"

# wait_for SECONDS COMMAND...: true once the command succeeds within about that many seconds.
wait_for() {
  local until=$((SECONDS + $1))
  shift
  while [ $SECONDS -le $until ]; do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
# tap KEY: a menu key, held and then left alone long enough that a slow frame (a sanitizer
# build on a busy machine) sees each press on its own: two presses of one key in one frame
# count once.
tap() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
  sleep 0.35
}
# store: a digest of every file of the data folder but the log and the recordings.
store() {
  (cd "$data" && find . -path ./replays -prune -o -type f ! -path ./spellwave.log -print |
    LC_ALL=C sort | xargs -r sha256sum)
}
logged() { grep -q "$1" "$data/spellwave.log" 2>/dev/null; }
saved_as() { "$save" --data-dir "$data" get score_0 2>/dev/null | grep -q ";$1\$"; }
# The replay: a program the game started, playing a recording.
replay=""
replaying() {
  local p
  for p in $(pgrep -P "$game"); do
    tr '\0' '\n' <"/proc/$p/cmdline" 2>/dev/null | grep -qx -- --replay && replay=$p && return 0
  done
  return 1
}
# The argument after NAME on the replay's command line.
argument() { tr '\0' '\n' <"/proc/$replay/cmdline" | sed -n "/^$1\$/{n;p;q}"; }
replay_ended() { ! kill -0 "$replay" 2>/dev/null; }
second_window() {
  [ "$(grep -c 'started scene' "$tmp/out")" -ge 2 ] &&
    [ -n "$(xdotool search --onlyvisible --name Spellwave 2>/dev/null)" ]
}
# The first frame the replay showed: the start screen, or the arena.
one_window() { [ "$(xdotool search --onlyvisible --name Spellwave 2>/dev/null | wc -l)" -eq 1 ]; }
loads() { grep -c 'Music Chosen' "$data/spellwave.log"; }

"$game_bin" --windowed --seed 5 --data-dir "$data" >"$tmp/out" 2>&1 &
game=$!
win=$(wait_window "$tmp/out")
[ -n "$win" ] || { echo "FAIL no window appeared"; cat "$tmp/out"; exit 1; }

# The run: walk right, jump, fire by hand and with auto fire, walk back.
sleep 0.5
tap Return
xdotool mousemove --window "$win" 1400 500
xdotool keydown d
sleep 0.8
xdotool keyup d
press space
xdotool mousedown 1
sleep 0.5
xdotool mouseup 1
press q
xdotool keydown a
sleep 0.6
xdotool keyup a
press q

# Give up: Escape pauses with the options shown; Right, Return puts the keyboard in them, Up
# reaches the give-up button, whose question starts on No.
for key in Escape Right Return Up Return Left Return; do tap $key; done
check "giving up ends the run at the game-over screen" wait_for 10 logged 'Game Over'

# The name field starts in editing: type, Enter saves. Enter again only while nothing is saved:
# a press lost to a slow frame must not fail the test, and once saved, Enter would press the
# board's restart.
sleep 0.5
xdotool type --delay 80 mage
for _ in 1 2 3; do
  tap Return
  wait_for 4 saved_as mage && break
done
check "the name typed puts the run on the board" saved_as mage

# Down from the board to "Watch this run".
tap Down
tap Return
check "a replay starts beside the game" wait_for 30 replaying
# Taken at once: the run wrote all it writes before the replay started, and the replay is
# still loading.
before=$(store)
recording=$(argument --replay)
check "of the run's recording in replays/ ($recording)" \
  [ "$(dirname "$recording")" = "$data/replays" -a -s "$recording" ]
check "keeping the data folder" [ "$(argument --data-dir)" = "$data" ]

check "the replay opens its window" wait_for 60 second_window
check "while the game's is hidden" one_window
# Nothing of the game stays open in the replay: it holds its log once.
check "the replay holds only files of its own" \
  [ "$(find "/proc/$replay/fd" -lname "$data/spellwave.log" 2>/dev/null | wc -l)" -eq 1 ]
# At four times the speed it was played.
win=$(xdotool search --onlyvisible --name Spellwave 2>/dev/null | tail -1)
if [ -n "$win" ]; then
  xdotool windowfocus --sync "$win" >/dev/null 2>&1 || xdotool windowfocus "$win" >/dev/null 2>&1
  press 4
fi
check "the replay ends by itself within a minute" wait_for 60 replay_ended
check "it played out as recorded" wait_for 10 logged 'ended (status 0); back at the game-over screen'
grep -q 'ended (status 0)' "$data/spellwave.log" || cat "$tmp/out"
check "and the game goes on, at its game-over screen" kill -0 "$game"
check "its window shown again" wait_for 10 one_window
check "the replay leaves the store byte for byte as it was" \
  [ -n "$before" -a "$before" = "$(store)" ]
check "and records no run of its own" [ "$(ls "$data/replays" | wc -l)" -eq 1 ]

# Watched again, and left with Back (Escape) as soon as it shows: the game-over screen again.
focus_game() {
  win=$(xdotool search --onlyvisible --name Spellwave 2>/dev/null | head -1)
  xdotool windowfocus --sync "$win" >/dev/null 2>&1 || xdotool windowfocus "$win" >/dev/null 2>&1
  sleep 0.3
}
focus_game
replay=""
tap Return
check "watched again" wait_for 30 replaying
check "its window opens" wait_for 60 eval '[ "$(grep -c "started scene" "$tmp/out")" -ge 3 ] && one_window'
focus_game
tap Escape
check "Back leaves the replay" wait_for 30 replay_ended
check "before the run's end" eval "grep 'physics steps; end: ' '$data/spellwave.log' | tail -1 | grep -q 'end: quit'"
check "for the game-over screen again" wait_for 10 eval \
  '[ "$(grep -c "ended (status 0); back at the game-over screen" "$data/spellwave.log")" -eq 2 ]'

# Still the board of the name typed: Up from "Watch this run" reaches its restart, which
# begins the next run; the run watched keeps its one recording.
wait_for 10 one_window
focus_game
loaded=$(loads)
tap Up
tap Return
check "the board's restart begins the next run" wait_for 10 [ "$(loads)" -gt "$loaded" ]
check "the name stays on the board" saved_as mage
check "the run watched keeps its one recording" [ "$(ls "$data/replays" | wc -l)" -eq 1 ]
stop_game
exit $fail
