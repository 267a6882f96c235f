#!/bin/sh
# check-conflict-markers.sh on small git repositories, one file each: which
# lines it takes for a marker and which it leaves.
# Ends with "N passed, N failed".
set -u
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
passed=0
failed=0
lt='<<<<<<<'
gt='>>>>>>>'
eq='======='

# case NAME FILE TEXT TRACKED EXPECTED: EXPECTED is the status wanted (1 for
# a marker found, 0 for none).
case_of() {
  name="$1" file="$2" text="$3" tracked="$4" expected="$5"
  repo="$tmp/repo$((passed + failed))"
  mkdir -p "$repo" && git -C "$repo" init -q
  printf 'a line\n%s\nanother\n' "$text" >"$repo/$file"
  [ "$tracked" = yes ] && git -C "$repo" add "$file"
  "$here/check-conflict-markers.sh" "$repo" >"$tmp/out" 2>&1
  status=$?
  # A marker found is named by its file and line.
  [ "$expected" -eq 0 ] || grep -q "$file:2:" "$tmp/out" || status="$status, unnamed"
  [ "$status" = "$expected" ] && { passed=$((passed + 1)); echo "ok: $name"; return; }
  failed=$((failed + 1))
  echo "FAILED: $name (status $status, wanted $expected)"
  sed 's/^/  /' "$tmp/out"
}

case_of "ours, in a man page source" savings.1.in "$lt HEAD" yes 1
case_of "theirs, in C++" a.cpp "$gt main" yes 1
case_of "the divider, in a shell script" b.sh "$eq" yes 1
case_of "the divider, in a Markdown file (a heading's underline)" c.md "$eq" yes 0
case_of "the divider, in a catalogue" ja.po "$eq" yes 0
case_of "ours, in a Markdown file all the same" d.md "$lt HEAD" yes 1
case_of "eight of them, no marker" e.txt "$lt< x" yes 0
case_of "seven without the space, no marker" f.txt "${lt}x" yes 0
case_of "the divider with text after it, no marker" g.txt "$eq x" yes 0
case_of "a marker inside a line, no marker" h.txt "x $lt HEAD" yes 0
case_of "in an untracked file, not looked at" i.txt "$lt HEAD" no 0

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
