#!/usr/bin/env bash
# The player's options for playing the game, end to end on the game's data
# with the run report's test script (Game/Tests/RunReport.cs), which logs the
# scripts' first random draw and every touch that begins or ends.
#   PlayerRunsTest.sh random-seed PLAYER DATA_FOLDER WORKDIR
#     --random-seed N: the first draw is the generator's first draw from N
#     (seed = seed * 214013 + 2531011, wrapping; value = (seed >> 16 & 0x7FFF)
#     / 32767), the same in two runs; a seed that is no 32-bit whole number,
#     or has a space before or after it, is refused with status 2.
#   PlayerRunsTest.sh window-landscape PLAYER DATA_FOLDER WORKDIR
#     Under a virtual X server: the game, which turns its screen to landscape,
#     is shown upright in a 480 x 320 window (against the headless picture of
#     the same run); a click at a point of the window reaches the scripts at
#     that landscape point, from the bottom-left corner; --record-touches
#     writes the click as the touch script line of the window point (y, x),
#     and that script played headless on the same fixed clock gives the
#     scripts the same touches in the same ticks, with the same touch times.
set -uo pipefail

case=$1
player=$2
data=$3
work=$4
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() {
	echo "FAIL: $*"
	failed=1
}
export VORLAN_PREFERENCES_FILE="$work/preferences"
# shellcheck source=TestHelpers.sh
. "$(dirname "$0")/TestHelpers.sh"

# The first draw the generator gives after the seed, as the script logs it.
expected_draw() {
	python3 -c "
import sys
seed = int(sys.argv[1]) & 0xFFFFFFFF
seed = (seed * 214013 + 2531011) & 0xFFFFFFFF
print((seed >> 16 & 0x7FFF) / 32767.0)" "$1"
}

logged_draw() {
	sed -n 's/.*run report: first draw \([-0-9.Ee+]*\).*/\1/p' "$1" | head -1
}

case "$case" in
random-seed)
	for seed in 12345 -7 2147483647; do
		for run in 1 2; do
			"$player" --data "$data" --frames 2 --fixed-dt 0.0166666667 --random-seed "$seed" >"$work/seed$seed-$run.txt" 2>&1 ||
				fail "--random-seed $seed exited with $?"
		done
		first=$(logged_draw "$work/seed$seed-1.txt")
		second=$(logged_draw "$work/seed$seed-2.txt")
		expected=$(expected_draw "$seed")
		[ -n "$first" ] || fail "--random-seed $seed: the run report logged no draw"
		[ "$first" = "$second" ] || fail "--random-seed $seed: two runs drew $first and $second"
		python3 -c "import sys; sys.exit(0 if abs(float(sys.argv[1]) - float(sys.argv[2])) < 1e-6 else 1)" "${first:-nan}" "$expected" ||
			fail "--random-seed $seed: the first draw is $first, the seed's is $expected"
	done
	[ "$(logged_draw "$work/seed12345-1.txt")" != "$(logged_draw "$work/seed-7-1.txt")" ] || fail "two seeds gave the same draw"
	# A space around the number is refused, before it as after it.
	for bad in 2147483648 -2147483649 12x "" " 5" "5 " " -7" "	5"; do
		"$player" --data "$data" --frames 1 --random-seed "$bad" >"$work/bad.txt" 2>&1
		status=$?
		[ "$status" -eq 2 ] || fail "--random-seed '$bad' exited with $status, expected 2"
		grep -q -F -- "--random-seed takes a whole number from -2147483648 to 2147483647, not '$bad'" "$work/bad.txt" ||
			fail "--random-seed '$bad' gave no reason"
	done
	;;
