#!/usr/bin/env bash
# The game's sounds as a headless run records them: the player runs the game's
# street with the sound roll (Game/Tests/SoundRoll.cs), which plays each of the
# 32 sources of the player's script and the player's own source once, one
# every 1.5 s, and stops each a second later. In the mix that --audio-out
# writes, the second after each Play holds that sound (RMS above -40 dBFS),
# the time between two sounds and the time before the first is silent (below
# -60 dBFS, so no run passes on noise), and two runs write the same bytes.
#   GameSoundsHeardTest.sh PLAYER DATA_FOLDER WORKDIR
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

# 33 sounds from 0.5 s, 1.5 s apart: the last stops at 49.5 s.
frames=3060
for run in 1 2; do
	VORLAN_PREFERENCES_FILE="$work/preferences$run" "$player" --data "$data" --frames $frames --fixed-dt 0.0166666667 --random-seed 1 \
		--audio-out "$work/mix$run.wav" >"$work/out$run.txt" 2>&1 &
done
for run in 1 2; do
	wait -n || fail "a run exited with $?"
done
cmp -s "$work/mix1.wav" "$work/mix2.wav" || fail "two runs wrote different mixes"
diff -q <(grep "sound roll" "$work/out1.txt") <(grep "sound roll" "$work/out2.txt") >/dev/null || fail "two runs played at different times"
if grep -E "Exception|Couldn't load the script" "$work/out1.txt"; then
	fail "the run logged a script fault"
fi

python3 - "$work/mix1.wav" "$work/out1.txt" <<'PY' || failed=1
import math, re, sys, wave

FRAME = 1.0 / 60.0
HEARD = 1.0        # each sound is stopped this long after its Play
SPACING = 1.5      # from one Play to the next
with wave.open(sys.argv[1]) as w:
    rate, count = w.getframerate(), w.getnframes()
    samples = memoryview(w.readframes(count)).cast("h")
log = open(sys.argv[2]).read()
plays = [(m.group(1), float(m.group(2))) for m in re.finditer(r"sound roll: play (\w+) at ([0-9.]+)", log)]

def dbfs(start, end):
    """RMS of both channels between two game times, in dB of full scale."""
    first, last = max(0, int(start * rate)), min(count, int(end * rate))
    part = samples[2 * first:2 * last]
    if len(part) == 0:
        return -math.inf
    power = sum(v * v for v in part) / len(part) / 32768.0 ** 2
    return 10.0 * math.log10(power) if power > 0 else -math.inf

faults = []
names = [name for name, _ in plays]
if len(plays) != 33 or len(set(names)) != 33 or names[-1] != "footstepSound" or "sound roll: done" not in log:
    faults.append("expected 33 different sounds played, the player's footstep last, then the roll's end; the log shows %d: %s"
                  % (len(plays), " ".join(names)))
# Nothing sounds before the first Play.
if plays and dbfs(0.05, plays[0][1] - 2 * FRAME) > -60.0:
    faults.append("the mix is not silent before the first sound: %.1f dBFS" % dbfs(0.05, plays[0][1] - 2 * FRAME))
for name, at in plays:
    # The mix after a frame holds that frame's game time, in which the
    # frame's Play has started: the sound begins one frame before the
    # time the script read.
    start = at - FRAME
    heard = dbfs(start, start + 1.0)
    quiet = dbfs(at + HEARD + 0.05, at + SPACING - 2 * FRAME)
    print("%-26s at %7.3f s: %6.1f dBFS in the second after Play, %6.1f dBFS after its Stop" % (name, at, heard, quiet))
    if not heard > -40.0:
        faults.append("%s is not heard after its Play: %.1f dBFS" % (name, heard))
    if not quiet < -60.0:
        faults.append("%s is still heard after its Stop: %.1f dBFS" % (name, quiet))
for fault in faults:
    print("FAIL: " + fault)
sys.exit(1 if faults else 0)
PY

rm -rf "$work"
[ "$failed" -eq 0 ] && echo "PASS"
exit "$failed"
