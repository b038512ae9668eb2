#!/usr/bin/env bash
# The balance lab end to end: bad options, a short set of runs and its files, and an interrupt
# that keeps the runs already finished.
#   lab.sh SPELLWAVE_LAB SPELLWAVE
set -u
lab=$1 game=$2
tmp=$(mktemp -d)
lab_pid=
trap '[ -n "$lab_pid" ] && kill "$lab_pid" 2>/dev/null; rm -rf "$tmp"' EXIT
fail=0
export SPELLWAVE_BIN=$game
# The runs' temporary folders go here, to see that none is left behind.
export TMPDIR=$tmp/t
mkdir -p "$TMPDIR"

refused() {  # refused NAME PROGRAM ARGS...: exit 2 with a one-line reason
  local name=$1 program=$2
  shift 2
  "$program" "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" -ne 2 ] || [ "$(wc -l <"$tmp/err")" -ne 1 ]; then
    echo "FAIL $name: exit $got, wanted 2 with one line:"; cat "$tmp/err"; fail=1
  else
    echo "ok   $name: $(cat "$tmp/err")"
  fi
}

echo '{"atk_lvl": 9}' >"$tmp/too_high.json"
refused "no runs" "$lab" --out "$tmp/o"
refused "unknown policy" "$lab" --runs 2 --policy nope --out "$tmp/o"
refused "bad upgrades" "$lab" --runs 2 --upgrades "$tmp/too_high.json" --out "$tmp/o"
refused "missing upgrades file" "$lab" --runs 2 --upgrades "$tmp/none.json" --out "$tmp/o"
refused "game: unknown policy" "$game" --headless --autoplay --policy nope
refused "game: policy without autoplay" "$game" --headless --policy skilled
[ ! -e "$tmp/o" ] || { echo "FAIL a refused line made the output folder"; fail=1; }

# Two short runs, two at a time, with upgrades in their stores.
echo '{"hp_lvl": 5, "atk_lvl": 2}' >"$tmp/up.json"
if "$lab" --runs 2 --jobs 2 --seed 7 --waves 1 --policy skilled --upgrades "$tmp/up.json" \
    --out "$tmp/short" 2>"$tmp/err"; then
  echo "ok   two short runs"
else
  echo "FAIL two short runs: exit $?"; cat "$tmp/err"; fail=1
fi
python3 - "$tmp/short" <<'PY' || fail=1
import json, sys
d = sys.argv[1]
runs = [json.loads(l) for l in open(d + "/runs.jsonl")]
s = json.load(open(d + "/summary.json"))
html = open(d + "/report.html").read()
bad = []
if sorted(r["seed"] for r in runs) != [7, 8]: bad.append("seeds %s" % [r["seed"] for r in runs])
if any(r["end"] != "waves" or r["final_wave"] != 1 for r in runs): bad.append("runs did not stop after wave 1")
if s["runs"] != 2 or s["interrupted"] or s["setup"]["policy"] != "skilled": bad.append("summary %s" % s)
if s["setup"]["upgrades"] != {"hp_lvl": 5, "atk_lvl": 2}: bad.append("upgrades %s" % s["setup"]["upgrades"])
if html.count("<svg ") != 6 or "<script" in html: bad.append("report.html charts")
print("FAIL " + "; ".join(bad) if bad else "ok   runs.jsonl, summary.json and report.html agree")
sys.exit(1 if bad else 0)
PY

# Ctrl+C: many runs one at a time, interrupted once two have finished. Job control gives the lab
# a SIGINT that is not ignored, as a terminal's foreground job has.
set -m
"$lab" --runs 40 --jobs 1 --waves 2 --out "$tmp/cut" 2>"$tmp/cut.err" &
lab_pid=$!
set +m
for _ in $(seq 600); do
  [ "$(cat "$tmp/cut/runs.jsonl" 2>/dev/null | wc -l)" -ge 2 ] && break
  sleep 0.1
done
kill -INT "$lab_pid"
wait "$lab_pid"
status=$?
lab_pid=
[ "$status" -eq 130 ] && echo "ok   interrupted: exit 130" ||
  { echo "FAIL interrupted: exit $status, wanted 130"; cat "$tmp/cut.err"; fail=1; }
python3 - "$tmp/cut" <<'PY' || fail=1
import json, sys
d = sys.argv[1]
runs = [json.loads(l) for l in open(d + "/runs.jsonl")]
s = json.load(open(d + "/summary.json"))
bad = []
if not 2 <= len(runs) < 40: bad.append("%d runs kept" % len(runs))
if s["runs"] != len(runs) or not s["interrupted"]: bad.append("summary of %s runs, interrupted %s" % (s["runs"], s["interrupted"]))
if any(r["end"] != "waves" for r in runs): bad.append("an unfinished run was kept")
if s["failures"]: bad.append("failures %s" % s["failures"])
if open(d + "/report.html").read().count("<svg ") != 6: bad.append("report.html")
print("FAIL " + "; ".join(bad) if bad else "ok   the %d finished runs are kept and summed up" % len(runs))
sys.exit(1 if bad else 0)
PY
[ -z "$(ls -A "$TMPDIR")" ] || { echo "FAIL the runs' temporary folders were left behind:" "$TMPDIR"/*; fail=1; }
exit $fail
