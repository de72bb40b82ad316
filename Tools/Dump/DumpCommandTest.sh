#!/bin/bash
# Runs vorlan-dump on the built main data file and checks key lines, then on
# damaged files, each of which must give a clear reason on standard error and
# exit status 1 (a crash ends with a signal's status instead).
# Usage: DumpCommandTest.sh DUMP MAIN_DATA WORK_FOLDER
set -u
dump=$1
mainData=$2
work=$3

rm -rf "$work"
mkdir -p "$work"
passed=0
failed=0
fail() {
	echo "FAIL: $*"
	failed=$((failed + 1))
}

"$dump" "$mainData" > "$work/out" 2> "$work/err"
status=$?
if [ "$status" -ne 0 ]; then
	fail "dumping $mainData exited with $status: $(cat "$work/err")"
else
	passed=$((passed + 1))
fi
for line in \
	"Object file ID 1: PlayerSettings (class 129)" \
	"Object file ID 3: TagManager (class 78)" \
	"Object file ID 8: TimeManager (class 5)" \
	'  productName (string) = "Vorlan"' \
	'  User Layer 8 (string) = "Characters"' \
	'  m_Name (string) = "Player"' \
	'  m_Name (string) = "Main Camera"' \
	"  m_Father (PPtr<Transform>) = file ID" \
	"  script fields:" \
	"    speed (float) = 90"; do
	if grep -qF -- "$line" "$work/out"; then
		passed=$((passed + 1))
	else
		fail "the dump of $mainData has no line '$line'"
	fi
done

# Damaged files: name, how to make it, expected text on standard error.
size=$(stat -c %s "$mainData")
head -c 100 "$mainData" > "$work/truncated"
printf 'this is not a serialized file\n' > "$work/text"
: > "$work/empty"
cp "$mainData" "$work/bad-string"
# The first object's first field is a string at offset 12: make its length
# far larger than the object.
printf '\xf0\xff\xff\x7f' | dd of="$work/bad-string" bs=1 seek=12 conv=notrunc status=none
cp "$mainData" "$work/bad-metadata"
# The end of the metadata block: external references and the trailing string.
dd if=/dev/zero bs=1 count=4 status=none | tr '\0' '\377' | dd of="$work/bad-metadata" bs=1 seek=$((size - 4)) conv=notrunc status=none
check_damaged() {
	local file=$1 expected=$2
	"$dump" "$file" > "$work/out" 2> "$work/err"
	local status=$?
	if [ "$status" -ne 1 ]; then
		fail "dumping $(basename "$file") exited with $status, not 1"
	elif ! grep -qF -- "$expected" "$work/err"; then
		fail "dumping $(basename "$file") did not say '$expected': $(cat "$work/err")"
	else
		passed=$((passed + 1))
	fi
}
check_damaged "$work/truncated" "the header gives a file size of"
check_damaged "$work/text" "is not a sound serialized file"
check_damaged "$work/empty" "fewer than the 12-byte header"
check_damaged "$work/bad-string" "the object with file ID 1 is damaged: the array count"
check_damaged "$work/bad-metadata" "the metadata block is damaged"
check_damaged "$work/missing" "cannot open"
# Only regular files are read: a folder and a device are refused at once.
check_damaged "$work" "it is a folder, not a regular file"
check_damaged /dev/zero "it is not a regular file"

rm -rf "$work"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
