#!/usr/bin/env bash
# Runs the ./play script with its set-up, build and player stubbed out and
# checks the arguments the player gets: a frame count, screenshots and the
# sound into the build folder headless, none of them with --window (the
# window runs until it is closed); a seed always. Where the outputs are is
# said only when the run wrote them; pictures of an earlier run go only once
# the run has written its own, and nothing else is removed. --help builds the
# player alone, prints its options and the script's, and writes nothing.
#   PlayScriptTest.sh SOURCE_ROOT WORKDIR
set -uo pipefail

root=$1
work=$2
rm -rf "$work"
mkdir -p "$work/Tools" "$work/bin" "$work/build/PlatformDependent/LinuxPlayer"
cp "$root/play" "$work/play"
printf '#!/bin/sh\nexit 0\n' >"$work/Tools/install-deps"
# cmake notes its builds.
printf '#!/bin/sh\ncase "$1" in --build) echo "$@" >>build/cmake-builds ;; esac\nexit 0\n' >"$work/bin/cmake"
# The player says what it got; with STUB_WRITES it writes the pictures named
# there and the sound (each put in place by a rename, as the player does),
# then exits with STUB_STATUS.
cat >"$work/build/PlatformDependent/LinuxPlayer/vorlan-player" <<'EOF'
#!/bin/sh
echo "player:" "$@"
for frame in ${STUB_WRITES:-}; do
	mkdir -p build/Screenshots
	echo "frame $frame" >build/Screenshots/new && mv build/Screenshots/new "build/Screenshots/frame-$frame.png"
	echo sound >build/new.wav && mv build/new.wav build/play.wav
	echo preferences >"$VORLAN_PREFERENCES_FILE"
done
exit "${STUB_STATUS:-0}"
EOF
chmod +x "$work/Tools/install-deps" "$work/bin/cmake" "$work/build/PlatformDependent/LinuxPlayer/vorlan-player"

failed=0
fail() {
	echo "FAIL: $*"
	failed=1
}
# check STATUS EXPECTED ARGS...: ./play ARGS prints EXPECTED and exits with
# STATUS.
check() {
	local expected_status=$1 expected=$2 got status
	shift 2
	got=$(cd "$work" && PATH="$work/bin:$PATH" ./play "$@" 2>&1)
	status=$?
	[ "$got" = "$expected" ] || fail "./play $*: '$got', expected '$expected'"
	[ "$status" -eq "$expected_status" ] || fail "./play $*: exit status $status, expected $expected_status"
}
# The pictures, the sound and the preferences, each with its contents.
outputs() {
	(cd "$work/build" && for file in Screenshots/* play.wav play.preferences; do
		[ -f "$file" ] && echo "$file: $(cat "$file")"
	done)
}
said="./play: every 60th frame is in build/Screenshots/ as a PNG picture (frame-000060.png, ...), the sound in build/play.wav"
run="--fixed-dt 0.016666666666666666 --random-seed 78 --touch-script Game/Runs/demo.touches --frames 4200 --screenshot-every 60 build/Screenshots --audio-out build/play.wav"

# A run that writes its outputs: said, and the preferences kept.
STUB_WRITES="000060 000120" check 0 "player: $run
$said"
expected_outputs="Screenshots/frame-000060.png: frame 000060
Screenshots/frame-000120.png: frame 000120
play.wav: sound
play.preferences: preferences"
[ "$(outputs)" = "$expected_outputs" ] || fail "after a run: $(outputs)"

# --help: the player's help and the script's options, the player alone built,
# nothing removed or written.
rm -f "$work/build/cmake-builds"
got=$(cd "$work" && PATH="$work/bin:$PATH" ./play --frames 5 --help 2>&1)
[ $? -eq 0 ] || fail "./play --help did not exit with 0"
[ "$(head -1 <<<"$got")" = "player: --help" ] || fail "./play --help: the player was not asked for its help: $(head -1 <<<"$got")"
grep -q -F "./play [OPTION...]" <<<"$got" || fail "./play --help: the script's options missing"
grep -q -F -- "--window" <<<"$got" || fail "./play --help: --window not told"
[ "$(cat "$work/build/cmake-builds")" = "--build --preset default --target vorlan-player" ] ||
	fail "./play --help built $(cat "$work/build/cmake-builds")"
[ "$(outputs)" = "$expected_outputs" ] || fail "./play --help changed the outputs: $(outputs)"

# A usage error (the player ends with status 2, writing nothing): nothing
# said, nothing removed.
STUB_STATUS=2 check 2 "player: $run --frames x" --frames x
[ "$(outputs)" = "$expected_outputs" ] || fail "a usage error changed the outputs: $(outputs)"
# A run that ends well but writes nothing (the outputs sent elsewhere):
# nothing said about them.
check 0 "player: $run --print-input" --print-input
# A shorter run: its pictures, and none of the earlier run's.
STUB_WRITES="000060" check 0 "player: $run --frames 60
$said" --frames 60
[ "$(outputs)" = "Screenshots/frame-000060.png: frame 000060
play.wav: sound
play.preferences: preferences" ] || fail "after a shorter run: $(outputs)"

check 0 "player: --random-seed 78 --window" --window
check 0 "player: --random-seed 78 --data D --window --print-input" --data D --window --print-input
rm -rf "$work"
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
