# shellcheck shell=bash
# Checks shared by the player's shell tests, sourced by them. Each caller
# defines fail MESSAGE, which reports and exits.

# expect_in_order LOG PATTERN...: each pattern (fixed text) appears in LOG on
# a line after the line of the previous one.
expect_in_order() {
	local log=$1 line=0 pattern found
	shift
	for pattern in "$@"; do
		found=$(tail -n +"$((line + 1))" "$log" | grep -n -F -m1 -- "$pattern" | cut -d: -f1)
		[ -n "$found" ] || fail "$log: '$pattern' missing (or out of order)"
		line=$((line + found))
	done
}

# expect_png_header FILE WIDTH HEIGHT: FILE starts with the PNG signature and
# the header of a WIDTH x HEIGHT RGB picture of 8 bits per channel.
expect_png_header() {
	local header expected
	header=$(head -c 26 "$1" | od -An -tx1 | tr -d ' \n')
	expected=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x0802' "$2" "$3")
	[ "$header" = "$expected" ] || fail "$1: header $header, expected $expected"
}

# match_golden FRAME GOLDEN: FRAME matches the golden picture GOLDEN within 8
# in each channel (a step of the 16-bit surface); with
# VORLAN_REGENERATE_GOLDEN=1 in the environment FRAME becomes GOLDEN instead
# (Tools/regenerate-golden-images).
match_golden() {
	if [ "${VORLAN_REGENERATE_GOLDEN:-}" = "1" ]; then
		cp "$1" "$2"
		echo "The golden picture $2 was written anew."
		return 0
	fi
	[ -f "$2" ] || fail "there is no golden picture $2 (Tools/regenerate-golden-images writes it)"
	python3 "$(dirname "${BASH_SOURCE[0]}")/PngCompare.py" "$1" "$2" 8 ||
		fail "$1 does not match the golden picture $2 (Tools/regenerate-golden-images writes it anew after an intended change)"
}

# start_virtual_display FOLDER: starts a virtual X server of the test's own
# (Xvfb picks a free display number and writes it to fd 3). On success xvfb
# holds its process and display its name (":N"); when it does not come up
# within 10 s it is stopped, its output is in FOLDER/xvfb.txt and the status
# is 1.
start_virtual_display() {
	Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$1/display" >"$1/xvfb.txt" 2>&1 &
	xvfb=$!
	for _ in $(seq 100); do
		[ -s "$1/display" ] && break
		sleep 0.1
	done
	if [ -s "$1/display" ]; then
		display=":$(head -1 "$1/display")"
		return 0
	fi
	kill "$xvfb" 2>/dev/null
	wait "$xvfb" 2>/dev/null
	return 1
}
