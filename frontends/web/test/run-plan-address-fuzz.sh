#!/bin/sh
# The share address's fuzz test (plan_address_fuzz.cjs) for `make fuzz-short`
# and `make fuzz-long`: builds the planner's module into BUILD/web (one
# build at a time in a folder, under BUILD/web-build.lock) and fuzzes it for
# SECONDS. Usage: run-plan-address-fuzz.sh BUILD SECONDS [SEED]
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
seconds="$2"
mkdir -p "$build"
(
  flock 9
  "$here/../build.sh" "$build" 2 planner-module >"$build/plan-address-fuzz-build.log" 2>&1 || {
    cat "$build/plan-address-fuzz-build.log" >&2
    echo "run-plan-address-fuzz.sh: the planner's module did not build (output above)" >&2
    exit 1
  }
) 9>"$build/web-build.lock"
exec node "$here/plan_address_fuzz.cjs" "$build/web" "$seconds" ${3:+"$3"}
