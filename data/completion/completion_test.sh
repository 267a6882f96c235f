#!/bin/bash
# The bash completion of savings: words offered after what is typed.
# Usage: completion_test.sh COMPLETION_FILE
set -u
source "$1"
failures=0
expect() {
  local line=$1 want=$2
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _savings
  if [[ "${COMPREPLY[*]}" != "$want" ]]; then
    echo "after '$line': got '${COMPREPLY[*]}', want '$want'"
    failures=1
  fi
}
expect "savings p" "plan"
expect "savings plan r" "rate"
expect "savings plan " "final principal deposit rate years"
expect "savings plan rate --mo" "--monthly"
expect "savings plan rate --b" "--begin --batch"
expect "savings plan final --per-year 3" "365"
expect "savings plan final --rate " ""
expect "savings calc --h" "--half-year --help"
expect "savings calc y" "years"
expect "savings replay --p" "--png"
expect "savings replay --l" "--lf-is-return"
# File names without the bash-completion package (no _filedir), in a folder
# of known files.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/chart.svg" "$folder/keys.txt" "$folder/plans.csv"
cd "$folder" || exit 1
expect "savings plan final --svg ch" "chart.svg"
expect "savings replay --png k" "keys.txt"
expect "savings replay k" "keys.txt"
expect "savings plan --batch pl" "plans.csv"
expect "savings plan --batch --jo" "--jobs"
exit $failures
