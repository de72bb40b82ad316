#!/usr/bin/env bash
# The include-layer check passes on the tree and fails on a copy of it into
# which one upward include was planted: the object model including the
# player.
set -euo pipefail
cmake=$1
root=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
"$cmake" -DROOT="$root" -P "$root/cmake/CheckLayers.cmake" >/dev/null

cp -r "$root/Runtime" "$root/cmake" "$work/"
planted="$work/Runtime/BaseClasses/GameObject.cpp"
sed -i '1a #include "Runtime/Misc/Player.h"' "$planted"
if output=$("$cmake" -DROOT="$work" -P "$work/cmake/CheckLayers.cmake" 2>&1); then
  echo "the check passed although $planted includes the player"
  exit 1
fi
expected='Runtime/BaseClasses/GameObject.cpp (core) includes Runtime/Misc/Player.h (runtime)'
if ! grep -qF "$expected" <<<"$output"; then
  echo "the check failed without naming the planted include:"
  echo "$output"
  exit 1
fi
echo "the planted include was refused: $expected"
