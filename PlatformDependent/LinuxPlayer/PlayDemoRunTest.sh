#!/usr/bin/env bash
# Runs ./play's default run twice with the real player (its set-up and build
# stubbed out) and checks it: the title's menu opened and "DEMO" chosen by
# Game/Runs/demo.touches, the demonstration's events, the title back before
# the run ends, no script exception, and the two runs alike byte for byte in
# their logs, in every picture and in the sound they write (which holds the
# title's music and the demonstration's shots). Both runs start with address-space
# randomisation off where setarch may turn it off: the start-up prints each
# class's function address, which otherwise differs from run to run (and is
# then left out of the comparison). Three moments of the run match our golden
# pictures (Game/Tests/PlayRun*.golden.png, within 8 in each channel): the
# zombie climbing out of the road (frame 1,800), the player inside the house
# under its caption (frame 2,640) and the first shotgun shot (frame 3,210,
# which the player draws in a third run stopped there). With
# VORLAN_REGENERATE_GOLDEN=1 the pictures are written anew instead.
#   PlayDemoRunTest.sh SOURCE_ROOT PLAYER DATADIR WORKDIR
set -uo pipefail

root=$1
player=$2
data=$3
work=$4
rm -rf "$work"

fail() {
	echo "FAIL: $*"
	exit 1
}
# shellcheck source=TestHelpers.sh
. "$(dirname "$0")/TestHelpers.sh"

# A copy of ./play and the touch script it plays, with install-deps and
# cmake doing nothing and the player the one under test.
prepare() {
	local dir=$1
	mkdir -p "$dir/Tools" "$dir/bin" "$dir/Game/Runs" "$dir/build/PlatformDependent/LinuxPlayer"
	cp "$root/play" "$dir/play"
	cp "$root/Game/Runs/demo.touches" "$dir/Game/Runs/demo.touches"
	printf '#!/bin/sh\nexit 0\n' >"$dir/Tools/install-deps"
	printf '#!/bin/sh\nexit 0\n' >"$dir/bin/cmake"
	chmod +x "$dir/Tools/install-deps" "$dir/bin/cmake"
	ln -s "$player" "$dir/build/PlatformDependent/LinuxPlayer/vorlan-player"
}

norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
	norandom=(setarch "$(uname -m)" -R)
fi
# One after the other in the same folder: the player names the pictures'
# folder by its whole path.
prepare "$work"
for run in 1 2; do
	(cd "$work" && PATH="$work/bin:$PATH" "${norandom[@]}" ./play --data "$data" >"$work/log$run" 2>&1)
	echo $? >"$work/status$run"
	mv "$work/build/Screenshots" "$work/Screenshots$run"
	mv "$work/build/play.wav" "$work/play$run.wav"
done

for run in 1 2; do
	log="$work/log$run"
	[ "$(cat "$work/status$run")" = 0 ] || { cat "$log"; fail "run $run exited with status $(cat "$work/status$run")"; }
	if grep -q "Exception" "$log"; then
		grep -n -A3 "Exception" "$log"
		fail "run $run: a script exception"
	fi
	expect_in_order "$log" "title: menu open" "title: chose demo" "game: run start demo" \
		"game: zombie killed bullet reward=18 kills=1" "game: house searched money value=35" \
		"game: back to title" "-> 70 frames written to $work/build/Screenshots" \
		"-> 4200 frames run" "./play: every 60th frame is in build/Screenshots/"
	[ "$(grep -c "^game: back to title" "$log")" = 1 ] || fail "run $run: the title came back more than once"
	pictures=$(ls "$work/Screenshots$run" | wc -l)
	[ "$pictures" = 70 ] || fail "run $run: $pictures pictures, expected 70"
	[ -f "$work/Screenshots$run/frame-004200.png" ] || fail "run $run: no picture of the last frame"
done
if [ ${#norandom[@]} -eq 0 ]; then
	# Randomisation could not be turned off here: the addresses are left out.
	for run in 1 2; do
		grep -v "^Vorlan runtime class registered -\?[0-9]*$" "$work/log$run" >"$work/log$run.kept"
		mv "$work/log$run.kept" "$work/log$run"
	done
fi
cmp "$work/log1" "$work/log2" || { diff "$work/log1" "$work/log2" | head -20; fail "the two logs differ"; }
diff -r -q "$work/Screenshots1" "$work/Screenshots2" || fail "the two runs' pictures differ"
cmp "$work/play1.wav" "$work/play2.wav" || fail "the two runs' sounds differ"
# The sound is the run's: 70 s of it, the title's music heard while the
# title waits (frames 60-404) and each of the shotgun's two shots (frames
# 3207 and 3273) louder than the street around them (the second before
# 3207).
python3 - "$work/play1.wav" <<'PY' || fail "the run's sound is not the run's"
import math, sys, wave
with wave.open(sys.argv[1]) as w:
    rate, count = w.getframerate(), w.getnframes()
    assert (w.getnchannels(), w.getsampwidth(), rate) == (2, 2, 44100), "not 44,100 Hz 16-bit stereo"
    samples = memoryview(w.readframes(count)).cast("h")
def dbfs(first_frame, last_frame):
    part = samples[2 * int(first_frame / 60 * rate):2 * int(last_frame / 60 * rate)]
    power = sum(v * v for v in part) / max(1, len(part)) / 32768.0 ** 2
    return 10 * math.log10(power) if power > 0 else -math.inf
seconds = count / rate
title, before, shots = dbfs(60, 404), dbfs(3147, 3207), (dbfs(3207, 3227), dbfs(3273, 3293))
print("sound: %.2f s, title %.1f dBFS, street before the shots %.1f dBFS, shots %.1f and %.1f dBFS" % ((seconds, title, before) + shots))
assert abs(seconds - 70.0) < 0.1, "the sound lasts %.2f s, not the run's 70 s" % seconds
assert title > -40, "the title's music is not heard"
for frame, shot in zip((3207, 3273), shots):
    assert shot > before + 3, "the shotgun's shot at frame %d (%.1f dBFS) is not heard over the street (%.1f dBFS)" % (frame, shot, before)
PY

# The shotgun's first shot, from a run of the same arguments stopped there.
(cd "$work" && VORLAN_PREFERENCES_FILE="$work/shot.preferences" "$player" --data "$data" --fixed-dt 0.016666666666666666 \
	--random-seed 78 --touch-script Game/Runs/demo.touches --frames 3210 --screenshot "$work/shot.png" >"$work/shot.log" 2>&1) ||
	fail "the run to the shotgun's shot exited with $?"
for moment in "Zombie $work/Screenshots1/frame-001800.png" "House $work/Screenshots1/frame-002640.png" "Shot $work/shot.png"; do
	set -- $moment
	match_golden "$2" "$root/Game/Tests/PlayRun$1.golden.png"
done
rm -rf "$work"
echo "PASS"
