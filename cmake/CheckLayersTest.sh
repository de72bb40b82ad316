#!/usr/bin/env bash
# The room check passes on the tree, from the source root given as "." too;
# it fails on a root without sources, on a copy of the tree into which an
# undeclared include was planted (the object model including the player;
# the graphics device including a camera header).
set -euo pipefail
cmake=$1
root=$2
work=$3
rm -rf "$work"
mkdir -p "$work/empty"
cp -r "$root/cmake" "$work/empty/"
"$cmake" -DROOT="$root" -P "$root/cmake/CheckLayers.cmake" >/dev/null 2>&1
(cd "$root" && "$cmake" -DROOT=. -P cmake/CheckLayers.cmake 2>&1) | grep -q "^Rooms: [1-9]"

if output=$(cd "$work/empty" && "$cmake" -DROOT=. -P cmake/CheckLayers.cmake 2>&1) || ! grep -qF "no source file found" <<<"$output"; then
  echo "the check did not refuse a root without sources:"
  echo "$output"
  exit 1
fi

# expect_refused COPY EXPECTED: the check fails on COPY and names EXPECTED.
expect_refused() {
  local copy=$1 expected=$2 output
  if output=$("$cmake" -DROOT="$copy" -P "$copy/cmake/CheckLayers.cmake" 2>&1); then
    echo "the check passed on $copy, which should fail with: $expected"
    exit 1
  fi
  if ! grep -qF "$expected" <<<"$output"; then
    echo "the check failed on $copy without saying: $expected"
    echo "$output"
    exit 1
  fi
  echo "refused: $expected"
}

for plant in undeclared tangle; do
  mkdir -p "$work/$plant"
  cp -r "$root/Runtime" "$root/External" "$root/PlatformDependent" "$root/cmake" "$work/$plant/"
done
sed -i '1a #include "Runtime/Misc/Player.h"' "$work/undeclared/Runtime/BaseClasses/GameObject.cpp"
expect_refused "$work/undeclared" 'Runtime/BaseClasses/GameObject.cpp (core) includes Runtime/Misc/Player.h (player): the room does not declare it'
sed -i '1a #include "Runtime/Camera/Camera.h"' "$work/tangle/Runtime/GfxDevice/VBO.cpp"
expect_refused "$work/tangle" 'Runtime/GfxDevice/VBO.cpp (device) includes Runtime/Camera/Camera.h (rendering): the room does not declare it'
