#!/usr/bin/env bash
# HudScreenshotTest.sh HOST DATA WORK GOLDEN HELPERS: runs the game's C# test
# that puts money 250 and ammunition 42 on the HUD, with the frame it draws
# written as a picture, twice; both pictures must be the same 480 x 320
# landscape frame and match the golden picture GOLDEN within a step of the
# 16-bit surface (HELPERS is the player's TestHelpers.sh). With
# VORLAN_REGENERATE_GOLDEN=1 the picture becomes the golden picture instead.
host=$1
data=$2
work=$3
golden=$4
test=HudTests.TheHudShowsMoneyAndAmmunitionOnScreen

fail() {
	echo "FAIL: $*"
	exit 1
}
# shellcheck source=../../PlatformDependent/LinuxPlayer/TestHelpers.sh
. "$5"

rm -rf "$work"
mkdir -p "$work"
for run in first second; do
	VORLAN_HUD_SCREENSHOT="$work/$run.png" "$host" --data "$data" --assembly VorlanGameTests.dll --preferences "$work/preferences" "$test" >"$work/$run.log" 2>&1 ||
		fail "$run run: the test failed (see $work/$run.log)"
	grep -q -F "1 passed, 0 failed" "$work/$run.log" || fail "$run run: $test did not run alone"
	[ -f "$work/$run.png" ] || fail "$run run: no picture written"
done
expect_png_header "$work/first.png" 480 320
cmp -s "$work/first.png" "$work/second.png" || fail "two runs of the same drew different pictures"
match_golden "$work/first.png" "$golden"
