#!/usr/bin/env bash
# The player's output files end to end: --screenshot, --screenshot-every,
# --audio-out and --record-touches.
#   OutputPathsTest.sh PLAYER DATA_FOLDER WORKDIR
# - A target that is not a regular file or nothing (a FIFO, a link to
#   /dev/null or /dev/full, a folder, a picture's place taken by one of these),
#   one of the data files, /proc/version (no file can be made in /proc), a
#   path in a missing folder (the pictures' folder is made instead) or in a
#   read-only folder: refused with one line and status 2 before anything
#   starts, without waiting on the FIFO, and left as it was, with no file
#   left beside it.
# - A regular file at the target is replaced only by a whole output: a run
#   refused after the outputs were checked (no data folder) leaves it as it
#   was, a run that ends well replaces it, and a run whose outputs cannot be
#   written (no file may grow) leaves it as it was and ends with status 1,
#   saying which output failed (the touches in a window on a virtual X
#   server, skipped with a message where there is none).
# As root the permission bits do not stop a write: the read-only rows then
# run the player without the capabilities that override them (setpriv), and
# are skipped, with a message, where setpriv cannot drop them.
# Everything the test makes is in WORKDIR (the data folder is copied there);
# the devices are reached through links of its own.
set -uo pipefail

player=$1
source_data=$2
work=$3
targets="$work/targets"
if [ -d "$targets/readonly" ]; then chmod 755 "$targets/readonly"; fi
rm -rf "$work"
mkdir -p "$work"
failed=0
fail() {
	echo "FAIL: $*"
	failed=$((failed + 1))
}
# shellcheck source=TestHelpers.sh
. "$(dirname "$0")/TestHelpers.sh"
data="$work/Data"
cp -r "$source_data" "$data"
out="$work/out.txt"

unprivileged=()
readonly_rows=1
if [ "$(id -u)" -eq 0 ]; then
	if setpriv --bounding-set=-dac_override,-dac_read_search true 2>/dev/null; then
		unprivileged=(setpriv --bounding-set=-dac_override,-dac_read_search)
	else
		echo "SKIP: the read-only rows (root, and setpriv cannot drop the override capabilities)"
		readonly_rows=0
	fi
fi

# A fresh folder of targets, one of each kind.
make_targets() {
	[ -d "$targets/readonly" ] && chmod 755 "$targets/readonly"
	rm -rf "$targets"
	mkdir -p "$targets/folder" "$targets/readonly" "$targets/every"
	mkfifo "$targets/fifo"
	ln -s /dev/null "$targets/null"
	ln -s /dev/full "$targets/full"
	echo kept >"$targets/folder/inside"
	chmod 555 "$targets/readonly"
}

# What stands at a path: a link and what it names, a FIFO, a folder and what
# it holds, a regular file and its checksum, or nothing.
what_stands() {
	if [ -L "$1" ]; then
		echo "link $(readlink "$1")"
	elif [ -p "$1" ]; then
		echo fifo
	elif [ -d "$1" ]; then
		echo "folder: $(ls -A "$1" | tr '\n' ' ')"
	elif [ -f "$1" ]; then
		echo "file $(md5sum <"$1")"
	elif [ -e "$1" ]; then
		echo other
	else
		echo nothing
	fi
}

# Files left beside the targets or in the data folder.
leftovers() {
	find "$targets" "$data" -name '*.tmp-*' 2>/dev/null
}

# run_player [setpriv...] -- ARGS: the player on the copied data, headless
# (the window's rows have no display: the outputs are checked first), its
# output in $out and its status in $status; 124 when it waited 20 s.
run_player() {
	local prefix=()
	while [ "$1" != "--" ]; do
		prefix+=("$1")
		shift
	done
	shift
	env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen VORLAN_PREFERENCES_FILE="$work/preferences" \
		timeout 20 "${prefix[@]}" "$player" --data "$data" --fixed-dt 0.02 --random-seed 1 "$@" >"$out" 2>&1
	status=$?
}

# refused ROW TARGET EXPECTED [setpriv...] -- ARGS: exit status 2 before
# anything started, the line EXPECTED, TARGET as it was, nothing left.
refused() {
	local row=$1 target=$2 expected=$3 before failed_before=$failed
	shift 3
	before=$(what_stands "$target")
	run_player "$@"
	[ "$status" -ne 124 ] || fail "$row: the player waited on $target"
	[ "$status" -eq 2 ] || fail "$row: exit status $status, expected 2"
	grep -q -x -F -- "$expected" "$out" || fail "$row: no line '$expected'"
	grep -q -F "registered" "$out" && fail "$row: the player started"
	[ "$(what_stands "$target")" = "$before" ] || fail "$row: $target was $before, is $(what_stands "$target")"
	[ -z "$(leftovers)" ] || fail "$row: left $(leftovers)"
	if [ "$failed" -ne "$failed_before" ]; then
		echo "--- $row: output ---"
		head -5 "$out"
	fi
}

