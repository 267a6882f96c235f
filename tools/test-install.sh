#!/bin/sh
# Checks an installed tree and runs the programs from it, without touching
# the machine's own system:
#   test-install.sh install BUILD       `make install` into a temporary DESTDIR
#                                       (PREFIX /usr/local), then `make uninstall`
#   test-install.sh package BUILD DEB   the Debian package: lintian, then
#                                       unpacked with dpkg-deb -x (prefix /usr)
# The files must be those of tools/installed-files.txt (in the package the
# man pages gzipped, and debian/copyright and the changelog for LICENSE);
# the man pages render without warnings, the desktop entry and the
# metainfo validate, and build/tools/installed_programs_test runs the
# programs. Ends with a line "N passed, N failed".
set -u
here="$(cd "$(dirname "$0")" && pwd)"
mode="$1"
build="$(cd "$2" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0

check() {
  name="$1"
  shift
  if "$@" >"$tmp/out" 2>&1; then
    passed=$((passed + 1))
    echo "ok: $name"
  else
    failed=$((failed + 1))
    echo "FAILED: $name"
    sed 's/^/  /' "$tmp/out"
  fi
}

# Succeeds when the command succeeds and prints nothing.
silent() {
  output="$("$@" 2>&1)" || { printf '%s\n' "$output"; return 1; }
  [ -z "$output" ] || { printf '%s\n' "$output"; return 1; }
}

same_files() {
  (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$tmp/found"
  sort "$2" >"$tmp/wanted"
  diff -u "$tmp/wanted" "$tmp/found"
}

lint_man() {
  for page in "$1"/share/man/man1/*; do
    # mandoc checks the section against the file name's suffix: keep it.
    plain="$tmp/$(basename "$page" .gz)"
    case "$page" in *.gz) zcat "$page" >"$plain" ;; *) cp "$page" "$plain" ;; esac
    silent groff -man -ww -z "$plain" || return 1
    silent mandoc -T lint "$plain" || return 1
  done
}

# The root CMakeLists with a changelog one version ahead must not configure.
version_guard() {
  copy="$tmp/guard"
  mkdir -p "$copy/debian"
  cp -r "$here/../CMakeLists.txt" "$here/../cmake" "$copy/"
  sed '1s/^savings (\([^)]*\))/savings (\1.1)/' "$here/../debian/changelog" >"$copy/debian/changelog"
  if cmake -S "$copy" -B "$copy/build" -DSAVINGS_TESTS=OFF -DSAVINGS_BENCH=OFF >"$copy/log" 2>&1; then
    echo "configured although debian/changelog names another version"
    return 1
  fi
  grep -q "debian/changelog names version" "$copy/log" || { cat "$copy/log"; return 1; }
}

programs() {
  SAVINGS_PREFIX="$1" "$build/tools/installed_programs_test"
}

tree_checks() {
  prefix="$1"
  check "man pages render without warnings (groff -ww, mandoc -T lint)" lint_man "$prefix"
  check "desktop entry (desktop-file-validate)" silent desktop-file-validate \
    "$prefix/share/applications/org.savings.Calculator.desktop"
  check "metainfo (appstreamcli validate --no-net)" appstreamcli validate --no-net \
    "$prefix/share/metainfo/org.savings.Calculator.metainfo.xml"
  check "programs run from $prefix" programs "$prefix"
}

case "$mode" in
  install)
    root="$tmp/root"
    check "make install into DESTDIR" env DESTDIR="$root" cmake --install "$build" --prefix /usr/local
    check "installed files" same_files "$root/usr/local" "$here/installed-files.txt"
    check "nothing outside the prefix" test "$(ls "$root")" = usr -a "$(ls "$root/usr")" = local
    tree_checks "$root/usr/local"
    check "make uninstall from DESTDIR" env DESTDIR="$root" cmake --build "$build" --target uninstall
    check "uninstall left no file" test -z "$(find "$root" -type f)"
    ;;
  package)
    deb="$3"
    root="$tmp/root"
    sed -e 's|^\(share/man/.*\)$|\1.gz|' -e 's|^share/doc/savings/LICENSE$|share/doc/savings/copyright|' \
      "$here/installed-files.txt" >"$tmp/package-files"
    echo "share/doc/savings/changelog.gz" >>"$tmp/package-files"
    check "lintian reports no error" lintian --fail-on error "$deb"
    lintian "$deb" 2>/dev/null | sed 's/^/  lintian: /'
    check "dpkg-deb -x" dpkg-deb -x "$deb" "$root"
    check "package files" same_files "$root/usr" "$tmp/package-files"
    check "dependencies computed from the linked libraries" \
      sh -c "dpkg-deb -f '$deb' Depends | grep -q 'libsdl2-2.0-0' && dpkg-deb -f '$deb' Depends | grep -q libpng16"
    check "package version is the programs' project() version" \
      grep -q "project(savings VERSION $(dpkg-deb -f "$deb" Version) " "$here/../CMakeLists.txt"
    check "a changelog of another version stops the configure" version_guard
    tree_checks "$root/usr"
    ;;
  *)
    echo "usage: test-install.sh install BUILD | package BUILD DEB" >&2
    exit 2
    ;;
esac
echo "$mode: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
