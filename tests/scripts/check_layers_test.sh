#!/usr/bin/env bash
# The layer check itself: on a small tree with the repository's map it passes
# a downward include and a shared service, and fails on an upward include, on
# any include of platform/ beyond platform/, and on a known crossing's twin in
# another file; a mended known crossing is told, not failed.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
check="$top/scripts/check-layers"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
tree() {
  rm -rf "$tmp/t"
  mkdir -p "$tmp/t/docs" "$tmp/t/scripts" "$tmp/t/model" "$tmp/t/platform" "$tmp/t/shell" "$tmp/t/views"
  cp "$top/docs/design.md" "$tmp/t/docs/"
  : >"$tmp/t/scripts/layers-known"
  printf '#include "model/objects.h"\n#include "platform/window.h"\n' >"$tmp/t/shell/ok.cpp"
  printf '#include "shell/settings.h"\n#include "shell/messages.h"\n#include <cstdio>\n' >"$tmp/t/model/ok.cpp"
}
expect() { # expect <exit code> <what>
  local got=0 out
  # Read through a pipe, not into the file: the check's stderr passes through a
  # process it does not wait for, and only the pipe's end of file says that it
  # too has written everything.
  out=$("$check" "$tmp/t" 2>&1) || got=$?
  printf '%s\n' "$out" >"$tmp/out"
  if [ "$got" -ne "$1" ]; then
    echo "FAIL: $2: exit $got, wanted $1"; cat "$tmp/out"; fails=$((fails + 1))
  else
    echo "ok: $2"
  fi
}
tree
expect 0 "downward includes and shared services pass"
printf '#include "views/draw.h"\n' >"$tmp/t/model/up.cpp"
expect 1 "model/ including views/ fails"
grep -q 'model/up.cpp:1: model/ may not include views/draw.h' "$tmp/out" || { echo "FAIL: the crossing is not named"; fails=$((fails + 1)); }
echo 'model/up.cpp -> views/draw.h' >"$tmp/t/scripts/layers-known"
expect 0 "a known crossing passes"
cp "$tmp/t/model/up.cpp" "$tmp/t/model/up2.cpp"
expect 1 "the same crossing in another file fails"
rm "$tmp/t/model/up.cpp" "$tmp/t/model/up2.cpp"
expect 0 "a mended known crossing passes"
grep -q 'known crossing gone.*model/up.cpp -> views/draw.h' "$tmp/out" || { echo "FAIL: the mended crossing is not told"; fails=$((fails + 1)); }
tree
printf '#include "shell/mainwin.h"\n' >"$tmp/t/model/up.cpp"
expect 1 "a shell header outside the shared services fails"
tree
printf '#include "shell/settings.h"\n' >"$tmp/t/platform/up.cpp"
expect 1 "platform/ including a shared service fails"
tree
rm "$tmp/t/docs/design.md"
expect 2 "a missing map is an error"
[ "$fails" -eq 0 ] || { echo "$fails failure(s)"; exit 1; }