make_targets
cp "$data/mainData" "$work/mainData.original"
not_regular="it is not a regular file"
folder_reason="it is a folder, not a regular file"
data_reason="it is one of the data files in $data"
proc_reason="no file can be made in the folder /proc: "
readonly_reason="no file can be made in the folder $targets/readonly: Permission denied"

# The three options that write one file, each with every kind of target
# (made anew for each option, as are the data files).
for option in screenshot audio touches; do
	make_targets
	cp "$work/mainData.original" "$data/mainData"
	case "$option" in
	screenshot) args=(--frames 1 --screenshot) said="cannot write the last frame to" ;;
	audio) args=(--frames 1 --audio-out) said="cannot write the mix to" ;;
	touches) args=(--window --frames 1 --record-touches) said="cannot write the touches to" ;;
	esac
	for kind in fifo null full; do
		refused "$option $kind" "$targets/$kind" "vorlan-player: $said $targets/$kind: $not_regular" -- "${args[@]}" "$targets/$kind"
	done
	refused "$option folder" "$targets/folder" "vorlan-player: $said $targets/folder: $folder_reason" -- "${args[@]}" "$targets/folder"
	refused "$option data file" "$data/mainData" "vorlan-player: $said $data/mainData: $data_reason" -- "${args[@]}" "$data/mainData"
	# The same data file by another path.
	cp "$work/mainData.original" "$data/mainData"
	ln -sfn "$data" "$work/DataLink"
	refused "$option data file by a link" "$data/mainData" "vorlan-player: $said $work/DataLink/mainData: $data_reason" -- "${args[@]}" "$work/DataLink/mainData"
	run_player -- "${args[@]}" /proc/version
	[ "$status" -eq 2 ] || fail "$option /proc/version: exit status $status, expected 2"
	grep -q -F -- "vorlan-player: $said /proc/version: $proc_reason" "$out" || fail "$option /proc/version: no reason"
	if [ "$readonly_rows" -eq 1 ]; then
		refused "$option read-only folder" "$targets/readonly" "vorlan-player: $said $targets/readonly/out: $readonly_reason" \
			"${unprivileged[@]}" -- "${args[@]}" "$targets/readonly/out"
	fi
	if [ "$option" = screenshot ]; then
		# The picture's folder is made when missing.
		run_player -- "${args[@]}" "$targets/missing/shot.png"
		[ "$status" -eq 0 ] || fail "screenshot in a missing folder: exit status $status, expected 0"
		[ -f "$targets/missing/shot.png" ] || fail "screenshot in a missing folder: no picture"
		rm -rf "$targets/missing"
	else
		refused "$option missing folder" "$targets/missing" "vorlan-player: $said $targets/missing/out: the folder $targets/missing does not exist" \
			-- "${args[@]}" "$targets/missing/out"
	fi
	cmp -s "$data/mainData" "$work/mainData.original" || fail "$option: mainData changed"
done

# --screenshot-every: its folder, and the pictures' places in it.
make_targets
cp "$work/mainData.original" "$data/mainData"
every=(--frames 3 --screenshot-every 1)
for kind in fifo null full; do
	refused "every: the folder is $kind" "$targets/$kind" "vorlan-player: cannot make the screenshot folder $targets/$kind: Not a directory" \
		-- "${every[@]}" "$targets/$kind"
done
refused "every: the folder is a data file" "$data/mainData" "vorlan-player: cannot make the screenshot folder $data/mainData: Not a directory" \
	-- "${every[@]}" "$data/mainData"
mkfifo "$targets/every/frame-000002.png"
refused "every: a picture's place is a FIFO" "$targets/every/frame-000002.png" \
	"vorlan-player: cannot write the screenshots into $targets/every: frame-000002.png: $not_regular" -- "${every[@]}" "$targets/every"
rm "$targets/every/frame-000002.png"
ln -s /dev/full "$targets/every/frame-000003.png"
refused "every: a picture's place is a link to /dev/full" "$targets/every/frame-000003.png" \
	"vorlan-player: cannot write the screenshots into $targets/every: frame-000003.png: $not_regular" -- "${every[@]}" "$targets/every"
rm "$targets/every/frame-000003.png"
mkdir "$targets/every/frame-000001.png"
refused "every: a picture's place is a folder" "$targets/every/frame-000001.png" \
	"vorlan-player: cannot write the screenshots into $targets/every: frame-000001.png: $folder_reason" -- "${every[@]}" "$targets/every"
