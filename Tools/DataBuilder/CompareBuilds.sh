#!/bin/bash
# Runs the data builder twice, each time into a fresh folder, and checks that
# both runs wrote the same files with the same bytes.
# Usage: CompareBuilds.sh BUILDER WORK_FOLDER
set -u
builder=$1
work=$2

rm -rf "$work"
mkdir -p "$work"
for run in first second; do
	if ! "$builder" "$work/$run"; then
		echo "FAIL: the $run run of the builder failed"
		exit 1
	fi
done

(cd "$work/first" && find . -type f | sort) > "$work/first.list"
(cd "$work/second" && find . -type f | sort) > "$work/second.list"
if ! cmp -s "$work/first.list" "$work/second.list"; then
	echo "FAIL: the two runs wrote different files"
	diff "$work/first.list" "$work/second.list"
	exit 1
fi
for expected in "./mainData" "./sharedassets.assets" "./vorlan default resources"; do
	if ! grep -qxF "$expected" "$work/first.list"; then
		echo "FAIL: the builder did not write $expected"
		exit 1
	fi
done

failed=0
count=0
while IFS= read -r file; do
	count=$((count + 1))
	if ! cmp "$work/first/$file" "$work/second/$file"; then
		failed=$((failed + 1))
	fi
done < "$work/first.list"
rm -rf "$work"
echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
