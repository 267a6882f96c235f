#!/bin/sh
# Fails, naming each file and line, when a tracked file of the git work
# tree DIR (the sources' by default) holds a merge-conflict marker: a line
# that begins with seven '<' or seven '>' and a space, or a line of seven
# '=' alone, which Markdown (a heading's underline) and gettext catalogues
# may hold as text. A folder that is no git work tree cannot be checked:
# exit 77 (a skip), or under CI (CI set) a failure.
# Usage: check-conflict-markers.sh [DIR]
set -u
dir="${1:-$(dirname "$0")/..}"
if ! git -C "$dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  if [ -n "${CI:-}" ]; then
    echo "FAILED: $dir is not a git work tree, so its tracked files cannot be checked, and CI is set"
    exit 1
  fi
  echo "SKIPPED: $dir is not a git work tree, so its tracked files cannot be checked"
  exit 77
fi
# Written as repetitions so that this file holds no marker itself.
found="$(
  git -C "$dir" grep -I -n -E '^(<{7}|>{7}) ' -- .
  git -C "$dir" grep -I -n -E '^={7}$' -- . ':(exclude)*.md' ':(exclude)*.po'
)"
if [ -n "$found" ]; then
  echo "Merge-conflict markers in tracked files:"
  printf '%s\n' "$found" | sed 's/^/  /'
  exit 1
fi
echo "No merge-conflict marker in the tracked files"