window-landscape)
	if ! start_virtual_display "$work"; then
		echo "FAIL: the virtual X server did not start"
		cat "$work/xvfb.txt"
		exit 1
	fi
	export DISPLAY="$display"
	"$player" --data "$data" --window --frames 100000 --fixed-dt 0.0166666667 --random-seed 5 --record-touches "$work/touches.txt" \
		--print-input >"$work/window.txt" 2>&1 &
	playing=$!
	finish() {
		kill -TERM "$playing" 2>/dev/null
		wait "$playing" 2>/dev/null
		kill "$xvfb" 2>/dev/null
		wait "$xvfb" 2>/dev/null
	}

	window=$(timeout 60 xdotool search --sync --name '^Vorlan$' | head -1)
	[ -n "$window" ] || { fail "no window appeared"; finish; cat "$work/window.txt"; exit 1; }
	# The scene turns the screen to landscape as it starts: the window turns.
	size=""
	for _ in $(seq 300); do
		size=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^WIDTH=//p;s/^HEIGHT=//p' | paste -sd x)
		[ "$size" = "480x320" ] && break
		sleep 0.1
	done
	[ "$size" = "480x320" ] || fail "the landscape window is $size, expected 480x320"
	sleep 1
	xwd -id "$window" -silent >"$work/window.xwd" || fail "the window could not be read"

	# A click at (100, 40) from the window's top-left: the landscape point
	# (100, 280) from the bottom-left, the portrait window point (280, 100).
	# The button is held until the scripts have seen the touch begin, so that
	# a slow frame cannot take the press and the release together.
	xdotool mousemove --window "$window" 100 40 mousedown 1
	for _ in $(seq 100); do
		grep -q "run report: touch Began" "$work/window.txt" && break
		sleep 0.1
	done
	xdotool mouseup 1
	for _ in $(seq 100); do
		grep -q "run report: touch Ended" "$work/window.txt" && break
		sleep 0.1
	done
	finish
	grep -q -F "run report: touch Began at 100 280" "$work/window.txt" || fail "the click did not begin a touch at (100, 280)"
	grep -q -F "run report: touch Ended at 100 280" "$work/window.txt" || fail "the click did not end a touch at (100, 280)"
	grep -q -F -- "-> the touches written to $work/touches.txt" "$work/window.txt" || fail "the window's touches were not written"
	grep -q -E "^[0-9]+ 0 began 280 100 1$" "$work/touches.txt" || fail "the recording holds no began at the window point (280, 100)"
	grep -q -E "^[0-9]+ 0 ended 280 100$" "$work/touches.txt" || fail "the recording holds no ended at the window point (280, 100)"

	# The recording played headless gives the scripts the same touches.
	last=$(awk '!/^#/ { tick = $1 } END { print tick + 0 }' "$work/touches.txt")
	"$player" --data "$data" --frames $((last + 5)) --fixed-dt 0.0166666667 --random-seed 5 --touch-script "$work/touches.txt" \
		--print-input --screenshot "$work/headless.png" >"$work/replay.txt" 2>&1 || fail "the replay exited with $?"
	diff <(grep -o "run report: touch.*at [0-9. ]*" "$work/window.txt") <(grep -o "run report: touch.*at [0-9. ]*" "$work/replay.txt") ||
		fail "the replay gave the scripts other touches than the window"
	# On the same fixed clock the touches reach the same ticks with the same
	# times (the window's are the ticks' times, not the wall clock's).
	diff <(grep -E "^input [0-9]+:   touch " "$work/window.txt") <(grep -E "^input [0-9]+:   touch " "$work/replay.txt") ||
		fail "the replay's touches differ from the window's in tick, phase, place or time"

	# The window shows the picture upright: against the headless frame of
	# the street, block by block (the two frames are of different moments).
	python3 - "$work/window.xwd" "$work/headless.png" "$(dirname "$0")/PngPixels.py" <<'PY' || failed=1
import importlib.util, struct, sys
spec = importlib.util.spec_from_file_location("PngPixels", sys.argv[3])
png = importlib.util.module_from_spec(spec)
spec.loader.exec_module(png)

data = open(sys.argv[1], "rb").read()
fields = struct.unpack(">25I", data[:100])
header_size, width, height = fields[0], fields[4], fields[5]
byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
masks, colours = fields[14:17], fields[19]
if (width, height) != (480, 320) or bits_per_pixel != 32:
    print("FAIL: the window picture is %d x %d at %d bits" % (width, height, bits_per_pixel))
    sys.exit(1)
pixels = data[header_size + 12 * colours:]
order = "<" if byte_order == 0 else ">"
def shift(mask):
    return (mask & -mask).bit_length() - 1
def window_rgb(x, y):
    value = struct.unpack_from(order + "I", pixels, y * bytes_per_line + 4 * x)[0]
    return tuple((value & m) >> shift(m) for m in masks)

frame_width, rows = png.read_rows(sys.argv[2])
frame_height = len(rows)
if (frame_width, frame_height) != (480, 320):
    print("FAIL: the headless frame is %d x %d" % (frame_width, frame_height))
    sys.exit(1)

# Mean colour of 8 x 8 blocks of 60 x 40 pixels; the picture on its side
# would put the sky where the street is.
def blocks(get):
    result = []
    for by in range(8):
        for bx in range(8):
            total = [0, 0, 0]
            for y in range(by * 40, by * 40 + 40, 4):
                for x in range(bx * 60, bx * 60 + 60, 4):
                    for c, v in enumerate(get(x, y)):
                        total[c] += v
            result.append([t / 150.0 for t in total])
    return result
shown = blocks(window_rgb)
drawn = blocks(lambda x, y: rows[y][3 * x:3 * x + 3])
differences = sorted(max(abs(a - b) for a, b in zip(s, d)) for s, d in zip(shown, drawn))
# Most blocks agree closely; moving things may change a few.
if differences[len(differences) * 3 // 4] > 12:
    print("FAIL: the window does not show the headless picture upright: block differences %s" % differences[-16:])
    sys.exit(1)
PY
	;;
*)
	echo "unknown case $case"
	exit 2
	;;
esac

[ "$failed" -eq 0 ] && rm -rf "$work" && echo "PASS"
exit "$failed"
