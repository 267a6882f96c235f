#!/bin/sh
# Installs what the browser build and its test need, where missing: Debian's
# emscripten, chromium and chromium-driver (with apt-get as root, through
# sudo otherwise), and with --test the npm packages of package-lock.json
# (playwright-core, axe-core).
# Exits 77 when they cannot be had, so that the test is reported as skipped.
set -eu
cd "$(dirname "$0")"

PACKAGES="emscripten"
[ "${1:-}" = "--test" ] && PACKAGES="$PACKAGES chromium chromium-driver"

missing=""
for package in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done

if [ -n "$missing" ]; then
  echo "Installing missing packages:$missing"
  if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    SUDO="sudo"
  else
    echo "Cannot install$missing: run as root: apt-get update && apt-get install -y --no-install-recommends$missing" >&2
    exit 77
  fi
  export DEBIAN_FRONTEND=noninteractive
  # shellcheck disable=SC2086
  if ! { $SUDO apt-get update -qq && $SUDO apt-get install -y -qq --no-install-recommends $missing; } >/dev/null; then
    echo "Cannot install$missing from the package archive" >&2
    exit 77
  fi
fi

if [ "${1:-}" = "--test" ] && { [ ! -f node_modules/playwright-core/package.json ] ||
                                [ ! -f node_modules/axe-core/package.json ]; }; then
  if ! npm ci --no-audit --no-fund --loglevel=error >/dev/null; then
    echo "Cannot install playwright-core and axe-core from the npm registry" >&2
    exit 77
  fi
fi
exit 0
