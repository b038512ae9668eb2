#!/usr/bin/env bash
# The manual pages stay true to the programs: every option a program's --help names is in its
# page, and the page names no option the program lacks; the save tool's commands likewise.
#   manpages.sh SPELLWAVE SPELLWAVE_SAVE PACKAGING_DIR [SPELLWAVE_LAB [SPELLWAVE_BOARD]]
set -u
game=$1 save=$2 pages=$3 lab=${4:-} board=${5:-}
fail=0

options() { grep -oE -- '--[a-z][a-z-]*' | sort -u; }
# A page's text with roff's escaped hyphens and font changes taken out.
page_text() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$1"; }

check() {  # check NAME PAGE HELP_TEXT
  local name=$1 page=$2 help=$3
  local in_help in_page
  in_help=$(printf '%s\n' "$help" | options)
  in_page=$(page_text "$page" | options)
  local missing extra
  missing=$(comm -23 <(printf '%s\n' "$in_help") <(printf '%s\n' "$in_page"))
  extra=$(comm -13 <(printf '%s\n' "$in_help") <(printf '%s\n' "$in_page"))
  if [ -n "$missing" ]; then echo "FAIL $name --help names what $(basename "$page") does not:" $missing; fail=1; fi
  if [ -n "$extra" ]; then echo "FAIL $(basename "$page") names what $name --help does not:" $extra; fail=1; fi
  [ -z "$missing$extra" ] && echo "ok   $name: $(printf '%s\n' "$in_help" | wc -l) options"
}

game_help=$("$game" --help) || { echo "FAIL spellwave --help"; exit 1; }
save_help=$("$save" --help) || { echo "FAIL spellwave-save --help"; exit 1; }
check spellwave "$pages/spellwave.6.in" "$game_help"
check spellwave-save "$pages/spellwave-save.6.in" "$save_help"
if [ -n "$lab" ]; then
  lab_help=$("$lab" --help) || { echo "FAIL spellwave-lab --help"; exit 1; }
  check spellwave-lab "$pages/spellwave-lab.6.in" "$lab_help"
fi
if [ -n "$board" ]; then
  board_help=$("$board" --help) || { echo "FAIL spellwave-board --help"; exit 1; }
  check spellwave-board "$pages/spellwave-board.6.in" "$board_help"
fi

# The save tool's commands: the words that open each alternative of its usage.
commands=$(printf '%s\n' "$save_help" | grep -oE '(\]|\|) [a-z]+' | awk '{print $2}' | sort -u)
[ -n "$commands" ] || { echo "FAIL no commands found in spellwave-save --help"; fail=1; }
for c in $commands; do
  page_text "$pages/spellwave-save.6.in" | grep -qE "^\.BI? $c( |$)" ||
    { echo "FAIL spellwave-save.6 does not describe the command $c"; fail=1; }
done
[ $fail -eq 0 ] && echo "ok   spellwave-save commands:" $commands
exit $fail
