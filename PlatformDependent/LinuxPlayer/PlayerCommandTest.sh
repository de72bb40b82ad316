#!/usr/bin/env bash
# Runs vorlan-player end to end, headless, and checks what it prints and how
# it exits.
#   PlayerCommandTest.sh no-main-data PLAYER WORKDIR  an empty data folder: the
#       two failure texts, exit status 1; a data folder that does not exist or
#       is a file: the player's text naming it, exit status 1, before start-up
#   PlayerCommandTest.sh damaged-main-data PLAYER DATADIR WORKDIR  the built
#       mainData with a header version of 0, and one that cannot be opened
#       (no read permission): the reader's reason, then the two failure texts,
#       exit status 1
#   PlayerCommandTest.sh damaged-asset-files PLAYER DATADIR WORKDIR  the built
#       data with sharedassets.assets or the built-in resources missing,
#       empty, truncated or with a header version of 0: the file's name and
#       the reader's reason; without the shared assets the player stops with
#       exit status 1, without the built-in resources it runs (status 0)
#   PlayerCommandTest.sh damaged-object-table PLAYER DATADIR WORKDIR  the built
#       data with the time manager's entry in mainData's object table
#       damaged (its byte start, byte size or type ID set to 0x7fffffff,
#       0xffffffff or 0x80000000): the manager that cannot be read, the
#       graphics start-up's failure, exit status 1 (and, in a sanitizer build,
#       nothing left unfreed)
#   PlayerCommandTest.sh built-data PLAYER DATADIR    the built data, a fake
#       clock of 0.02 s: the start-up lines in order, the first scene loaded,
#       its script turning the street lamp a quarter turn every 50 frames,
#       120 frames with one fixed step each, the termination, exit status 0;
#       with --startup-times, one frame and the closing line of where the
#       time to it went; no window library or web library loaded
#   PlayerCommandTest.sh missing-required-service PLAYER DATADIR WORKDIR  a
#       player whose registration withholds the contact converter, on the
#       built data: one line naming it, no scene loaded, no frame run, exit
#       status 1 (and, in a sanitizer build, nothing left unfreed)
#   PlayerCommandTest.sh no-engine-assembly PLAYER DATADIR WORKDIR  the built
#       data without VorlanEngine.dll: the script host reports the missing
#       assembly and every engine class it looks up, and the game runs on
#       without scripts
#   PlayerCommandTest.sh screenshots PLAYER DATADIR WORKDIR GOLDEN TOUCHES
#           WIDTH HEIGHT [FRAMES DT]
#       a run of FRAMES frames (30) on a fixed clock of DT s (0.02) with the
#       touches of the script TOUCHES and preferences of its own: every
#       third of the run and the
#       last written as PNG pictures of WIDTH x HEIGHT (the screen as the
#       scene leaves it: upright, whether portrait or landscape), and where
#       they went said; the last frame matches the golden picture GOLDEN
#       within 8 in every channel of every pixel; a second run of the same
#       gives the same bytes in every picture; a folder that cannot be made
#       refused before start-up. With VORLAN_REGENERATE_GOLDEN=1 in the
#       environment the last frame replaces GOLDEN instead of being compared
#       with it (Tools/regenerate-golden-images).
#   PlayerCommandTest.sh options PLAYER WORKDIR       --help and bad options
#       (numbers with a space before or after them among them)
set -uo pipefail

mode=$1
player=$2
folder=$3

fail() {
	echo "FAIL: $*"
	echo "--- output ---"
	cat "$out"
	exit 1
}

# shellcheck source=TestHelpers.sh
. "$(dirname "$0")/TestHelpers.sh"

# A sanitizer build reports what it finds (leaks at exit included) on the
# output: a refused start-up must leave nothing behind either.
no_sanitizer_report() {
	grep -q -F "Sanitizer" "$out" && fail "$1: a sanitizer report"
	return 0
}

out=$(mktemp)
trap 'rm -f "$out"' EXIT

