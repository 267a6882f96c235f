#!/bin/sh
# The end-to-end test of the browser build: installs emscripten, Chromium and
# playwright-core where missing (skipped, exit 77, where they cannot be had;
# under CI, where CI is set, that is a failure instead), builds build/web, and
# runs the test in headless Chromium.
# Usage: run-e2e.sh BUILD REFERENCE_TOOL SAVINGS
set -u
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
reference="$2"
savings="$3"

# Outside CI a missing tool skips the test; in CI it fails it.
missing() {
  if [ -n "${CI:-}" ]; then
    echo "FAILED: $1 (CI is set, so the browser test may not be skipped)"
    exit 1
  fi
  echo "SKIPPED: $1"
  exit 77
}

"$here/../install-deps.sh" --test
status=$?
if [ $status -eq 77 ]; then
  missing "the browser test needs emscripten, chromium and playwright-core, which cannot be installed here"
fi
[ $status -eq 0 ] || exit $status
command -v chromium >/dev/null 2>&1 || missing "no chromium on PATH"

# The browser build: a job a core, at most eight.
jobs="$(nproc 2>/dev/null || echo 2)"
[ "$jobs" -gt 8 ] && jobs=8
"$here/../build.sh" "$build" "$jobs" >/dev/null || exit 1
exec node "$here/e2e.mjs" "$build/web" "$reference" "$build/web-test" "$savings"
