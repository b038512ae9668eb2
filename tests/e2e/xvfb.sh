# Sourced by the real-window tests: an Xvfb display of its own, the game's window, keys sent to
# it, and the watched state of spellwave_probe. Sets $tmp (removed on exit) and $fail.
set -u
tmp=$(mktemp -d)
# The server picks a free display itself and names it once it accepts clients; it is not reset
# when a test's game (its last client) quits, so the next game of the test finds it ready.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; [ -n "${game:-}" ] && kill -KILL $game 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "FAIL Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -1 "$tmp/display") SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# In a sanitizer build, the X11 client libraries SDL loads and unloads at run time keep small
# allocations whose frames can no longer be named; every other test still checks for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
fail=0
game=""

# The window's id once it is on screen and the game loop runs, or nothing after a minute (a
# sanitizer build starts slowly). $1: the game's output file.
wait_window() {
  local w=""
  for _ in $(seq 600); do
    w=$(xdotool search --onlyvisible --name Spellwave 2>/dev/null | head -1)
    [ -n "$w" ] && grep -q 'started scene' "$1" 2>/dev/null && break
    w=""
    sleep 0.1
  done
  [ -n "$w" ] || return
  # No window manager runs: the window is given the keyboard directly.
  xdotool windowfocus --sync "$w" >/dev/null 2>&1 || xdotool windowfocus "$w" >/dev/null 2>&1
  echo "$w"
}

# press KEY: one press and release, as a player's finger does it.
press() {
  xdotool keydown "$1"
  sleep 0.08
  xdotool keyup "$1"
  sleep 0.08
}

# state: the probe's last state line.
state() { cat "$tmp/state" 2>/dev/null; }
# value NAME: one value of the state line.
value() { state | tr ' ' '\n' | sed -n "s/^$1=//p"; }
# wait_state NAME=VALUE...: true once the state shows all of them (within 30 s).
wait_state() {
  for _ in $(seq 300); do
    local s all=1
    s=" $(state) "
    for want in "$@"; do
      case "$s" in *" $want "*) ;; *) all=0 ;; esac
    done
    [ $all -eq 1 ] && return 0
    sleep 0.1
  done
  echo "     waited for: $*; state: $(state)"
  return 1
}
# check NAME CONDITION...: reports one step of the flow.
check() {
  local name=$1
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fail=1; fi
}

# stop_game: SIGTERM, then a clean exit within 30 s.
stop_game() {
  kill -TERM "$game" 2>/dev/null
  for _ in $(seq 300); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game" 2>/dev/null; then
    echo "FAIL the game did not quit"; kill -KILL "$game"; fail=1
  else
    wait "$game"
    local st=$?
    [ $st -eq 0 ] || { echo "FAIL the game exited with $st"; fail=1; }
  fi
  game=""
}
