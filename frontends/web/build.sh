#!/bin/sh
# Builds the browser version into BUILD/web (page, script, wasm) with
# emscripten, from the native build folder BUILD, whose generated tables it
# takes over. Usage: build.sh BUILD [JOBS]
set -eu
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
jobs="${2:-2}"

if [ ! -f "$build/wasm/CMakeCache.txt" ]; then
  emcmake cmake -S "$here/wasm" -B "$build/wasm" -DCMAKE_BUILD_TYPE=Release \
    -DSAVINGS_HOST_BUILD="$build" -DSAVINGS_WEB_OUT="$build/web" >/dev/null 2>&1
fi
cmake --build "$build/wasm" -j "$jobs"
