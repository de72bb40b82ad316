#!/usr/bin/env bash
# Plays recorded input into vorlan-player headless and checks what it does.
#   InputPlaybackTest.sh golden PLAYER DATADIR TESTDATA
#       the two-finger touch script and the accelerometer script of TESTDATA,
#       20 frames with a fake clock of 0.02 s and --print-input: the printed
#       input state, frame by frame, equals TwoFingerTouches.golden.txt
#   InputPlaybackTest.sh bad-script PLAYER WORKDIR
#       scripts that cannot be played: the file, the line and the fault,
#       exit status 2, nothing started
set -uo pipefail

mode=$1
player=$2
folder=$3

out=$(mktemp)
trap 'rm -f "$out" "$out.input"' EXIT

fail() {
	echo "FAIL: $*"
	echo "--- output ---"
	cat "$out"
	exit 1
}

case "$mode" in
golden)
	testData=$4
	"$player" --data "$folder" --frames 20 --fixed-dt 0.02 --random-seed 1 --print-input \
		--touch-script "$testData/TwoFingerTouches.txt" \
		--accelerometer-script "$testData/Accelerometer.txt" >"$out" 2>&1
	status=$?
	[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
	grep '^input ' "$out" >"$out.input"
	if ! diff -u "$testData/TwoFingerTouches.golden.txt" "$out.input"; then
		fail "the printed input differs from TwoFingerTouches.golden.txt (diff above)"
	fi
	;;
bad-script)
	mkdir -p "$folder"
	check() {
		local option=$1 text=$2 expected=$3
		printf '%b' "$text" >"$folder/script.txt"
		"$player" --data "$folder" --frames 1 "$option" "$folder/script.txt" >"$out" 2>&1
		status=$?
		[ "$status" -eq 2 ] || fail "'$text' exited with $status, expected 2"
		grep -q -F -- "$folder/script.txt:$expected" "$out" || fail "'$text': no '$expected'"
		# Checked before anything starts: not even the classes are registered.
		grep -q -F "registered" "$out" && fail "'$text': the player started"
	}
	check --touch-script '# comment\n\n1 0 began 10 10\n2 0 began 10 10\n' '4: finger 0 is already down'
	check --touch-script '1 0 moved 10 10\n' '1: finger 0 is not down'
	check --touch-script '1 0 began 10 10\n1 0 ended 10 10\n1 0 ended 10 10\n' '3: finger 0 is not down'
	check --touch-script '1 0 pressed 10 10\n' "1: PHASE must be began, moved, ended or cancelled, not 'pressed'"
	check --touch-script '1 0 began 10\n' '1: expected TIME FINGER PHASE X Y [TAPS]'
	check --touch-script '2 0 began 10 10\n1 0 ended 10 10\n' '2: the events are not in time order'
	check --touch-script '-1 0 began 10 10\n' "1: TIME must be a number of ticks, 0 or more, not '-1'"
	check --touch-script '1 x began 10 10\n' "1: FINGER must be a whole number, 0 or more, not 'x'"
	check --touch-script '1 0 began 10 nan\n' '1: X and Y must be numbers'
	check --touch-script '1 0 began 10 10 -2\n' "1: TAPS must be a whole number from 0 to 1000000, not '-2'"
	check --touch-script '1 0 began 10 10 1000001\n' "1: TAPS must be a whole number from 0 to 1000000, not '1000001'"
	check --accelerometer-script '1 0 0\n' '1: expected TIME X Y Z'
	check --accelerometer-script '1 0 0 -1\n0.5 0 0 -1\n' '2: the events are not in time order'
	check --accelerometer-script '1 0 0 z\n' '1: X, Y and Z must be numbers'
	check --touch-script '1 0 began 3.5e38 10\n' '1: X and Y must be numbers within the range of a float'
	check --accelerometer-script '1 0 -1e39 0\n' '1: X, Y and Z must be numbers within the range of a float'
	fingers=''
	for finger in $(seq 0 16); do fingers="$fingers""1 $finger began 10 10\n"; done
	check --touch-script "$fingers" '17: finger 16 would be finger 17 down at once; a device tracks at most 16'
	"$player" --data "$folder" --frames 1 --touch-script "$folder/missing.txt" >"$out" 2>&1
	[ $? -eq 2 ] || fail "a missing script did not exit with 2"
	grep -q -F "$folder/missing.txt: cannot be read" "$out" || fail "a missing script was not named"
	# A FIFO is refused at once instead of waiting for a writer.
	rm -f "$folder/fifo"
	mkfifo "$folder/fifo"
	timeout 20 "$player" --data "$folder" --frames 1 --touch-script "$folder/fifo" >"$out" 2>&1
	status=$?
	[ "$status" -eq 2 ] || fail "a FIFO as a script exited with $status, expected 2"
	grep -q -F "$folder/fifo: cannot be read: it is not a regular file" "$out" || fail "a FIFO as a script was not refused"
	rm -f "$folder/fifo"
	;;
*)
	echo "unknown mode $mode"
	exit 2
	;;
esac
echo "PASS: $mode"