rmdir "$targets/every/frame-000001.png"
if [ "$readonly_rows" -eq 1 ]; then
	refused "every: a read-only folder" "$targets/readonly" \
		"vorlan-player: cannot write the screenshots into $targets/readonly: frame-000001.png: $readonly_reason" \
		"${unprivileged[@]}" -- "${every[@]}" "$targets/readonly"
fi
run_player -- "${every[@]}" "$targets/missing/every"
[ "$status" -eq 0 ] || fail "every into a missing folder: exit status $status, expected 0"
grep -q -F -- "-> 3 frames written to $targets/missing/every" "$out" || fail "every into a missing folder: not written"

# A regular file at the target is replaced only by a whole output.
make_targets
cp "$work/mainData.original" "$data/mainData"
old="$targets/old"
reset_old() {
	for name in shot.png mix.wav; do
		echo "old $name" >"$old.$name"
	done
}
reset_old
run_player -- --frames 2 --screenshot "$old.shot.png" --audio-out "$old.mix.wav" --data "$work/no-data"
[ "$status" -eq 1 ] || fail "no data folder: exit status $status, expected 1"
for name in shot.png mix.wav; do
	[ "$(cat "$old.$name")" = "old $name" ] || fail "no data folder: $old.$name was not kept"
done
[ -z "$(leftovers)" ] || fail "no data folder: left $(leftovers)"

run_player -- --frames 2 --screenshot "$old.shot.png" --audio-out "$old.mix.wav"
[ "$status" -eq 0 ] || fail "a run that ends well: exit status $status, expected 0"
[ "$(head -c 4 "$old.shot.png" | od -An -tx1 | tr -d ' \n')" = 89504e47 ] || fail "a run that ends well: the picture was not replaced"
[ "$(head -c 4 "$old.mix.wav")" = RIFF ] || fail "a run that ends well: the mix was not replaced"

# Outputs that cannot be written: files may not grow at all (the limit's
# signal ignored, so writes fail); the log goes through a pipe, which has no
# such limit.
limited_run() {
	(
		ulimit -f 0
		trap '' XFSZ
		exec env VORLAN_PREFERENCES_FILE="$work/preferences" timeout 60 "$player" --data "$data" --fixed-dt 0.02 --random-seed 1 "$@" 2>&1
	) | cat >"$out"
	status=${PIPESTATUS[0]}
}
reset_old
rm -rf "$targets/limited"
limited_run --frames 30 --screenshot "$old.shot.png" --audio-out "$old.mix.wav" --screenshot-every 10 "$targets/limited"
[ "$status" -eq 1 ] || fail "outputs that cannot be written: exit status $status, expected 1"
for line in "-> the last frame could not be written to $old.shot.png" "-> 0 frames written to $targets/limited" \
	"-> 3 frames could not be written to $targets/limited" "-> the mix could not be written to $old.mix.wav: "; do
	grep -q -F -- "$line" "$out" || fail "outputs that cannot be written: no line '$line'"
done
for name in shot.png mix.wav; do
	[ "$(cat "$old.$name")" = "old $name" ] || fail "outputs that cannot be written: $old.$name was not kept"
done
[ -z "$(ls -A "$targets/limited")" ] || fail "outputs that cannot be written: $targets/limited holds $(ls -A "$targets/limited")"
[ -z "$(leftovers)" ] || fail "outputs that cannot be written: left $(leftovers)"
[ "$failed" -ne 0 ] && tail -20 "$out"

# The same for the touches of a window, on a display of the test's own.
if command -v Xvfb >/dev/null; then
	if start_virtual_display "$work"; then
		failed_before=$failed
		echo "old touches" >"$old.touches"
		export DISPLAY="$display"
		limited_run --window --frames 5 --record-touches "$old.touches"
		unset DISPLAY
		[ "$status" -eq 1 ] || fail "touches that cannot be written: exit status $status, expected 1"
		grep -q -F -- "-> the touches could not be written to $old.touches: " "$out" || fail "touches that cannot be written: not said"
		[ "$(cat "$old.touches")" = "old touches" ] || fail "touches that cannot be written: $old.touches was not kept"
		[ -z "$(leftovers)" ] || fail "touches that cannot be written: left $(leftovers)"
		[ "$failed" -ne "$failed_before" ] && tail -20 "$out"
		kill "$xvfb" 2>/dev/null
		wait "$xvfb" 2>/dev/null
	else
		fail "the virtual X server did not start: $(cat "$work/xvfb.txt")"
	fi
else
	echo "SKIP: touches that cannot be written (no Xvfb for a window)"
fi

chmod 755 "$targets/readonly"
rm -rf "$work"
[ "$failed" -eq 0 ] && echo "PASS"
exit $((failed > 0))
