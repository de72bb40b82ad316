#!/usr/bin/env bash
# The headless mix written by --audio-out: two runs on a fixed clock write
# byte-identical WAV files of 44,100 Hz 16-bit stereo holding exactly the
# samples of the game time that passed, in which the first scene's street
# lamp hums from the left of the camera, and a user's OpenAL configuration
# changes none of it; nothing from the sound system reaches the player's
# output.
#   AudioOutTest.sh PLAYER DATA_FOLDER WORKDIR
set -uo pipefail

player=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() {
	echo "FAIL: $*"
	failed=1
}

frames=90
for run in 1 2; do
	VORLAN_PREFERENCES_FILE="$work/preferences" "$player" --data "$data" --frames $frames --fixed-dt 0.0166666667 --random-seed 1 \
		--audio-out "$work/mix$run.wav" >"$work/out$run.txt" 2>&1 || fail "run $run exited with $?"
	grep -q -F -- "-> the mix (" "$work/out$run.txt" || fail "run $run did not report its mix"
	if grep -i -E "openal|alsa|AL lib" "$work/out$run.txt"; then
		fail "run $run printed from the sound system"
	fi
done
cmp -s "$work/mix1.wav" "$work/mix2.wav" || fail "two runs wrote different mixes"

# The user's OpenAL configuration (quieter, another resampler, the drivers
# to probe) does not change the mix: the engine's own settings win.
mkdir -p "$work/home/.config"
printf '[general]\nvolume-adjust = -12\nresampler = point\ndrivers = pulse,alsa\n' >"$work/home/.alsoftrc"
cp "$work/home/.alsoftrc" "$work/home/.config/alsoft.conf"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" VORLAN_PREFERENCES_FILE="$work/preferences" "$player" --data "$data" \
	--frames $frames --fixed-dt 0.0166666667 --random-seed 1 --audio-out "$work/mix3.wav" >"$work/out3.txt" 2>&1 || fail "the run with a user's OpenAL configuration exited with $?"
cmp -s "$work/mix1.wav" "$work/mix3.wav" || fail "a user's OpenAL configuration changed the mix"

# The game time the player reports, to 4 decimals: the mix holds its
# samples (within the rounding of the report).
python3 - "$work/mix1.wav" "$work/out1.txt" <<'PY' || failed=1
import re, sys, wave
game_time = float(re.search(r"game time ([0-9.]+) s", open(sys.argv[2]).read()).group(1))
with wave.open(sys.argv[1]) as w:
    expected = game_time * 44100
    ok = (w.getframerate(), w.getnchannels(), w.getsampwidth()) == (44100, 2, 2) and abs(w.getnframes() - expected) <= 3
    if not ok:
        print("FAIL: the mix is %d Hz, %d channels, %d bytes a sample, %d frames; expected 44100, 2, 2, %.1f"
              % (w.getframerate(), w.getnchannels(), w.getsampwidth(), w.getnframes(), expected))
        sys.exit(1)
    samples = memoryview(w.readframes(w.getnframes())).cast("h")
left = [samples[i] / 32767.0 for i in range(0, len(samples), 2)]
right = [samples[i] / 32767.0 for i in range(1, len(samples), 2)]
rms = lambda channel: (sum(v * v for v in channel) / max(1, len(channel))) ** 0.5
if not (rms(left) > 0.01 and rms(left) > 1.5 * rms(right)):
    print("FAIL: the lamp's hum is not heard from the left: RMS left %.4f, right %.4f" % (rms(left), rms(right)))
    sys.exit(1)
PY

# A file that cannot be written is refused before anything starts.
"$player" --data "$data" --frames 1 --audio-out "$work/no/such/folder/mix.wav" >"$work/refused.txt" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "an unwritable --audio-out exited with $status, expected 2"
grep -q -F "cannot write the mix to" "$work/refused.txt" || fail "an unwritable --audio-out gave no reason"

rm -rf "$work"
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