case "$mode" in
no-main-data)
	rm -rf "$folder/EmptyData"
	mkdir -p "$folder/EmptyData"
	"$player" --data "$folder/EmptyData" --frames 5 >"$out" 2>&1
	status=$?
	[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
	expect_in_order "$out" "-> registered vorlan classes" "-> applicationDidFinishLaunching()" \
		"No mainData file was found, quitting player!" "   engine intialization failed"
	grep -q -F "frames run" "$out" && fail "a frame ran after a failed start-up"
	no_sanitizer_report "an empty data folder"
	# A data folder that is missing, or a file, is refused before the
	# managed runtime starts, with the player's own text.
	printf 'not a folder' >"$folder/EmptyData/mainData"
	for data in "$folder/EmptyData/missing" "$folder/EmptyData/mainData"; do
		"$player" --data "$data" --frames 5 >"$out" 2>&1
		status=$?
		[ "$status" -eq 1 ] || fail "--data $data: exit status $status, expected 1"
		case "$data" in
		*/missing) expect_in_order "$out" "vorlan-player: No mainData file was found: the data folder $data does not exist" ;;
		*) expect_in_order "$out" "vorlan-player: No mainData file was found: $data is not a folder" ;;
		esac
		grep -q -F "MONO_PATH" "$out" && fail "--data $data: the managed runtime was given the folder"
		grep -q -F "registered" "$out" && fail "--data $data: the player started"
	done
	;;
