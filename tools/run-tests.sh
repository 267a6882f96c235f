#!/bin/sh
# Runs ctest in a build folder, as `make test` and `make test-sanitize` do:
# one short line per finished test (the test's name padded to a fixed width,
# not to the longest name's), the output of each failure, and at the end
# every skipped test by name with the reason it gave, so that a skip is
# never taken for a pass. Exits with ctest's status.
# Usage: run-tests.sh BUILD JOBS
set -u
build="$1"
jobs="$2"
status_file="$(mktemp)"
skipped_file="$(mktemp)"
trap 'rm -f "$status_file" "$skipped_file"' EXIT

{
  ctest --test-dir "$build" --output-on-failure --test-output-size-passed 65536 -j "$jobs"
  echo $? >"$status_file"
} | awk -v skipped_file="$skipped_file" '
  # "  12/321 Test  #12: Name.Of.Test ......   Passed    0.01 sec"
  /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
    line = $0
    sub(/^ +/, "", line)
    counter = substr(line, 1, index(line, " ") - 1)
    rest = substr(line, index(line, ": ") + 2)
    if (!match(rest, / \.+/)) { print; fflush(); next }
    name = substr(rest, 1, RSTART - 1)
    tail = substr(rest, RSTART + RLENGTH)
    sub(/^ *(\*\*\*)?/, "", tail)
    if (!match(tail, /[0-9.]+ sec$/)) { print; fflush(); next }
    time = substr(tail, RSTART, RLENGTH - 4)
    state = substr(tail, 1, RSTART - 1)
    sub(/ +$/, "", state)
    if (state != "Passed" && state != "Skipped") state = "***" state
    dots = ""
    for (i = length(name); i < 62; i++) dots = dots "."
    printf "%8s %s %s%s%s %s s\n", counter, name, dots, (dots == "" ? "" : " "), state, time
    if (state == "Skipped") print name >skipped_file
    fflush()
    next
  }
  /^ +Start +[0-9]+: / { next }
  /^Internal ctest changing into directory: / { next }
  # ctest names the skipped tests without their reasons; the summary below
  # gives both.
  /^The following tests did not run:$/ { in_not_run = 1; next }
  in_not_run && /^\t/ { next }
  { in_not_run = 0; print; fflush() }
'

if [ -s "$skipped_file" ]; then
  log="$build/Testing/Temporary/LastTest.log"
  echo
  count=$(wc -l <"$skipped_file")
  [ "$count" -eq 1 ] && tests="1 test" || tests="$count tests"
  echo "Skipped, so not tested on this machine ($tests):"
  # A reason is the text after "SKIPPED: " (the shell tests) or the message
  # of GTEST_SKIP, between "...: Skipped" and "[  SKIPPED ]".
  awk -v skipped_file="$skipped_file" '
    BEGIN { while ((getline name <skipped_file) > 0) wanted[name] = 1 }
    /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[^:]*: /, "", name); reason = ""; in_skip = 0; next }
    !(name in wanted) { next }
    /^SKIPPED: / { line = $0; sub(/^SKIPPED: /, "", line); reason = reason (reason == "" ? "" : "; ") line; next }
    /: Skipped$/ { in_skip = 1; next }
    /^\[  SKIPPED \]/ { in_skip = 0; next }
    in_skip && $0 != "" { reason = reason (reason == "" ? "" : "; ") $0; next }
    /^<end of output>$/ { reasons[name] = reason; name = "" }
    END {
      close(skipped_file)
      while ((getline name <skipped_file) > 0) {
        printf "  %s: %s\n", name, (reasons[name] != "" ? reasons[name] : "(no reason given)")
      }
    }
  ' "$log"
fi
exit "$(cat "$status_file")"
