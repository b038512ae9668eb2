#!/usr/bin/env bash
# The "Leaderboard" scene against a leaderboard service on loopback (HTTPS, a certificate the
# service makes for the run): the demonstration stores its score, renames its user, reloads the
# board and writes it to the log; the settings come from the environment or leaderboard.json;
# the key is written nowhere. Those runs are windows under Xvfb, whose frames keep to real
# time: a headless run never waits for the network, so a hanging service does not slow it, and
# the lab's runs send nothing unless asked.
#   leaderboard.sh SPELLWAVE SERVICE_SCRIPT SPELLWAVE_LAB
set -u
bin=$1
service=$2
lab=$3
. "$(dirname "$0")/xvfb.sh"
svc_pid=""
cleanup() {
  exec 3>&- 2>/dev/null
  [ -n "$svc_pid" ] && wait "$svc_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  [ -n "${game:-}" ] && kill -KILL "$game" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
key="e2e-Key-7Qz"
unset SPELLWAVE_LEADERBOARD_URL SPELLWAVE_LEADERBOARD_KEY SPELLWAVE_LEADERBOARD_BOARD SPELLWAVE_LEADERBOARD_CA

# The service ends when its input closes (at the end of this script).
mkfifo "$tmp/in"
python3 "$service" --dir "$tmp/svc" --api-key "$key" <"$tmp/in" &
svc_pid=$!
exec 3>"$tmp/in"
for _ in $(seq 200); do [ -s "$tmp/svc/port" ] && break; sleep 0.05; done
[ -s "$tmp/svc/port" ] || { echo "FAIL the leaderboard service did not start"; exit 1; }
port=$(cat "$tmp/svc/port")
# The demonstration user is on the board already, so the rename gets through whichever of the
# store and the rename arrives first.
cat >"$tmp/svc/control.json" <<JSON
{"seq": 1, "boards": {"3": [["Morgana", 24000], ["DemoUser", 5], ["Ael", 9000]]}}
JSON

run() {  # run NAME ARGS... (environment set by the caller)
  local name=$1
  shift
  "$bin" "$@" >"$tmp/$name.out" 2>"$tmp/$name.err"
  local st=$?
  if [ $st -ne 0 ]; then echo "FAIL $name: exit $st"; cat "$tmp/$name.err"; fail=1; else echo "ok   $name"; fi
}

# window NAME UNTIL ARGS...: the scene in a window until the command UNTIL holds (within 90 s),
# then told to stop; it must close cleanly.
window() {
  local name=$1 until=$2
  shift 2
  "$bin" --scene Leaderboard "$@" >"$tmp/$name.out" 2>"$tmp/$name.err" &
  game=$!
  for _ in $(seq 900); do
    $until && break
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
  done
  $until || { echo "FAIL $name: not done in 90 s"; cat "$tmp/$name.err"; fail=1; }
  stop_game
  echo "ok   $name"
}

# The demonstration's last step: the board reloaded 10 s after the start (the second reload
# answered) and written to the log a third time (after the first reload and the rename).
reloaded() {
  [ "$(grep -c '"event": "reply", "path": "/api/v1/leaderboards/getallscores"' \
    "$tmp/svc/events.jsonl" 2>/dev/null)" -ge 2 ] &&
    [ "$(grep -c 'Rank: 1; Name: Morgana;' "$tmp/data/spellwave.log" 2>/dev/null)" -ge 3 ]
}
SPELLWAVE_LEADERBOARD_URL="https://127.0.0.1:$port" SPELLWAVE_LEADERBOARD_KEY="$key" \
  SPELLWAVE_LEADERBOARD_BOARD=3 SPELLWAVE_LEADERBOARD_CA="$tmp/svc/ca.pem" \
  window "demonstration" reloaded --data-dir "$tmp/data"

python3 - "$tmp/svc/events.jsonl" "$tmp/data/spellwave.log" "$key" <<'PY' || fail=1
import json, re, sys
events = [json.loads(l) for l in open(sys.argv[1])]
log = open(sys.argv[2], encoding="utf-8").read()
key = sys.argv[3]
def bodies(path):
    return [e["body"] for e in events if e["event"] == "request" and e["path"].endswith(path)]
assert bodies("storescore") == [f"api_key={key}&score=11110&username=DemoUser&board_id=3"], bodies("storescore")
assert bodies("changeusername") == [f"api_key={key}&board_id=3&new_name=DemoUser2&old_name=DemoUser"], bodies("changeusername")
renames = [e["code"] for e in events if e["event"] == "reply" and e["path"].endswith("changeusername")]
assert renames == [0], renames
# One reload when the controller is made, one 10 s later from the demonstration.
assert len(bodies("getallscores")) == 2, bodies("getallscores")
lines = re.findall(r"Rank: \d+; Name: [^;\n]+; Points: \d+", log)
assert any("Name: DemoUser2;" in l for l in lines), lines
assert any(l.endswith("Points: 11110") for l in lines), lines
assert "Rank: 1; Name: Morgana; Points: 24000" in lines, lines
print("ok   stored 11110, renamed DemoUser, reloaded, board in the log")
PY
for f in "$tmp/data/spellwave.log" "$tmp/demonstration.out" "$tmp/demonstration.err"; do
  if grep -qF "$key" "$f"; then echo "FAIL the key is in $(basename "$f")"; fail=1; fi
done

# The same from leaderboard.json in the data folder; a variable that is set still wins.
mkdir -p "$tmp/data2"
cat >"$tmp/data2/leaderboard.json" <<JSON
{"url": "https://127.0.0.1:$port/", "api_key": "$key", "board_id": 4, "ca_file": "$tmp/svc/ca.pem"}
JSON
before=$(grep -c '"event": "request"' "$tmp/svc/events.jsonl")
later() { grep '"event": "request"' "$tmp/svc/events.jsonl" | tail -n +$((before + 1)); }
asked() { later | grep -q getallscores; }
SPELLWAVE_LEADERBOARD_BOARD=5 window "settings file" asked --data-dir "$tmp/data2"
after=$(later)
if ! grep -q 'board_id=5' <<<"$after" || grep -q 'board_id=4' <<<"$after"; then
  echo "FAIL leaderboard.json with SPELLWAVE_LEADERBOARD_BOARD set: $after"; fail=1
else
  echo "ok   settings from leaderboard.json, the variable wins"
fi
grep -qF "$key" "$tmp/data2/spellwave.log" && { echo "FAIL the key is in the second log"; fail=1; }

# Without an address nothing is sent, and the log says why.
before=$(wc -l <"$tmp/svc/events.jsonl")
run "no address" --headless --scene Leaderboard --frames 60 --data-dir "$tmp/data3"
grep -q "no web board is set up" "$tmp/data3/spellwave.log" || { echo "FAIL no word of the missing board"; fail=1; }
[ "$(wc -l <"$tmp/svc/events.jsonl")" -eq "$before" ] || { echo "FAIL a request went out without an address"; fail=1; }

# A service that takes minutes to answer: a headless run goes on at its own pace all the same.
# Keeping to real time while the exchange hangs, 3000 frames would take at least the 30 s the
# exchange is given; on their own they take a fraction of a second.
cat >"$tmp/svc/control.json" <<JSON
{"seq": 2, "replies": [{"kind": "normal", "delay": 300}, {"kind": "normal", "delay": 300},
                       {"kind": "normal", "delay": 300}]}
JSON
SPELLWAVE_LEADERBOARD_URL="https://127.0.0.1:$port" SPELLWAVE_LEADERBOARD_KEY="$key" \
  SPELLWAVE_LEADERBOARD_BOARD=3 SPELLWAVE_LEADERBOARD_CA="$tmp/svc/ca.pem" \
  timeout 20 "$bin" --headless --frames 3000 --data-dir "$tmp/data4" >"$tmp/hang.out" 2>&1
st=$?
if [ $st -eq 0 ]; then echo "ok   a hanging service does not hold a headless run"; else
  echo "FAIL a headless run against a hanging service: exit $st"; fail=1
fi

# The lab's runs send nothing to the web board the environment names, unless asked.
before=$(wc -l <"$tmp/svc/events.jsonl")
SPELLWAVE_BIN=$bin SPELLWAVE_LEADERBOARD_URL="https://127.0.0.1:$port" \
  SPELLWAVE_LEADERBOARD_KEY="$key" SPELLWAVE_LEADERBOARD_BOARD=3 \
  SPELLWAVE_LEADERBOARD_CA="$tmp/svc/ca.pem" \
  "$lab" --runs 2 --jobs 2 --waves 1 --out "$tmp/lab" >"$tmp/lab.out" 2>&1 ||
  { echo "FAIL the lab's runs: $(tail -3 "$tmp/lab.out")"; fail=1; }
if [ "$(wc -l <"$tmp/svc/events.jsonl")" -eq "$before" ]; then
  echo "ok   the lab's runs sent nothing"
else
  echo "FAIL the lab's runs reached the service"; fail=1
fi

exit $fail
