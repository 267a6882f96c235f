#!/bin/sh
# The end-to-end test of the browser build: installs emscripten, Chromium and
# playwright-core where missing (skipped, exit 77, where they cannot be had),
# builds build/web, and runs the test in headless Chromium.
# Usage: run-e2e.sh BUILD REFERENCE_TOOL
set -u
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
reference="$2"

"$here/../install-deps.sh" --test
status=$?
if [ $status -eq 77 ]; then
  echo "SKIPPED: the browser test needs emscripten, chromium and playwright-core, which cannot be installed here"
  # In CI a missing browser is a failure, not a skip.
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi
[ $status -eq 0 ] || exit $status
if ! command -v chromium >/dev/null 2>&1; then
  echo "SKIPPED: no chromium on PATH"
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi

"$here/../build.sh" "$build" 2 >/dev/null || exit 1
exec node "$here/e2e.mjs" "$build/web" "$reference" "$build/web-test"
