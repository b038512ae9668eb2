#!/usr/bin/env bash
# What the game leaves in its store, read back with spellwave-save: the result and the soul orbs
# of a run the built-in player plays to its death, and the progress imported from a previous
# save file at start-up.
set -u
bin=$1
save=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {
  local name=$1
  shift
  if "$@"; then echo "ok   $name"; else echo "FAIL $name"; fail=1; fi
}
stored() { "$save" --data-dir "$1" get "$2" 2>&1; }

# A run to death: the board's first place is the wave reached and the name typed, and the soul
# orbs stored are the run's own count.
data="$tmp/autoplay"
"$save" --data-dir "$data" set soul_orbs 500 --as int >/dev/null
"$bin" --headless --autoplay --seed 3 --report "$tmp/run.json" --data-dir "$data" >"$tmp/out" 2>&1
check "the built-in player's run ends" [ $? -eq 0 ]
read -r end wave orbs < <(python3 -c "import json,sys; r=json.load(open(sys.argv[1])); \
print(r['end'], r['final_wave'], r['soul_orbs'])" "$tmp/run.json")
check "by the mage's death" [ "$end" = death ]
check "score_0 is the wave reached and BOT ($(stored "$data" score_0))" \
  [ "$(stored "$data" score_0)" = "$wave;BOT" ]
check "soul_orbs is the report's ($orbs)" [ "$(stored "$data" soul_orbs)" = "$orbs" ]

# The same store under another password reads as defaults: a whole run to death leaves it as it
# was, says so in one line, and the right password finds the run above still there.
cp "$data/Preferences/Preferences.sav" "$tmp/before.sav"
SPELLWAVE_SAVE_PASSWORD=another "$bin" --headless --autoplay --seed 4 --data-dir "$data" \
  >"$tmp/out" 2>"$tmp/err"
check "a run under another password ends" [ $? -eq 0 ]
check "and leaves the store as it was" cmp -s "$data/Preferences/Preferences.sav" "$tmp/before.sav"
check "saying so in one line" [ "$(grep -c 'opens with this password' "$tmp/err")" = 1 ]
check "the right password still reads score_0" [ "$(stored "$data" score_0)" = "$wave;BOT" ]

# A previous save file: soul orbs, two levels, and one level that is not a number. A level
# stored since is replaced by the import.
data="$tmp/previous"
"$save" --data-dir "$data" set speed_lvl 2 --as int >/dev/null
cat >"$data/Slot_0.sav" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<Slot_0>
  <soul_orbs>1234</soul_orbs>
  <atk_lvl>2</atk_lvl>
  <hp_lvl>3</hp_lvl>
  <speed_lvl>lots</speed_lvl>
</Slot_0>
XML
"$bin" --headless --frames 5 --data-dir "$data" >"$tmp/out" 2>&1
check "start-up with a previous save file runs" [ $? -eq 0 ]
check "soul_orbs 1234 imported" [ "$(stored "$data" soul_orbs)" = 1234 ]
check "atk_lvl 2 imported" [ "$(stored "$data" atk_lvl)" = 2 ]
check "hp_lvl 3 imported" [ "$(stored "$data" hp_lvl)" = 3 ]
check "a level that is not a number reads as 0" [ "$(stored "$data" speed_lvl)" = 0 ]
check "and says so in the log" grep -q 'speed_lvl.*not a whole number' "$data/spellwave.log"
check "a level the file lacks reads as 0" [ "$(stored "$data" crit_lvl)" = 0 ]
exit $fail
