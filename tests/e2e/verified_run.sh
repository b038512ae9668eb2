#!/usr/bin/env bash
# The day's run end to end on one machine: a board service on SQLite that verifies with the
# built game; the built-in player plays a short day's run to its death with the web board set
# up, the run is handed in, replayed and listed on today's board, its recording served as it
# was made. With the service out of reach the run waits in the data folder and the next start
# hands it in.
#   verified_run.sh SPELLWAVE SPELLWAVE_BOARD
set -u
game=$(realpath "$1")
board=$2
tmp=$(mktemp -d)
serve_pid=""
cleanup() {
  [ -n "$serve_pid" ] && kill "$serve_pid" 2>/dev/null && wait "$serve_pid" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL $*"; [ -f "$tmp/serve.err" ] && tail -5 "$tmp/serve.err"; exit 1; }
unset SPELLWAVE_LEADERBOARD_URL SPELLWAVE_LEADERBOARD_KEY SPELLWAVE_LEADERBOARD_BOARD SPELLWAVE_LEADERBOARD_CA
db="sqlite:$tmp/board.sqlite"
"$board" migrate --db "$db" >/dev/null || fail "migrate"
key=$("$board" key add --board 7 --db "$db" | tail -1)

serve() {
  "$board" serve --db "$db" --listen 127.0.0.1:0 --verify-with "$game" >"$tmp/serve.out" \
    2>>"$tmp/serve.err" &
  serve_pid=$!
  for _ in $(seq 200); do grep -q listening "$tmp/serve.out" 2>/dev/null && break; sleep 0.05; done
  url=$(sed -n 's/.*listening on //p' "$tmp/serve.out")
  [ -n "$url" ] || fail "the service did not start"
}
play() {  # play DATA_DIR URL: a day's run from wave 40, to the mage's death
  SPELLWAVE_LEADERBOARD_URL=$2 SPELLWAVE_LEADERBOARD_KEY=$key SPELLWAVE_LEADERBOARD_BOARD=7 \
    "$game" --headless --autoplay --daily --start-wave 40 --data-dir "$1" --report "$1.json" \
    >/dev/null 2>&1 || fail "the run failed"
}
post() {  # post PATH FIELDS...: the answer's JSON
  local args=()
  for f in "$@"; do args+=(--data-urlencode "$f"); done
  curl -s "$url/api/v1/leaderboards/$1" --data-urlencode "api_key=$key" \
    --data-urlencode board_id=7 "${args[@]:1}"
}
today=$(date -u +%Y-%m-%d)
wait_verified() {  # wait_verified COUNT: until today's board lists COUNT runs
  for _ in $(seq 300); do
    n=$(post getallscores "day=$today" | python3 -c 'import json,sys; print(len(json.load(sys.stdin)["entries"]))')
    [ "$n" = "$1" ] && return 0
    sleep 0.1
  done
  fail "today's board did not come to $1 run(s): $(post getallscores "day=$today")"
}

serve
play "$tmp/g1" "$url"
wave=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["final_wave"])' "$tmp/g1.json")
wait_verified 1
entry=$(post getallscores "day=$today")
python3 - "$entry" "$wave" <<'PY' || fail "today's board: $entry"
import json, sys
e = json.loads(sys.argv[1])["entries"][0]
assert e["rank"] == 1 and e["points"] == int(sys.argv[2]) and e["run"] > 0, e
PY
grep -q "verified in" "$tmp/serve.err" || fail "the service did not say it verified the run"
[ -z "$(ls -A "$tmp/g1/board_runs" 2>/dev/null)" ] || fail "a run taken by the service was kept"
# The run's recording, served as handed in: it plays to the same death.
run=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["entries"][0]["run"])' "$entry")
curl -s -o "$tmp/served.swreplay" "$url/api/v1/leaderboards/runs/$run"
"$game" --headless --verify --replay "$tmp/served.swreplay" 2>/dev/null >"$tmp/served.json"
python3 - "$tmp/served.json" "$wave" <<'PY' || fail "the served recording: $(cat "$tmp/served.json")"
import json, sys
v = json.load(open(sys.argv[1]))
assert v["verified"] and v["daily"] and v["end"] == "death" and v["final_wave"] == int(sys.argv[2]), v
PY
# The ordinary board is apart.
[ "$(post getallscores | python3 -c 'import json,sys; print(len(json.load(sys.stdin)["entries"]))')" = 0 ] \
  || fail "the run went on the ordinary board"

# Out of reach: the run waits in the data folder, and the next start hands it in.
kill "$serve_pid"; wait "$serve_pid" 2>/dev/null; serve_pid=""
play "$tmp/g2" "http://127.0.0.1:9"
[ "$(ls "$tmp/g2/board_runs" | wc -l)" = 1 ] || fail "the run out of reach was not kept"
serve
SPELLWAVE_LEADERBOARD_URL=$url SPELLWAVE_LEADERBOARD_KEY=$key SPELLWAVE_LEADERBOARD_BOARD=7 \
  "$game" --headless --data-dir "$tmp/g2" --frames 60 >/dev/null 2>&1
# Under the same name the day's board keeps one entry, its best; the service verified both.
for _ in $(seq 300); do [ "$(grep -c 'verified in' "$tmp/serve.err")" = 2 ] && break; sleep 0.1; done
[ "$(grep -c 'verified in' "$tmp/serve.err")" = 2 ] || fail "the kept run was not verified"
[ -z "$(ls -A "$tmp/g2/board_runs")" ] || fail "the kept run stayed after it was taken"
echo "PASS"
