#!/bin/sh
# Installs the Debian packages that the named jobs need, where missing: with
# apt-get as root, through sudo otherwise; else says what to run. Before it
# installs, one line names the packages and why; a package that the
# machine's archives do not have is named and stops the job.
#
# Usage: tools/install-deps.sh JOB...
#   run        the terminal program (its replay draws pictures: the glyphs and PNG;
#              the planner's wide arithmetic takes Boost's headers)
#   window     the window program, its pictures and icons
#   test       the tests (native, window on Xvfb, terminal on a pty; Boost for
#              the planner's reference numbers, locales for the locale tests, qemu-user
#              for the planner on a processor without a fused multiply-add) and the
#              benchmarks (ncurses beside the terminal program)
#   install    the checks of an installed tree (man pages, desktop entry, metainfo)
#   package    the Debian package and its check
#   fuzz       the fuzz targets (clang with libFuzzer; emscripten, node and xmllint
#              for the share address through the planner's module)
#   format     the formatting check
#   fresh      the quick start's test on a fresh machine (mmdebstrap; git clones)
#   web        the web page (emscripten)
#   browser    the browser test (emscripten, chromium; Debian's npm only where
#              there is no npm: nodejs may bring its own, which it conflicts with)
set -eu

packages_of() {
  case "$1" in
    run) echo "cmake make g++ gettext nlohmann-json3-dev libboost-dev libpng-dev zlib1g-dev unifont xfonts-shinonome" ;;
    window) echo "pkg-config libsdl2-dev" ;;
    test) echo "libgtest-dev libbenchmark-dev libboost-dev libvterm-dev libncurses-dev xvfb xdotool nodejs python3-mpmath python3-jsonschema libxml2-utils libxml2-dev locales python3-pandas libreoffice-calc-nogui qemu-user" ;;
    install) echo "groff mandoc desktop-file-utils appstream xvfb" ;;
    package) echo "build-essential debhelper dpkg-dev lintian" ;;
    fuzz) echo "clang libclang-rt-14-dev libxml2-dev libboost-dev emscripten nodejs libxml2-utils" ;;
    format) echo "clang-format" ;;
    fresh) echo "mmdebstrap git" ;;
    web) echo "emscripten libboost-dev" ;;
    browser)
      echo "emscripten libboost-dev chromium chromium-driver"
      command -v npm >/dev/null 2>&1 || echo "npm"
      ;;
    *) echo "install-deps.sh: unknown job $1" >&2; exit 2 ;;
  esac
}

purpose_of() {
  case "$1" in
    run) echo "the terminal program" ;;
    window) echo "the window program" ;;
    test) echo "the tests" ;;
    install) echo "checking an installed tree" ;;
    package) echo "the Debian package" ;;
    fuzz) echo "the fuzz targets (and emscripten for the planner's module)" ;;
    format) echo "the formatting check" ;;
    fresh) echo "the test on a fresh machine" ;;
    web) echo "the web page (emscripten with its compilers, some hundreds of MB)" ;;
    browser) echo "the browser test (emscripten and chromium, about 1.1 GB)" ;;
  esac
}

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=""
purposes=""
for job in "$@"; do
  packages="$(packages_of "$job")"
  job_missing=""
  for package in $packages; do
    case " $missing " in *" $package "*) continue ;; esac
    installed "$package" || job_missing="$job_missing $package"
  done
  if [ -n "$job_missing" ]; then
    missing="$missing$job_missing"
    purposes="${purposes:+$purposes, }$(purpose_of "$job")"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "Missing Debian packages for $purposes; as root run: apt-get update && apt-get install -y$missing" >&2
  exit 1
fi
echo "Installing Debian packages for $purposes:$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
unavailable=""
for package in $missing; do
  apt-cache show --no-all-versions "$package" >/dev/null 2>&1 || unavailable="$unavailable $package"
done
if [ -n "$unavailable" ]; then
  echo "Cannot install$unavailable: not in this machine's package archives" >&2
  exit 1
fi
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
