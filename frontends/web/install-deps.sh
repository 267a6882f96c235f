#!/bin/sh
# Installs what the browser build needs, where missing (Debian's emscripten),
# and with --test what its test needs too: chromium and chromium-driver, and
# the npm packages of package-lock.json (playwright-core, axe-core) at the
# versions it pins, again where another version is installed. The
# Debian packages come through tools/install-deps.sh, which says before it
# what it installs and why, and installs Debian's npm only where there is
# no npm. When they cannot be had it says which, and exits 77 so that the
# test can be skipped, or 1 under CI (CI set), where it may not be.
set -eu
cd "$(dirname "$0")"

cannot() {
  echo "$1" >&2
  [ -n "${CI:-}" ] && exit 1
  exit 77
}

job=web
[ "${1:-}" = "--test" ] && job=browser
../../tools/install-deps.sh "$job" ||
  cannot "Cannot install the Debian packages of the $job job (tools/install-deps.sh $job failed)"

# Each package of package-lock.json in node_modules, at the version it pins.
installed_as_locked() {
  node -e '
    const locked = require("./package-lock.json").packages;
    for (const [path, { version }] of Object.entries(locked)) {
      if (path === "") continue;
      let found;
      try { found = require(`./${path}/package.json`).version; } catch { process.exit(1); }
      if (found !== version) process.exit(1);
    }' 2>/dev/null
}

if [ "$job" = browser ] && ! installed_as_locked; then
  echo "Installing playwright-core and axe-core from the npm registry (package-lock.json), for the browser test"
  if ! npm ci --no-audit --no-fund --loglevel=error >/dev/null; then
    cannot "Cannot install playwright-core and axe-core from the npm registry (npm ci failed)"
  fi
fi
exit 0
