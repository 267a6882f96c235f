#!/bin/sh
# Installs the Debian packages that building and testing need, where missing:
# with apt-get as root, through sudo otherwise; else says what to run.
set -eu

PACKAGES="cmake make g++ pkg-config libgtest-dev libbenchmark-dev libvterm-dev libsdl2-dev libpng-dev nlohmann-json3-dev unifont xfonts-shinonome xvfb xdotool clang libclang-rt-14-dev clang-format"

missing=""
for package in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $package"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing missing packages:$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "Please run as root: apt-get update && apt-get install -y$missing" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq $missing
