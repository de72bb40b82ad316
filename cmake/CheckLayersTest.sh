#!/usr/bin/env bash
# The room check passes on the tree, from the source root given as "." too,
# and fails on a root without sources. On a copy of the tree it must name
# every one of these faults, planted all at once (the check reports each
# fault it finds):
# - an include of a room the including room does not declare (the object
#   model including the player; the graphics device including a camera);
# - the same through angle brackets, which the compiler resolves from the
#   source root as well;
# - an undeclared include in a grammar (.y), a scanner (.l), an inline part
#   (.inl) and a table included as code (.def);
# - a source file under Runtime/ or External/ that lies in no room;
# - an include of the game's (Game/) from the engine's tests or their
#   content, which build without it;
# and, on the tree with a changed room table, a room that declares a room
# listed below it or one that does not exist, and a library that holds more
# than a quarter of the engine (the scripts' room in the rendering library).
# A room that declares a room it never includes passes with a warning.
set -euo pipefail
cmake=$1
root=$2
work=$3
rm -rf "$work"
mkdir -p "$work/empty" "$work/tree"
cp -r "$root/cmake" "$work/empty/"
"$cmake" -DROOT="$root" -P "$root/cmake/CheckLayers.cmake" >/dev/null 2>&1
(cd "$root" && "$cmake" -DROOT=. -P cmake/CheckLayers.cmake 2>&1) | grep -q "^Rooms: [1-9]"

if output=$(cd "$work/empty" && "$cmake" -DROOT=. -P cmake/CheckLayers.cmake 2>&1) || ! grep -qF "no source file found" <<<"$output"; then
  echo "the check did not refuse a root without sources:"
  echo "$output"
  exit 1
fi

tree=$work/tree
cp -r "$root/Runtime" "$root/External" "$root/PlatformDependent" "$root/cmake" "$tree/"
check() { "$cmake" -DROOT="$tree" -P "$tree/cmake/CheckLayers.cmake" 2>&1; }

# plant FILE LINE: adds LINE as the second line of FILE in the copy (the
# file is made when it does not exist).
plant() {
  local file=$tree/$1
  if [ -e "$file" ]; then
    sed -i "1a $2" "$file"
  else
    mkdir -p "$(dirname "$file")"
    printf '#pragma once\n%s\n' "$2" >"$file"
  fi
}

# expect_refused EXPECTED...: the check fails on the copy and names each.
expect_refused() {
  local expected output
  if output=$(check); then
    echo "the check passed planted faults; it should fail with: $*"
    exit 1
  fi
  for expected in "$@"; do
    if ! grep -qF "$expected" <<<"$output"; then
      echo "the check failed without saying: $expected"
      echo "$output"
      exit 1
    fi
    echo "refused: $expected"
  done
}

undeclared=": the room does not declare it"
plant Runtime/BaseClasses/GameObject.cpp '#include "Runtime/Misc/Player.h"'
plant Runtime/GfxDevice/VBO.cpp '#include "Runtime/Camera/Camera.h"'
plant Runtime/GfxDevice/GpuProgram.cpp '#include <Runtime/Camera/Camera.h>'
plant External/duvaveviz/Library/ShaderParser.y '#include "Runtime/Misc/Player.h"'
plant External/duvaveviz/Library/ShaderLexer.l '#include "Runtime/Misc/Player.h"'
plant Runtime/GfxDevice/VBO.inl '#include "Runtime/Misc/Player.h"'
plant Runtime/BaseClasses/ClassTable.def '#include "Runtime/Misc/Player.h"'
plant Runtime/Nowhere/Lost.cpp '// in no room'
plant External/Nowhere/Lost.h '// in no room'
plant Game/Content/Content.h '// the game'
plant Tests/Content/FirstScene.cpp '#include "Game/Content/Content.h"'
plant Runtime/Camera/CameraTests.cpp '#include "Game/Content/Content.h"'
expect_refused \
  "Runtime/BaseClasses/GameObject.cpp (core) includes Runtime/Misc/Player.h (player)$undeclared" \
  "Runtime/GfxDevice/VBO.cpp (device) includes Runtime/Camera/Camera.h (rendering)$undeclared" \
  "Runtime/GfxDevice/GpuProgram.cpp (device) includes Runtime/Camera/Camera.h (rendering)$undeclared" \
  "External/duvaveviz/Library/ShaderParser.y (rendering) includes Runtime/Misc/Player.h (player)$undeclared" \
  "External/duvaveviz/Library/ShaderLexer.l (rendering) includes Runtime/Misc/Player.h (player)$undeclared" \
  "Runtime/GfxDevice/VBO.inl (device) includes Runtime/Misc/Player.h (player)$undeclared" \
  "Runtime/BaseClasses/ClassTable.def (core) includes Runtime/Misc/Player.h (player)$undeclared" \
  "Runtime/Nowhere/Lost.cpp lies in no room" \
  "External/Nowhere/Lost.h lies in no room" \
  "Tests/Content/FirstScene.cpp (tools) includes Game/Content/Content.h (game)$undeclared" \
  "Runtime/Camera/CameraTests.cpp (tools) includes Game/Content/Content.h (game)$undeclared"

# The room table: a fresh copy of the sources, a changed table.
rm -rf "$tree"
mkdir -p "$tree"
cp -r "$root/Runtime" "$root/External" "$root/PlatformDependent" "$root/cmake" "$tree/"
rooms=$tree/cmake/Rooms.cmake
cp "$rooms" "$rooms.original"
# declare ROOM NAME: the room's INCLUDES gain NAME.
declare_room() { sed -i "/^vorlan_room($1 /,/INCLUDES/ s/  INCLUDES \\(.*\\))\$/  INCLUDES \\1 $2)/" "$rooms"; }
declare_room core player
declare_room serialize rendring
sed -i "s/^vorlan_room(scripts LIBRARY VorlanScripts\$/vorlan_room(scripts LIBRARY VorlanRendering/" "$rooms"
expect_refused "room core declares player, which the table lists below it" "room serialize declares rendring, which is no room" \
  "library VorlanRendering holds" "lines, more than a quarter"

# An unused declaration warns and passes.
cp "$rooms.original" "$rooms"
declare_room input serialize
if ! output=$(check) || ! grep -qF "room input declares serialize but includes nothing of it" <<<"$output"; then
  echo "the check did not pass an unused declaration with a warning:"
  echo "$output"
  exit 1
fi
echo "warned: room input declares serialize but includes nothing of it"
