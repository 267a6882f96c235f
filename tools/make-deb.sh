#!/bin/sh
# Builds the Debian package the Debian way (debian/, dpkg-buildpackage,
# debhelper) from a copy of the sources in OUT, so that nothing is written
# beside the source tree; the .deb, named savings_VERSION_ARCH.deb, lands in
# OUT. The version is debian/changelog's, which the configure step checks
# against project()'s. Usage: make-deb.sh OUT [WERROR]
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$1"
werror="${2:-OFF}"
version="$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)"
source="$out/savings-$version"

rm -rf "$out"
mkdir -p "$source"
out="$(cd "$out" && pwd)"
source="$out/savings-$version"
# The sources as they are in the work tree, without build folders and
# installed npm packages.
(cd "$root" && tar --exclude-vcs --exclude='./build*' --exclude='./frontends/web/node_modules' \
  --exclude='./debian/savings' --exclude='./debian/.debhelper' -cf - .) | tar -C "$source" -xf -
(cd "$source" && SAVINGS_WERROR="$werror" dpkg-buildpackage -b -us -uc >"$out/build.log" 2>&1) || {
  tail -n 40 "$out/build.log" >&2
  echo "make-deb.sh: dpkg-buildpackage failed; the whole log is $out/build.log" >&2
  exit 1
}
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
deb="$out/savings_${version}_${arch}.deb"
[ -f "$deb" ] || { echo "make-deb.sh: no $deb was built" >&2; exit 1; }
echo "$deb"
