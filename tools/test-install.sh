#!/bin/sh
# Checks an installed tree and runs the programs from it, without touching
# the machine's own system:
#   test-install.sh install BUILD [WORK]  an install as `make install` does it
#                                       (stripped) into a DESTDIR under WORK (a
#                                       temporary folder if not given), then the
#                                       uninstall: refused with another DESTDIR
#                                       and with none, then done, leaving nothing
#   test-install.sh package BUILD DEB   the Debian package: lintian, then
#                                       unpacked with dpkg-deb -x (prefix /usr)
# The files must be those of tools/installed-files.txt (in the package the
# man pages gzipped, and debian/copyright and the changelog for LICENSE);
# the man pages render without warnings, the desktop entry and the
# metainfo validate, and build/tools/installed_programs_test runs the
# programs. Ends with a line "N passed, N failed". A tool the checks need
# that is missing ends it at once with exit 77 (a skip), or under CI (CI
# set) with exit 1.
#
# The install is CMake's component install, which keeps its own manifest
# and install record: a real `make install` from BUILD stays uninstallable.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
mode="$1"
build="$(cd "$2" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0

for tool in groff mandoc desktop-file-validate appstreamcli readelf Xvfb; do
  command -v "$tool" >/dev/null 2>&1 && continue
  if [ -n "${CI:-}" ]; then
    echo "FAILED: the installed-tree checks need $tool, and CI is set"
    exit 1
  fi
  echo "SKIPPED: the installed-tree checks need $tool (tools/install-deps.sh install)"
  exit 77
done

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

# The files under $1 are those listed in the file $2, and any further
# arguments.
same_files() {
  (cd "$1" && find . \( -type f -o -type l \) | sed 's|^\./||' | sort) >"$tmp/found"
  list="$2"
  shift 2
  { cat "$list"; [ $# -eq 0 ] || printf '%s\n' "$@"; } | sort >"$tmp/wanted"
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

# No man page shows a merge-conflict marker once rendered, where the
# filling has joined the marker's line to the text around it.
man_without_markers() {
  for page in "$1"/share/man/man1/*; do
    case "$page" in *.gz) zcat "$page" ;; *) cat "$page" ;; esac >"$tmp/page"
    groff -man -Tutf8 -P-cbou "$tmp/page" 2>/dev/null >"$tmp/rendered" || return 1
    if grep -n -E '(<{7}|>{7}) |={7}' "$tmp/rendered"; then
      echo "$page shows the merge-conflict markers above"
      return 1
    fi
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

# Succeeds when the command fails and its output says $1.
refused() {
  expected="$1"
  shift
  if output="$("$@" 2>&1)"; then
    printf '%s\n' "$output"
    echo "succeeded; expected a refusal"
    return 1
  fi
  printf '%s\n' "$output" | tr '\n' ' ' | tr -s ' ' | grep -qF "$expected" || {
    printf '%s\n' "$output"
    echo "the refusal does not say: $expected"
    return 1
  }
}

# Every program in the folder has neither debug sections nor a symbol table.
stripped() {
  for program in "$1"/*; do
    sections="$(readelf -S -W "$program")" || return 1
    if printf '%s\n' "$sections" | grep -E '\.(debug_[a-z]+|symtab)( |$)'; then
      echo "$program keeps the sections above"
      return 1
    fi
  done
}

# As `make install` and `make uninstall` do it, under the DESTDIR given.
install_under() {
  env DESTDIR="$1" cmake --install "$build" --prefix "$prefix" --component Unspecified --strip
}
uninstall_under() {
  env DESTDIR="$1" cmake -DCOMPONENT=Unspecified -P "$build/uninstall.cmake"
}

programs() {
  SAVINGS_PREFIX="$1" "$build/tools/installed_programs_test"
}

tree_checks() {
  tree="$1"
  check "man pages render without warnings (groff -ww, mandoc -T lint)" lint_man "$tree"
  check "man pages show no merge-conflict marker" man_without_markers "$tree"
  check "desktop entry (desktop-file-validate)" silent desktop-file-validate \
    "$tree/share/applications/org.savings.Calculator.desktop"
  check "metainfo (appstreamcli validate --no-net)" appstreamcli validate --no-net \
    "$tree/share/metainfo/org.savings.Calculator.metainfo.xml"
  check "programs run from $tree" programs "$tree"
}

case "$mode" in
  install)
    work="${3:-$tmp}"
    mkdir -p "$work"
    work="$(cd "$work" && pwd)"
    root="$work/root"
    other="$work/other"
    # A prefix that exists nowhere but under the DESTDIR: were a refusal
    # below to fail, the uninstall would find nothing of the machine's own.
    prefix="$work/prefix"
    rm -rf "$root" "$other" "$prefix"
    # Folders there before the install, one with a file, one empty: they stay.
    mkdir -p "$root$prefix/share/doc" "$root$prefix/share/man/man1"
    echo "mine" >"$root$prefix/share/doc/mine"
    (cd "$root" && find . | sort) >"$tmp/before"
    check "install into DESTDIR, stripped" install_under "$root"
    check "installed files" same_files "$root$prefix" "$here/installed-files.txt" "share/doc/mine"
    check "nothing outside the prefix" \
      test -z "$(cd "$root" && find . -type f | grep -v "^\.$prefix/")"
    check "programs without debug information or symbols" stripped "$root$prefix/bin"
    tree_checks "$root$prefix"
    mkdir -p "$other$prefix/bin"
    echo "not ours" >"$other$prefix/bin/savings"
    check "uninstall refused under another DESTDIR" refused "went under DESTDIR=$root;" \
      uninstall_under "$other"
    check "the other DESTDIR's file kept" grep -q "not ours" "$other$prefix/bin/savings"
    check "uninstall refused without a DESTDIR" refused "went under DESTDIR=$root;" \
      env -u DESTDIR cmake -DCOMPONENT=Unspecified -P "$build/uninstall.cmake"
    check "the refusals removed nothing" same_files "$root$prefix" "$here/installed-files.txt" \
      "share/doc/mine"
    check "a second install into the same DESTDIR" install_under "$root"
    # A folder the install created, holding a file of someone else's: it stays.
    echo "theirs" >"$root$prefix/share/applications/theirs.desktop"
    check "uninstall from the DESTDIR, named with a trailing slash" uninstall_under "$root/"
    printf '%s\n' ".$prefix/share/applications" ".$prefix/share/applications/theirs.desktop" |
      cat "$tmp/before" - | sort >"$tmp/expected"
    check "uninstall removed the folders the installs created, where empty" \
      sh -c "cd '$root' && find . | sort | diff -u '$tmp/expected' -"
    check "the install's record went with it" refused "Nothing to uninstall" \
      uninstall_under "$root"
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