damaged-main-data)
	work=$4
	rm -rf "$work/DamagedData"
	mkdir -p "$work/DamagedData"
	cp "$folder/mainData" "$work/DamagedData/mainData"
	# The header's version, big-endian at offset 8.
	printf '\x00\x00\x00\x00' | dd of="$work/DamagedData/mainData" bs=1 seek=8 conv=notrunc status=none
	"$player" --data "$work/DamagedData" --frames 5 >"$out" 2>&1
	status=$?
	[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
	expect_in_order "$out" "mainData cannot be read: format version 0 is not one that can be read" \
		"PlayerInitEngineNoGraphics settings: Could not preload global game manager #0" "   engine intialization failed"
	no_sanitizer_report "mainData of version 0"
	# Unreadable: its reason, not a length of 0. Root reads any file unless it
	# gives up the capabilities that override the permission bits.
	cp "$folder/mainData" "$work/DamagedData/mainData"
	chmod 000 "$work/DamagedData/mainData"
	refused=()
	[ "$(id -u)" -eq 0 ] && refused=(setpriv --bounding-set=-dac_override,-dac_read_search)
	"${refused[@]}" "$player" --data "$work/DamagedData" --frames 5 >"$out" 2>&1
	status=$?
	chmod 644 "$work/DamagedData/mainData"
	[ "$status" -eq 1 ] || fail "unreadable mainData: exit status $status, expected 1"
	expect_in_order "$out" "mainData cannot be read: Permission denied" \
		"PlayerInitEngineNoGraphics settings: Could not preload global game manager #0" "   engine intialization failed"
	no_sanitizer_report "unreadable mainData"
	;;
damaged-asset-files)
	work=$4
	for file in sharedassets.assets "vorlan default resources"; do
		for damage in missing empty truncated version-0; do
			rm -rf "$work/DamagedAssets"
			mkdir -p "$work/DamagedAssets"
			cp "$folder"/* "$work/DamagedAssets/"
			damaged="$work/DamagedAssets/$file"
			size=$(stat -c %s "$damaged")
			case "$damage" in
			missing) rm "$damaged"; reason="No such file or directory" ;;
			empty) : >"$damaged"; reason="the file has 0 bytes, fewer than the 12-byte header" ;;
			truncated) truncate -s 100 "$damaged"; reason="the header gives a file size of $size bytes, but the file has 100" ;;
			version-0)
				printf '\x00\x00\x00\x00' | dd of="$damaged" bs=1 seek=8 conv=notrunc status=none
				reason="format version 0 is not one that can be read" ;;
			esac
			"$player" --data "$work/DamagedAssets" --frames 5 --fixed-dt 0.02 >"$out" 2>&1
			status=$?
			expect_in_order "$out" "-> applicationDidFinishLaunching()" "$file cannot be read: $reason"
			if [ "$file" = sharedassets.assets ]; then
				[ "$status" -eq 1 ] || fail "$file $damage: exit status $status, expected 1"
				expect_in_order "$out" "$file cannot be read: $reason" "   engine intialization failed"
				grep -q -F "frames run" "$out" && fail "$file $damage: a frame ran without the shared assets"
				no_sanitizer_report "$file $damage"
			else
				[ "$status" -eq 0 ] || fail "$file $damage: exit status $status, expected 0"
				expect_in_order "$out" "$file cannot be read: $reason" "End Load File completely" \
					"Spinner: Street Lamp starts turning" "-> 5 frames run"
				no_sanitizer_report "$file $damage"
			fi
		done
	done
	rm -rf "$work/DamagedAssets"
	;;
damaged-object-table)
	work=$4
	rm -rf "$work/DamagedTable"
	mkdir -p "$work/DamagedTable"
	cp "$folder"/* "$work/DamagedTable/"
	for field in 1 2 3; do
		for value in 0x7fffffff 0xffffffff 0x80000000; do
			cp "$folder/mainData" "$work/DamagedTable/mainData"
			# An entry is the file ID, byte start, byte size and type ID (4
			# bytes each), the class ID and the destroyed flag (2 bytes each);
			# the time manager (class 5) has file ID 8, between 7 and 9.
			python3 - "$work/DamagedTable/mainData" "$field" "$value" <<-'EOF' || fail "no object table entry of the time manager in mainData"
				import struct, sys
				path, field, value = sys.argv[1], int(sys.argv[2]), int(sys.argv[3], 0)
				data = bytearray(open(path, "rb").read())
				def entry(at, fileID):
				    return at >= 0 and struct.unpack_from("<i", data, at)[0] == fileID
				at = next(i for i in range(20, len(data) - 40) if entry(i, 8) and entry(i - 20, 7) and entry(i + 20, 9)
				          and struct.unpack_from("<H", data, i + 16)[0] == 5)
				struct.pack_into("<I", data, at + 4 * field, value)
				open(path, "wb").write(data)
			EOF
			"$player" --data "$work/DamagedTable" --frames 5 >"$out" 2>&1
			status=$?
			[ "$status" -eq 1 ] || fail "field $field set to $value: exit status $status, expected 1"
			expect_in_order "$out" "-> applicationDidFinishLaunching()" "The object with file ID 8 cannot be read" \
				"PlayerInitEngineGraphics: Could not load global game manager #7" "   gfx intialization failed"
			grep -q -F "frames run" "$out" && fail "field $field set to $value: a frame ran after a failed start-up"
			no_sanitizer_report "field $field set to $value"
		done
	done
	rm -rf "$work/DamagedTable"
	;;
built-data)
	[ -f "$folder/mainData" ] || fail "no built data at $folder/mainData"
	(cd "$folder/.." && "$player" --data "$(basename "$folder")" --frames 120 --fixed-dt 0.02 --random-seed 1) >"$out" 2>&1
	status=$?
	[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
	classes=$(grep -c "^Vorlan runtime class registered -\?[0-9]*$" "$out")
	[ "$classes" -eq 86 ] || fail "$classes class registration lines, expected 86"
	expect_in_order "$out" "Vorlan runtime class registered" "-> registered vorlan classes" \
		"-> registered mono modules" "-> applicationDidFinishLaunching()" \
		"End Load File completely" \
		"Spinner: Street Lamp starts turning at 90 degrees per second" \
		"Spinner: Street Lamp has turned 90 degrees by frame 50, local rotation (0.000, 0.707, 0.000, 0.707)" \
		"Spinner: Street Lamp has turned 180 degrees by frame 100, local rotation (0.000, 1.000, 0.000, 0.000)" \
		"-> applicationWillTerminate()" \
		"-> 120 frames run, 120 fixed steps, game time 2.3800 s"
	grep -q -F "intialization failed" "$out" && fail "a start-up step failed"
	grep -q -F "OpenGLES error" "$out" && fail "a GL error was reported"
	# The managed runtime started and found the engine's assembly and classes.
	grep -q -F "Failed loading assembly" "$out" && fail "an assembly did not load"
	grep -q -F "couldn't be found" "$out" && fail "the script host missed a managed class"
	# Every script resolved and ran without a script error or exception.
	grep -q -F "Couldn't load the script" "$out" && fail "a script did not resolve"
	grep -q -F "Script error" "$out" && fail "a script error was reported"
	grep -q -F "Exception" "$out" && fail "a script threw"
	grep -q -F -- "-> start-up" "$out" && fail "the start-up times were printed unasked"
	# Asked for, where the time to the first frame went: the player's last
	# line (a sanitizer's report may follow it), every part named, the parts
	# adding up to the whole.
	(cd "$folder/.." && "$player" --data "$(basename "$folder")" --frames 1 --fixed-dt 0.02 --startup-times) >"$out" 2>&1
	status=$?
	[ "$status" -eq 0 ] || fail "--startup-times: exit status $status, expected 0"
	expect_in_order "$out" "-> 1 frames run" "-> start-up to the first frame"
	times=$(grep -v -e '^-*$' -e '^Suppressions used:' -e '^ *count *bytes template' -e '^ *[0-9][0-9]* *[0-9][0-9]* ' "$out" | tail -n 1)
	python3 - "$times" <<'PY' || fail "--startup-times: $times"
import re, sys
number = r"(\d+\.\d{4}) s"
parts = ["link and load", "graphics", "audio", "physics", "scripts", "first scene", "other"]
match = re.fullmatch(r"-> start-up to the first frame " + number + ": " + ", ".join(p + " " + number for p in parts), sys.argv[1])
assert match, "not the line of the start-up times"
total, *times = (float(value) for value in match.groups())
assert abs(total - sum(times)) <= 0.0005, "the parts do not add up to the whole"
for part, seconds in zip(parts, times):
    assert seconds > 0 or part in ("audio", "physics"), part + " took no time"
PY
	# A headless run loads neither the window library nor the web library
	# (each brings some thirty more): the dynamic loader's list of what it
	# loaded names the GL library, and neither of them.
	(cd "$folder/.." && LD_DEBUG=files "$player" --data "$(basename "$folder")" --frames 1 --fixed-dt 0.02) >/dev/null 2>"$out.libraries"
	grep -q "file=libEGL.so.1 " "$out.libraries" || fail "the dynamic loader did not list what it loaded"
	if grep -E "file=lib(SDL2|curl)" "$out.libraries"; then
		fail "a headless run loaded the window library or the web library"
	fi
	rm -f "$out.libraries"
	;;
missing-required-service)
	"$player" --data "$folder" --frames 5 --fixed-dt 0.02 >"$out" 2>&1
	status=$?
	[ "$status" -eq 1 ] || fail "exit status $status, expected 1"
	expect_in_order "$out" "-> registered vorlan classes" "-> applicationDidFinishLaunching()" \
		"Required engine service not installed: ContactMessageConverter"
	lines=$(grep -c "Required engine service" "$out")
	[ "$lines" -eq 1 ] || fail "$lines lines about missing services, expected 1"
	# The line names that seam and no other (the start-up's last output may
	# leave a space before it).
	grep -q -x "^ *Required engine service not installed: ContactMessageConverter" "$out" || fail "the line names more than the withheld seam"
	grep -q -F "End Load File completely" "$out" && fail "the first scene was loaded"
	grep -q -F "frames run" "$out" && fail "frames were run"
	no_sanitizer_report "missing required service"
	;;
no-engine-assembly)
	work=$4
	rm -rf "$work/NoEngineAssembly"
	mkdir -p "$work/NoEngineAssembly/Data"
	cp "$folder/mainData" "$folder/sharedassets.assets" "$folder/resources.assets" "$folder/vorlan default resources" "$work/NoEngineAssembly/Data/"
	"$player" --data "$work/NoEngineAssembly/Data" --frames 10 --fixed-dt 0.02 >"$out" 2>&1
	status=$?
	[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
	expect_in_order "$out" "-> applicationDidFinishLaunching()" \
		"Loading script assembly \"$work/NoEngineAssembly/Data/VorlanEngine.dll\" failed!" \
		"Mono Class Component couldn't be found! This might lead to random crashes later on!" \
		"Mono Class Keyframe couldn't be found! This might lead to random crashes later on!" \
		"Mono Class StackTraceUtility and method SetProjectFolder couldn't be found! This might lead to random crashes later on!" \
		"End Load File completely" "-> 10 frames run"
	classes=$(grep -c "^Mono Class [A-Za-z0-9]* couldn't be found! This might lead to random crashes later on!" "$out")
	[ "$classes" -eq 48 ] || fail "$classes missing engine classes reported, expected 48"
	methods=$(grep -c "^Mono Class [A-Za-z]* and method [A-Za-z]* couldn't be found!" "$out")
	[ "$methods" -eq 7 ] || fail "$methods missing methods reported, expected 7"
	;;
screenshots)
	work=$4
	golden=$5
	touches=$6
	width=$7
	height=$8
	# How long the run goes (frames of fixed seconds), 30 of 0.02 s unless
	# given; a picture every third of it.
	frames=${9:-30}
	dt=${10:-0.02}
	every=$((frames / 3))
	rm -rf "$work/Screenshots"
	# The same run twice, into two folders, each from no preferences.
	for run in first second; do
		rm -f "$work/preferences"
		VORLAN_PREFERENCES_FILE="$work/preferences" "$player" --data "$folder" --frames "$frames" --fixed-dt "$dt" --random-seed 1 --touch-script "$touches" \
			--screenshot-every "$every" "$work/Screenshots/$run/every" --screenshot "$work/Screenshots/$run/last/frame.png" >"$out" 2>&1
		status=$?
		[ "$status" -eq 0 ] || fail "$run run: exit status $status, expected 0"
		expect_in_order "$out" "-> applicationDidFinishLaunching()" "-> the last frame written to $work/Screenshots/$run/last/frame.png" \
			"-> 3 frames written to $work/Screenshots/$run/every" "-> $frames frames run"
		grep -q -F "Failed to" "$out" && fail "$run run: a screenshot failed"
		grep -q -F "Exception" "$out" && fail "$run run: a script threw"
	done
	pictures="$(printf 'every/frame-%06d.png ' "$every" $((2 * every)) $((3 * every)))last/frame.png"
	for picture in $pictures; do
		expect_png_header "$work/Screenshots/first/$picture" "$width" "$height"
		cmp -s "$work/Screenshots/first/$picture" "$work/Screenshots/second/$picture" || fail "$picture differs between two runs of the same"
	done
	[ "$(find "$work/Screenshots/first/every" -type f | wc -l)" -eq 3 ] || fail "other frames than $every, $((2 * every)) and $((3 * every)) written"
	# The scene as drawn: the golden picture, give or take a step of
	# the 16-bit surface.
	match_golden "$work/Screenshots/first/last/frame.png" "$golden"
	"$player" --data "$folder" --frames 1 --screenshot-every 1 /dev/null/frames >"$out" 2>&1
	status=$?
	[ "$status" -eq 2 ] || fail "an impossible screenshot folder exited with $status, expected 2"
	grep -q -F "vorlan-player: cannot make the screenshot folder /dev/null/frames" "$out" || fail "the impossible folder gave no reason"
	grep -q -F "registered" "$out" && fail "an impossible screenshot folder: the player started"
	rm -rf "$work/Screenshots"
	;;
options)
	"$player" --help >"$out" 2>&1
	[ $? -eq 0 ] || fail "--help did not exit with 0"
	expect_in_order "$out" "Usage: vorlan-player" "loads its first scene and plays it" "OpenGL ES 1.1 draws every frame" \
		"into an off-screen 320 x 480 surface" "unless --fixed-dt is given" \
		"\$XDG_DATA_HOME/vorlan/preferences" "\$VORLAN_PREFERENCES_FILE" "--data DIR" "--frames N" "--fixed-dt SECONDS" "--window" \
		"--record-touches FILE" "16 fingers down at once" "--random-seed N" "--screenshot FILE" "--screenshot-every N DIR"
	grep -q -F "Ticks run in real time, 120 a second" "$out" || fail "--help does not tell the tick rate"
	# A window without a display is refused before anything starts (SDL's
	# fallback driver would show nothing).
	env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$player" --window --frames 1 >"$out" 2>&1
	status=$?
	[ "$status" -eq 1 ] || fail "--window without a display exited with $status, expected 1"
	grep -q -F -- "vorlan-player: --window needs a display, but there is none" "$out" || fail "--window without a display gave no reason"
	grep -q -F "registered" "$out" && fail "--window without a display: the player started"
	# The touches recorded are a window's; a file that cannot be written is
	# refused before anything starts.
	"$player" --record-touches "$out.touches" --frames 1 >"$out" 2>&1
	status=$?
	[ "$status" -eq 2 ] || fail "--record-touches without --window exited with $status, expected 2"
	grep -q -F -- "--record-touches records the touches of a window: it needs --window" "$out" || fail "--record-touches without --window gave no reason"
	"$player" --window --record-touches /dev/null/touches.txt --frames 1 >"$out" 2>&1
	status=$?
	[ "$status" -eq 2 ] || fail "an unwritable --record-touches exited with $status, expected 2"
	grep -q -F "vorlan-player: cannot write the touches to /dev/null/touches.txt" "$out" || fail "an unwritable --record-touches gave no reason"
	# A number is the whole argument: a space before it is refused as one
	# after it is, and the value is shown in quotes.
	for value in " 5" "5 "; do
		for option in --frames --fixed-dt --random-seed; do
			"$player" "$option" "$value" >"$out" 2>&1
			status=$?
			[ "$status" -eq 2 ] || fail "$option '$value' exited with $status, expected 2"
			grep -q -F -- "$option takes" "$out" && grep -q -F -- ", not '$value'" "$out" || fail "$option '$value' gave no reason"
		done
	done
	for bad in "--frames" "--frames x" "--frames -3" "--fixed-dt 0" "--fixed-dt nan" "--bogus" "--screenshot" \
		"--screenshot-every 0 dir" "--screenshot-every 5" "--screenshot-every x dir" "--random-seed" "--record-touches"; do
		# shellcheck disable=SC2086
		"$player" $bad >"$out" 2>&1
		status=$?
		[ "$status" -eq 2 ] || fail "'$bad' exited with $status, expected 2"
		grep -q -F "Usage: vorlan-player" "$out" || fail "'$bad' printed no usage"
	done
	;;
*)
	echo "unknown mode $mode"
	exit 2
	;;
esac
echo "PASS: $mode"
