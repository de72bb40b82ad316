#!/usr/bin/env bash
# Preferences outlive the player: one run of the C# test host stores
# preferences and quits; a second run on the same preferences file reads
# them back (Managed/Tests/PlayerPrefsBindingTests.cs,
# PlayerPrefsRestartTests). Each run must run its one step and pass it.
#   PlayerPrefsRestartTest.sh HOST DATA_FOLDER WORKDIR
set -uo pipefail

host=$1
data=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
preferences="$work/preferences"

run_step() {
	local step=$1
	local output
	output=$("$host" --data "$data" --preferences "$preferences" "PlayerPrefsRestartTests.$step" 2>&1)
	local status=$?
	if [ "$status" -ne 0 ] || ! grep -q "^1 passed, 0 failed$" <<<"$output"; then
		echo "FAIL: $step (exit status $status)"
		echo "$output"
		exit 1
	fi
}

run_step Step1
if [ ! -s "$preferences" ]; then
	echo "FAIL: the first run left no preferences file"
	exit 1
fi
run_step Step2
rm -rf "$work"
echo "PASS"
