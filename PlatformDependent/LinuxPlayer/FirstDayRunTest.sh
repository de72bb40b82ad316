#!/usr/bin/env bash
# Plays Game/Runs/first-day.touches headless with the real player on the
# game's data, on the clock and seed it was recorded with, from empty
# preferences of its own, and checks the first day of a new game: the menu
# and "NEW GAME", a zombie killed, a house searched, the day complete, a
# purchase refused in the shop, the next morning; no script exception and no
# death; the preferences file written at the day's end holds day 2.
#   FirstDayRunTest.sh SOURCE_ROOT PLAYER DATADIR WORKDIR
set -uo pipefail

root=$1
player=$2
data=$3
work=$4
rm -rf "$work"
mkdir -p "$work"

fail() {
	echo "FAIL: $*"
	exit 1
}
# shellcheck source=TestHelpers.sh
. "$(dirname "$0")/TestHelpers.sh"

# The last touch ends in frame 2,577: a second more lets the next morning's
# walk-in run.
frames=2640
log="$work/log"
preferences="$work/preferences"
VORLAN_PREFERENCES_FILE="$preferences" "$player" --data "$data" --fixed-dt 0.016666666666666666 --random-seed 78 \
	--touch-script "$root/Game/Runs/first-day.touches" --frames "$frames" >"$log" 2>&1
status=$?
[ "$status" = 0 ] || { cat "$log"; fail "the run exited with status $status"; }
if grep -q "Exception" "$log"; then
	grep -n -A3 "Exception" "$log"
	fail "a script exception"
fi
grep -q "^game: player died" "$log" && fail "the player died: $(grep "^game: player died" "$log")"

expect_in_order "$log" "title: menu open" "title: chose new game" "game: run start normal day=1 money=0" \
	"game: zombie killed" "game: house searched" "game: day complete day=2" "game: shop refused" \
	"game: next day day=2" "-> $frames frames run"
# The refusal is the shop's, with its sound: no purchase went through.
grep -q "^game: shop bought" "$log" && fail "a purchase went through: $(grep "^game: shop bought" "$log")"

# The preferences file (a header, one "KIND LENGTH KEY VALUE" line per key,
# "end"): the day saved at the day's end and again at the next morning.
[ -f "$preferences" ] || fail "no preferences file was written"
head -1 "$preferences" | grep -q -x "VorlanPreferences 1" || fail "the preferences file has no header: $(head -1 "$preferences")"
tail -1 "$preferences" | grep -q -x "end" || fail "the preferences file is cut short"
grep -q -x "i 3 day 2" "$preferences" || { cat "$preferences"; fail "the preferences do not hold day 2"; }

rm -rf "$work"
echo "PASS"
