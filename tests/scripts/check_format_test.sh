#!/usr/bin/env bash
# The format gate itself: in a small repository with the project's
# .clang-format it passes a change whose lines are formatted, fails one whose
# changed line is not, and leaves alone an old badly formatted line that the
# change did not touch.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
command -v git-clang-format >/dev/null || { echo "git-clang-format missing: skipped"; exit 0; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
git init -q -b main .
git config user.email t@example.org
git config user.name test
mkdir scripts model
cp "$top/.clang-format" .
cp "$top/scripts/check-format" scripts/
printf 'int  old_line( ){return 1;}\n\nint kept() {\n    return 2;\n}\n' >model/a.cpp
git add -A && git commit -qm base
git checkout -q -b work
fails=0
expect() { # expect <exit code> <what>
  local got=0
  scripts/check-format >"$tmp/out" 2>&1 || got=$?
  if [ "$got" -ne "$1" ]; then echo "FAIL: $2: exit $got, wanted $1"; cat "$tmp/out"; fails=$((fails + 1)); else echo "ok: $2"; fi
}
printf 'int  old_line( ){return 1;}\n\nint kept() {\n    return 3;\n}\n' >model/a.cpp
git commit -qam formatted
expect 0 "a formatted change passes beside an old unformatted line"
printf 'int  old_line( ){return 1;}\n\nint kept() {\n    return 3;\n}\nint  added( ){return 4;}\n' >model/a.cpp
git commit -qam unformatted
expect 1 "an unformatted changed line fails"
[ "$fails" -eq 0 ] || exit 1
