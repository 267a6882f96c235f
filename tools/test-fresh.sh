#!/bin/sh
# The README's quick start on a fresh machine: a minimal Debian 12 root made
# with mmdebstrap (--variant=minbase, with git and make and nothing else),
# the checkout's HEAD cloned into it, and there, as root:
#   make run     typed to the main menu and ended (the terminal program alone)
#   savings plan answers in Japanese under a ja_* locale after it
#   make test    every test, with CI as the run around it has it
#   make run     once more, after make test
#   make install DESTDIR=... straight after a second clone
# Each runs in a private mount namespace (unshare -m) with /proc, /dev and
# /sys mounted, the machine's apt configuration as an overlay on the root's
# /etc/apt (apt and the packages write there), and copies of the
# certificate bundles that the environment (NODE_EXTRA_CA_CERTS,
# SSL_CERT_FILE) and npm's cafile name, so that apt and npm reach what the
# machine reaches. A failed step is named, with the last lines of its log.
# The root shares the machine's network namespace, where the names of X
# displays' sockets live, but not its /tmp, which holds their locks: no
# test that opens a display may run on the machine beside this one.
#
# The .deb files that apt downloads there are kept between runs (in
# SAVINGS_FRESH_CACHE, by default ~/.cache/savings-fresh/debs): apt takes one
# from there only for a package it was asked to install, so the cache can
# hide no missing package. After each run it keeps only the files of the
# packages installed in the root; runs that share the cache take turns.
#
# Usage: test-fresh.sh WORK JOBS   as root; WORK is emptied and ends removed
#        test-fresh.sh --menu JOBS  (in the root) make run, typed to the menu
set -u

# The main menu's prompt, which the program draws once the menu is up.
MENU_PROMPT='処理番号を選択して下さい'

# make run in a pseudo-terminal: the menu awaited, then key 0, which ends the
# program; the status is make's.
menu_run() {
  jobs="$1"
  tmp="$(mktemp -d)"
  mkfifo "$tmp/keys"
  LANG=C.UTF-8 TERM=xterm script -qfec "make run JOBS=$jobs" "$tmp/typescript" \
    <"$tmp/keys" >/dev/null 2>&1 &
  pid=$!
  exec 3>"$tmp/keys"
  # make run builds the program first: up to ten minutes.
  polls=0
  until grep -q "$MENU_PROMPT" "$tmp/typescript" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$polls" -ge 3000 ]; then
      echo "the main menu did not appear; the terminal showed:"
      sed 's/\x1b\[[0-9;?]*[A-Za-z]/ /g' "$tmp/typescript" | tail -n 30
      kill "$pid" 2>/dev/null
      exit 1
    fi
    polls=$((polls + 1))
    sleep 0.2
  done
  printf 0 >&3
  wait "$pid"
  status=$?
  exec 3>&-
  echo "the main menu appeared; key 0 ended make run with status $status"
  exit "$status"
}

if [ "${1:-}" = "--menu" ]; then
  menu_run "${2:-4}"
fi

work="$1"
jobs="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source="$(cd "$here/.." && pwd)"
started=$(date +%s)

fail() {
  echo "test-fresh: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "runs as root only (mmdebstrap, unshare, chroot)"
for tool in mmdebstrap unshare chroot flock git; do
  command -v "$tool" >/dev/null 2>&1 || fail "needs $tool (tools/install-deps.sh fresh)"
done

mkdir -p "$work"
work="$(cd "$work" && pwd)"
root="$work/root"
logs="$work/logs"
certs="$work/certs"
cache="${SAVINGS_FRESH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/savings-fresh/debs}"
mkdir -p "$cache"
# One run at a time uses the cache: another's pruning would take files from
# under this one's apt.
exec 9>"$cache/.lock"
if ! flock -n 9; then
  echo "test-fresh: waiting for another run that uses $cache"
  flock 9
fi
# What an earlier run left; its mounts went with its namespaces.
rm -rf --one-file-system "$root" "$logs" "$certs" "$work/apt-upper" "$work/apt-work"
mkdir -p "$logs" "$certs" "$work/apt-upper/apt.conf.d" "$work/apt-work"

# The root's packages, kept in the cache; everything else goes from it.
prune_cache() {
  [ -f "$root/var/lib/dpkg/status" ] || return 0
  dpkg-query --admindir="$root/var/lib/dpkg" -W -f '${Package}_${Version}_${Architecture}.deb\n' |
    sed 's/:/%3a/g' | sort >"$work/wanted-debs"
  find "$cache" -maxdepth 1 -name '*.deb' -printf '%f\n' | sort | comm -23 - "$work/wanted-debs" |
    (cd "$cache" && xargs -r rm -f)
}
finish() {
  prune_cache
  [ -n "${SAVINGS_FRESH_KEEP:-}" ] || rm -rf --one-file-system "$root"
}
trap finish EXIT

# The certificate bundles the environment names, each copied beside the
# root and seen in it under /run/host-certs; CERT_ENV holds the variables
# that name them there.
CERT_ENV=""
apt_ca=""
npm_cafile=""
command -v npm >/dev/null 2>&1 && npm_cafile="$(npm config get cafile 2>/dev/null)"
case "$npm_cafile" in null | undefined) npm_cafile="" ;; esac
count=0
for pair in "NODE_EXTRA_CA_CERTS=${NODE_EXTRA_CA_CERTS:-}" "SSL_CERT_FILE=${SSL_CERT_FILE:-}" \
            "npm_config_cafile=$npm_cafile"; do
  name="${pair%%=*}"
  file="${pair#*=}"
  [ -f "$file" ] || continue
  count=$((count + 1))
  cp "$file" "$certs/$count.crt"
  CERT_ENV="$CERT_ENV $name=/run/host-certs/$count.crt"
  apt_ca="/run/host-certs/$count.crt"
