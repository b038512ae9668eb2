#!/usr/bin/env bash
# The game in a real window under Xvfb: it opens, draws, takes its screenshot, answers F12,
# closes when the window is closed or the game is told to stop, and writes its report each time.
set -u
bin=$1
tmp=$(mktemp -d)
# The server picks a free display itself and names it once it accepts clients.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$tmp"' EXIT
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { echo "FAIL Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -1 "$tmp/display") SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# In a sanitizer build, the X11 client libraries SDL loads and unloads at run time keep small
# allocations whose frames can no longer be named; every other test still checks for leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
fail=0

report_end() {  # report_end FILE: the report's "end", or nothing
  python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['end'])" "$1" 2>/dev/null
}

# The window's id once it is on screen, or nothing after a minute (a sanitizer build starts
# slowly).
wait_window() {
  for _ in $(seq 600); do
    local w
    w=$(xdotool search --onlyvisible --name Spellwave 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return; }
    sleep 0.1
  done
}

# Asks the window to close, as a window manager's close button does.
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]
class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]
d = x.XOpenDisplay(None)
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.l[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, int(sys.argv[1]), 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

# wait_exit PID NAME WANTED_END REPORT: the game ends by itself, cleanly, with that report.
wait_exit() {
  local pid=$1 name=$2 want=$3 report=$4
  for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL $name: the game did not quit"; kill -KILL "$pid"; fail=1; return
  fi
  wait "$pid"
  local st=$? end
  end=$(report_end "$report")
  if [ $st -eq 0 ] && [ "$end" = "$want" ]; then
    echo "ok   $name: quit cleanly, report says $want"
  else
    echo "FAIL $name: exit $st, report end '$end', wanted '$want'"; fail=1
  fi
}

"$bin" --windowed --frames 90 --screenshot "$tmp/win.png" --at-frame 60 --report "$tmp/r1.json" \
  --data-dir "$tmp/data" >"$tmp/out" 2>&1
st=$?
if [ $st -ne 0 ] || [ ! -s "$tmp/win.png" ] || grep -q 'running headless' "$tmp/out" ||
  [ "$(report_end "$tmp/r1.json")" != frames ]; then
  echo "FAIL windowed run (exit $st)"; cat "$tmp/out"; fail=1
else
  echo "ok   windowed run drew its screenshot and wrote its report"
fi

# F12 saves a screenshot into the data folder; SIGTERM closes the game as the window's close
# button would.
"$bin" --windowed --report "$tmp/r2.json" --data-dir "$tmp/data2" >"$tmp/out2" 2>&1 &
game=$!
win=$(wait_window)
if [ -z "$win" ]; then
  echo "FAIL no window appeared"; fail=1
else
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || xdotool windowfocus "$win" >/dev/null 2>&1
  # The key counts once the game loop runs, just after this line; ask again until it answers.
  for _ in $(seq 600); do grep -q 'started scene' "$tmp/out2" && break; sleep 0.1; done
  for _ in $(seq 60); do
    xdotool key --window "$win" F12
    for _ in $(seq 10); do ls "$tmp/data2"/*.png >/dev/null 2>&1 && break 2; sleep 0.1; done
  done
  if ls "$tmp/data2"/*.png >/dev/null 2>&1; then echo "ok   F12 screenshot"; else echo "FAIL F12 wrote no screenshot"; fail=1; fi
fi
kill -TERM $game 2>/dev/null
wait_exit $game "SIGTERM" interrupted "$tmp/r2.json"

# Closing the window ends the game and writes the report.
"$bin" --windowed --report "$tmp/r3.json" --data-dir "$tmp/data3" >"$tmp/out3" 2>&1 &
game=$!
win=$(wait_window)
if [ -z "$win" ]; then
  echo "FAIL no window appeared"; fail=1; kill -KILL $game
else
  for _ in $(seq 600); do grep -q 'started scene' "$tmp/out3" && break; sleep 0.1; done
  close_window "$win"
  wait_exit $game "window closed" quit "$tmp/r3.json"
fi
exit $fail
