#!/usr/bin/env bash
# The "Leaderboard" scene against a leaderboard service on loopback (HTTPS, a certificate the
# service makes for the run): the demonstration stores its score, renames its user, reloads the
# board and writes it to the log; the settings come from the environment or leaderboard.json;
# the key is written nowhere.
set -u
bin=$1
service=$2
tmp=$(mktemp -d)
svc_pid=""
cleanup() {
  exec 3>&- 2>/dev/null
  [ -n "$svc_pid" ] && wait "$svc_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail=0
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

SPELLWAVE_LEADERBOARD_URL="https://127.0.0.1:$port" SPELLWAVE_LEADERBOARD_KEY="$key" \
  SPELLWAVE_LEADERBOARD_BOARD=3 SPELLWAVE_LEADERBOARD_CA="$tmp/svc/ca.pem" \
  run "demonstration" --headless --scene Leaderboard --frames 6000 --data-dir "$tmp/data"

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
SPELLWAVE_LEADERBOARD_BOARD=5 run "settings file" --headless --scene Leaderboard --frames 120 --data-dir "$tmp/data2"
after=$(grep '"event": "request"' "$tmp/svc/events.jsonl" | tail -n +$((before + 1)))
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

exit $fail
