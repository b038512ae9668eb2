#!/usr/bin/env bash
# Output that cannot be written is a failure: every program run into a full device exits 1
# with one line of reason, and a new leaderboard key that could not be shown is not kept.
#   full_device.sh SPELLWAVE SPELLWAVE_SAVE SPELLWAVE_LAB SPELLWAVE_BOARD
set -u
game=$1 save=$2 lab=$3 board=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
[ -w /dev/full ] || { echo "skipped: no /dev/full"; exit 77; }

# full NAME COMMAND...: exit 1 and exactly one line on standard error, naming the output.
full() {
  local name=$1
  shift
  "$@" >/dev/full 2>"$tmp/err"
  local code=$?
  if [ $code -eq 1 ] && [ "$(wc -l <"$tmp/err")" -eq 1 ] &&
    grep -q 'cannot write to standard output' "$tmp/err"; then
    echo "ok   $name"
  else
    echo "FAIL $name: exit $code, $(cat "$tmp/err")"
    fail=1
  fi
}

data="$tmp/data"
"$save" --data-dir "$data" set soul_orbs 5 --as int >/dev/null || fail=1
db="sqlite:$tmp/board.sqlite"
"$board" migrate --db "$db" >/dev/null || fail=1
"$board" key add --board 3 --db "$db" >/dev/null || fail=1

for program in "$game" "$save" "$lab" "$board"; do
  full "$(basename "$program") --version" "$program" --version
  full "$(basename "$program") --help" "$program" --help
done
full "spellwave-save list" "$save" --data-dir "$data" list
full "spellwave-save export" "$save" --data-dir "$data" export
full "spellwave-save get" "$save" --data-dir "$data" get soul_orbs
full "spellwave-board export" "$board" export --board 3 --db "$db"
full "spellwave-board key list" "$board" key list --db "$db"
full "spellwave-board key add" "$board" key add --board 3 --db "$db"
keys=$("$board" key list --db "$db" | tail -n +2 | wc -l)
if [ "$keys" -eq 1 ]; then echo "ok   the key not shown is removed again"; else
  echo "FAIL $keys keys kept"
  fail=1
fi
grep -q 'removed again' "$tmp/err" || { echo "FAIL key add does not say so: $(cat "$tmp/err")"; fail=1; }
exit $fail
