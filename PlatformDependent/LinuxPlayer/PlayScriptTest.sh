#!/usr/bin/env bash
# Runs the ./play script with its set-up, build and player stubbed out and
# checks the arguments the player gets: a frame count, screenshots and the
# sound into the build folder headless (and where they are, said
# afterwards), none of them with --window (the window runs until it is
# closed); a seed always.
#   PlayScriptTest.sh SOURCE_ROOT WORKDIR
set -uo pipefail

root=$1
work=$2
rm -rf "$work"
mkdir -p "$work/Tools" "$work/bin" "$work/build/PlatformDependent/LinuxPlayer"
cp "$root/play" "$work/play"
printf '#!/bin/sh\nexit 0\n' >"$work/Tools/install-deps"
printf '#!/bin/sh\nexit 0\n' >"$work/bin/cmake"
printf '#!/bin/sh\necho "player:" "$@"\n' >"$work/build/PlatformDependent/LinuxPlayer/vorlan-player"
chmod +x "$work/Tools/install-deps" "$work/bin/cmake" "$work/build/PlatformDependent/LinuxPlayer/vorlan-player"

failed=0
check() {
	local expected=$1
	shift
	local got
	got=$(PATH="$work/bin:$PATH" "$work/play" "$@" 2>&1)
	if [ "$got" != "$expected" ]; then
		echo "FAIL: ./play $*: '$got', expected '$expected'"
		failed=1
	fi
}
said="./play: every 60th frame is in build/Screenshots/ as a PNG picture (frame-000060.png, ...), the sound in build/play.wav"
run="--fixed-dt 0.016666666666666666 --random-seed 78 --touch-script Game/Runs/demo.touches --frames 4200 --screenshot-every 60 build/Screenshots --audio-out build/play.wav"
check "player: $run
$said"
check "player: $run --print-input
$said" --print-input
check "player: --random-seed 78 --window" --window
check "player: --random-seed 78 --data D --window --print-input" --data D --window --print-input
rm -rf "$work"
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