done
# The proxies, where the machine has them.
PROXY_ENV=""
for name in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
  eval "value=\${$name:-}"
  # shellcheck disable=SC2154
  [ -n "$value" ] && PROXY_ENV="$PROXY_ENV $name=$value"
done

# Added on the overlay's upper layer: downloads go to the cache, and https
# archives are checked with the machine's bundle.
{
  echo 'Dir::Cache::Archives "/var/cache/savings-fresh-debs/";'
  [ -n "$apt_ca" ] && echo "Acquire::https::CAInfo \"$apt_ca\";"
} >"$work/apt-upper/apt.conf.d/zz-savings-fresh"

# step NAME COMMAND...: the command's output goes to a log of its own.
number=0
step() {
  name="$1"
  shift
  number=$((number + 1))
  log="$logs/$number.log"
  begun=$(date +%s)
  echo "test-fresh: $name ..."
  "$@" >"$log" 2>&1
  status=$?
  if [ "$status" -eq 0 ]; then
    echo "test-fresh: $name: ok ($(($(date +%s) - begun)) s)"
    return 0
  fi
  echo "test-fresh: step failed ($status): $name; the last lines of $log:" >&2
  tail -n 40 "$log" | sed 's/^/  /' >&2
  exit 1
}

# inside COMMAND...: runs in the root as root, in a mount namespace of its
# own, with a clean environment.
inside() {
  unshare -m --propagation private sh -eu -c '
    root="$1" work="$2" cache="$3"
    shift 3
    # A mount point, as the / of a machine is: unshare in the root needs it.
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount --rbind /sys "$root/sys"
    mount -t overlay overlay \
      -o "lowerdir=/etc/apt,upperdir=$work/apt-upper,workdir=$work/apt-work" "$root/etc/apt"
    mkdir -p "$root/run/host-certs" "$root/var/cache/savings-fresh-debs/partial"
    mount --bind "$work/certs" "$root/run/host-certs"
    mount --bind "$cache" "$root/var/cache/savings-fresh-debs"
    exec chroot "$root" "$@"
  ' sh "$root" "$work" "$cache" \
    env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    ${CI+CI="$CI"} $CERT_ENV $PROXY_ENV "$@"
}

aptopts=""
for file in /etc/apt/apt.conf.d/*; do
  [ -f "$file" ] && aptopts="$aptopts --aptopt=$file"
done
sources=""
[ -s /etc/apt/sources.list ] && grep -q '^deb' /etc/apt/sources.list && sources=/etc/apt/sources.list
for file in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && sources="$sources $file"
done
[ -n "$sources" ] || fail "this machine's apt has no sources to build the root from"

# shellcheck disable=SC2086
step "a minimal Debian 12 root (mmdebstrap --variant=minbase, with git and make)" \
  mmdebstrap --variant=minbase --include=git,make $aptopts bookworm "$root" $sources
step "the checkout cloned into the root" git clone --quiet "$source" "$root/root/savings"
step "make run, typed to the main menu and ended" \
  inside sh -c "cd /root/savings && sh tools/test-fresh.sh --menu $jobs"
step "savings plan answers in Japanese under ja_JP.UTF-8 after make run" \
  inside sh -c 'cd /root/savings && LANG=ja_JP.UTF-8 build/savings plan final --principal 1000 --rate 10 --years -3 2>&1 |
                grep "年数は負にできません"'
step "make test" inside sh -c "cd /root/savings && make test JOBS=$jobs"
step "make run again, after make test" \
  inside sh -c "cd /root/savings && sh tools/test-fresh.sh --menu $jobs"
step "a second clone" git clone --quiet "$source" "$root/root/savings-install"
step "make install DESTDIR=... straight after that clone" \
  inside sh -c "cd /root/savings-install && make install DESTDIR=/root/staged JOBS=$jobs &&
                test -f /root/staged/usr/local/share/locale/ja/LC_MESSAGES/savings.mo &&
                test -x /root/staged/usr/local/bin/savings"
echo "test-fresh: every step passed in $(($(date +%s) - started)) s"
