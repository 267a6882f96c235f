#!/bin/sh
# Builds the browser version into BUILD/web (page, script, wasm) with
# emscripten, from the native build folder BUILD, whose generated tables it
# takes over and whose SAVINGS_WERROR it follows. Usage: build.sh BUILD [JOBS]
#
# The wasm folder is configured when it has not been configured to the end
# (no stamp) or with another SAVINGS_WERROR; a failed configure shows its
# output, removes the half-written cache so that the next run tries again,
# and stops.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
jobs="${2:-2}"
wasm="$build/wasm"
stamp="$wasm/configured"

werror="$(sed -n 's/^SAVINGS_WERROR:BOOL=//p' "$build/CMakeCache.txt" 2>/dev/null || true)"
werror="${werror:-OFF}"

if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "SAVINGS_WERROR=$werror" ]; then
  rm -f "$stamp"
  mkdir -p "$wasm"
  if ! emcmake cmake -S "$here/wasm" -B "$wasm" -DCMAKE_BUILD_TYPE=Release \
    -DSAVINGS_HOST_BUILD="$build" -DSAVINGS_WEB_OUT="$build/web" \
    -DSAVINGS_WERROR="$werror" >"$wasm/configure.log" 2>&1; then
    cat "$wasm/configure.log" >&2
    rm -f "$wasm/CMakeCache.txt"
    echo "build.sh: configuring the browser build failed (output above)" >&2
    exit 1
  fi
  echo "SAVINGS_WERROR=$werror" >"$stamp"
fi
cmake --build "$wasm" -j "$jobs"
