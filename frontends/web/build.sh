#!/bin/sh
# Builds the browser version into BUILD/web (page, script, wasm) with
# emscripten, from the native build folder BUILD, whose generated tables it
# takes over and whose SAVINGS_WERROR it follows. Usage: build.sh BUILD [JOBS [TARGET]]
# (TARGET one of the wasm folder's, e.g. planner-module; all by default)
#
# The wasm folder is configured when it has not been configured to the end
# (no stamp) or with another SAVINGS_WERROR or V; a failed configure shows its
# output, removes the half-written cache so that the next run tries again,
# and stops.
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
jobs="${2:-2}"
target="${3:+--target $3}"
wasm="$build/wasm"
stamp="$wasm/configured"

werror="$(sed -n 's/^SAVINGS_WERROR:BOOL=//p' "$build/CMakeCache.txt" 2>/dev/null || true)"
werror="${werror:-OFF}"
# Quiet as the native build is, unless V=1: CMake's progress lines only.
messages=OFF
verbose=""
if [ "${V:-0}" = 1 ]; then
  messages=ON
  verbose="--verbose"
fi
settings="SAVINGS_WERROR=$werror CMAKE_TARGET_MESSAGES=$messages"

if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$settings" ]; then
  rm -f "$stamp"
  mkdir -p "$wasm"
  if ! emcmake cmake -S "$here/wasm" -B "$wasm" -DCMAKE_BUILD_TYPE=Release \
    -DSAVINGS_HOST_BUILD="$build" -DSAVINGS_WEB_OUT="$build/web" \
    -DSAVINGS_WERROR="$werror" -DCMAKE_TARGET_MESSAGES="$messages" >"$wasm/configure.log" 2>&1; then
    cat "$wasm/configure.log" >&2
    rm -f "$wasm/CMakeCache.txt"
    echo "build.sh: configuring the browser build failed (output above)" >&2
    exit 1
  fi
  echo "$settings" >"$stamp"
fi
# shellcheck disable=SC2086
cmake --build "$wasm" -j "$jobs" $verbose $target
