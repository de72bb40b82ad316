#!/usr/bin/env bash
# HudScreenshotTest.sh HOST DATA WORK GOLDEN COMPARE: runs the game's C# test
# that puts money 250 and ammunition 42 on the HUD, with the frame it draws
# written as a picture, twice; both pictures must be the same 480 x 320
# landscape frame and match the golden picture GOLDEN within a step of the
# 16-bit surface (COMPARE is PngCompare.py). With VORLAN_REGENERATE_GOLDEN=1
# the picture becomes the golden picture instead.
host=$1
data=$2
work=$3
golden=$4
compare=$5
test=HudTests.TheHudShowsMoneyAndAmmunitionOnScreen

fail() {
	echo "FAIL: $*"
	exit 1
}

rm -rf "$work"
mkdir -p "$work"
for run in first second; do
	VORLAN_HUD_SCREENSHOT="$work/$run.png" "$host" --data "$data" --assembly VorlanGameTests.dll --preferences "$work/preferences" "$test" >"$work/$run.log" 2>&1 ||
		fail "$run run: the test failed (see $work/$run.log)"
	grep -q -F "1 passed, 0 failed" "$work/$run.log" || fail "$run run: $test did not run alone"
	[ -f "$work/$run.png" ] || fail "$run run: no picture written"
done
# The PNG signature, then the header of a 480 x 320 RGB picture of 8 bits per channel.
header=$(head -c 26 "$work/first.png" | od -An -tx1 | tr -d ' \n')
[ "$header" = "89504e470d0a1a0a0000000d49484452000001e0000001400802" ] || fail "the picture's header is $header"
cmp -s "$work/first.png" "$work/second.png" || fail "two runs of the same drew different pictures"
if [ "${VORLAN_REGENERATE_GOLDEN:-}" = "1" ]; then
	cp "$work/first.png" "$golden"
	echo "The golden picture $golden was written anew."
	exit 0
fi
[ -f "$golden" ] || fail "there is no golden picture $golden (Tools/regenerate-golden-images writes it)"
python3 "$compare" "$work/first.png" "$golden" 8 ||
	fail "the HUD does not match the golden picture (Tools/regenerate-golden-images writes it anew after an intended change)"
