#!/bin/sh
# Installs what the browser build needs, where missing (Debian's emscripten),
# and with --test what its test needs too: chromium and chromium-driver, and
# the npm packages of package-lock.json (playwright-core, axe-core). The
# Debian packages come through tools/install-deps.sh, which says before it
# what it installs and why, and installs Debian's npm only where there is
# no npm. Exits 77 when they cannot be had, so that the test can say so.
set -eu
cd "$(dirname "$0")"

job=web
[ "${1:-}" = "--test" ] && job=browser
../../tools/install-deps.sh "$job" || exit 77

if [ "$job" = browser ] && { [ ! -f node_modules/playwright-core/package.json ] ||
                             [ ! -f node_modules/axe-core/package.json ]; }; then
  echo "Installing playwright-core and axe-core from the npm registry (package-lock.json), for the browser test"
  if ! npm ci --no-audit --no-fund --loglevel=error >/dev/null; then
    echo "Cannot install playwright-core and axe-core from the npm registry (npm ci failed)" >&2
    exit 77
  fi
fi
exit 0
