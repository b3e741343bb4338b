#!/usr/bin/env bash
# The layer rule reads an include however it is written: a folder path in quotes or angle
# brackets, or a path relative to the including file. A small tree breaks it in each form once.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/engine" "$tree/scenes"
touch "$tree/scenes/kit.h" "$tree/engine/math.h"
printf '#include "engine/math.h"\n#include "math.h"\n#include <vector>\n' >"$tree/scenes/ok.cpp"
if ! out="$(cmake -DSRC="$tree" -P "$root/tests/layers.cmake" 2>&1)"; then
  echo "a tree that keeps the rule fails it:"; echo "$out"; exit 1
fi
printf '#include "scenes/kit.h"\n' >"$tree/engine/quoted.h"
printf '#include <scenes/kit.h>\n' >"$tree/engine/angled.h"
printf '#include "../scenes/kit.h"\n' >"$tree/engine/relative.cpp"
if out="$(cmake -DSRC="$tree" -P "$root/tests/layers.cmake" 2>&1)"; then
  echo "includes that climb the layers pass"; exit 1
fi
fail=0
for f in quoted.h angled.h relative.cpp; do
  if ! grep -q "engine/$f: .*(engine does not sit on scenes)" <<<"$out"; then
    echo "not reported: engine/$f"; fail=1
  fi
done
[ $fail = 0 ] || echo "$out"
exit $fail
