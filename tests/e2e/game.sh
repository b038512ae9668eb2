#!/usr/bin/env bash
# The game played headless by its built-in player, checked through the run report.
#   game.sh BIN first-waves | shops | wave-30 | late-start | hundred-waves | boss SEED | repeat
#           | bad-data DATA_DIR
set -u
bin=$1
what=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # run REPORT ARGS...: a headless run of the built-in player with a fresh data folder
  local report=$1
  shift
  "$bin" --headless --autoplay --report "$report" --data-dir "$tmp/data-$(basename "$report")" "$@" \
    >"$report.out" 2>"$report.err"
  local st=$?
  [ $st -eq 0 ] || { echo "FAIL exit $st"; tail -5 "$report.err"; exit 1; }
}

check() {  # check REPORT PYTHON: asserts on the report `r` and its waves `w` (by number)
  python3 - "$1" "$2" <<'PY' || exit 1
import json, sys
r = json.load(open(sys.argv[1]))
w = {e["wave"]: e for e in r["waves"]}
exec(sys.argv[2])
PY
}

case $what in
first-waves)
  # Wave 1: a budget of 11 buys three of the weakest, 5 points each; all three die.
  run "$tmp/r.json" --seed 7 --waves 5
  check "$tmp/r.json" '
assert r["end"] in ("waves", "death"), r["end"]
assert w[1]["budget"] == 11 and w[1]["spawned"] == {"weak_ranged": 3} and w[1]["killed"] == 3, w[1]
assert w[1]["shop"]["picked"] is not None and len(w[1]["shop"]["offered"][0]) >= 3, w[1]
if r["end"] == "waves":
    assert r["final_wave"] == 5 and all(e["killed"] == sum(e["spawned"].values()) for e in r["waves"]), r
print("ok   first waves")'
  ;;
shops)
  # Every shop of a run: waves 1, 5 and 10 force epic cards; no filling repeats a card; every
  # card comes from a card band; the card picked was on offer.
  run "$tmp/r.json" --seed 11 --invulnerable --waves 10
  check "$tmp/r.json" '
bands = set(range(0, 10)) | set(range(20, 37)) | set(range(40, 53))
assert r["end"] == "waves" and sorted(w) == list(range(1, 11)), (r["end"], list(w))
for n, e in w.items():
    shop = e["shop"]
    for filling in shop["offered"]:
        assert len(set(filling)) == len(filling), (n, filling)
        assert set(filling) <= bands, (n, filling)
        if n in (1, 5, 10):
            assert all(40 <= i <= 52 for i in filling), (n, filling)
    if n < 10:
        assert any(shop["picked"] in f for f in shop["offered"]), (n, shop)
print("ok   shops")'
  ;;
wave-30)
  run "$tmp/r.json" --seed 7 --invulnerable --start-wave 30 --waves 30
  check "$tmp/r.json" '
assert r["end"] == "waves" and list(w) == [30], r
assert w[30]["budget"] == 910, w[30]
for kind in ("weak_ranged_plus", "medium_ranged", "cannon", "strong_ranged"):
    assert w[30]["spawned"].get(kind, 0) > 0, (kind, w[30])
assert w[30]["killed"] == sum(w[30]["spawned"].values()), w[30]
print("ok   wave 30")'
  ;;
late-start)
  # Begun at wave 95, the run has taken the 94 shops of the way there, and its mage ends every
  # wave up to 100 (on one core in well under ten minutes).
  run "$tmp/late.json" --seed 3 --invulnerable --start-wave 95 --waves 100
  check "$tmp/late.json" '
assert r["end"] == "waves" and list(w) == list(range(95, 101)), r["end"]
assert len(r["transcendences"]) >= 3, r["transcendences"]
for n in w:
    assert w[n]["killed"] == sum(w[n]["spawned"].values()), w[n]
print("ok   waves 95 to 100:", len(r["transcendences"]), "transcendences")'
  ;;
hundred-waves)
  # From wave 1 the built-in player ends every wave of a hundred.
  run "$tmp/hundred.json" --seed 5 --invulnerable --waves 100
  check "$tmp/hundred.json" '
assert r["end"] == "waves" and list(w) == list(range(1, 101)), (r["end"], r["final_wave"])
print("ok   100 waves; longest", max(e["seconds"] for e in r["waves"]), "s")'
  ;;
boss)
  # Wave 60 brings one boss and nothing else; the splitting boss's copies are counted apart,
  # and the wave ends only once every body of it is dead. (That both bosses come, seed by seed,
  # is the scene tests' to show.)
  run "$tmp/boss.json" --seed "$3" --invulnerable --start-wave 60 --waves 60
  check "$tmp/boss.json" '
assert r["end"] == "waves" and list(w) == [60], r
s = w[60]["spawned"]
bosses = {k: v for k, v in s.items() if k in ("boss_1", "boss_2")}
assert list(bosses.values()) == [1], s
assert set(s) <= {"boss_1", "boss_2", "boss_2_split"}, s
if "boss_2" in s:
    assert s.get("boss_2_split") == 10, s
assert w[60]["killed"] == sum(s.values()), w[60]
print("ok   boss wave:", s)'
  ;;
repeat)
  # The same seed and options give the same report, timings aside.
  run "$tmp/a.json" --seed 11 --waves 6
  run "$tmp/b.json" --seed 11 --waves 6
  python3 - "$tmp/a.json" "$tmp/b.json" <<'PY' || exit 1
import json, sys
a, b = (json.load(open(p)) for p in sys.argv[1:3])
a.pop("perf"); b.pop("perf")
assert a == b, "the two runs differ"
assert a["waves"], a
print("ok   same seed, same run")
PY
  ;;
bad-data)
  # Tuning that cannot be used stops the game before it starts: one line, exit status 1.
  cp -r "$3" "$tmp/data"
  python3 - "$tmp/data/tuning.json" <<'PY'
import json, sys
t = json.load(open(sys.argv[1]))
del t["enemies"]["cannon"]["atk_speed"]
json.dump(t, open(sys.argv[1], "w"))
PY
  SPELLWAVE_DATA="$tmp/data" "$bin" --headless --frames 5 --data-dir "$tmp/save" >"$tmp/out" 2>"$tmp/err"
  st=$?
  [ $st -eq 1 ] || { echo "FAIL exit $st, wanted 1"; cat "$tmp/err"; exit 1; }
  grep -q '^spellwave: .*tuning.json: /enemies/cannon/atk_speed: missing$' "$tmp/err" ||
    { echo "FAIL no clear error line"; cat "$tmp/err"; exit 1; }
  [ "$(grep -c '^spellwave:' "$tmp/err")" -eq 1 ] || { echo "FAIL not one line"; cat "$tmp/err"; exit 1; }
  [ "$(grep -c 'atk_speed' "$tmp/err")" -eq 1 ] || { echo "FAIL said twice"; cat "$tmp/err"; exit 1; }
  echo "ok   bad tuning"
  ;;
*)
  echo "unknown check $what"
  exit 2
  ;;
esac
