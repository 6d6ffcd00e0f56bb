#!/usr/bin/env bash
# Composer mode with the real program: enter a song, save it through the menu's dialog, build,
# close; start again with the song file and build: the same output.bin. Then open that
# output.bin through "Open Music File", and name it on the command line, and build again:
# the same output.bin each time.
EXE=$1
source "$(dirname "$0")/composer_lib.sh"
SONG="$WORK/songs/first song.ombrix"
mkdir -p "$WORK/songs"

start_composer '^Untitled - Tarnvel Ombrix Tracker v1.87$' --composer
enter_song
expect_caption 'Untitled* - Tarnvel Ombrix Tracker v1.87'
xdotool key ctrl+s
answer_file_dialog 'Save Music File As' "$WORK/songs/first song"
wait_until 10 test -f "$SONG" || fail "no song file after saving"
head -n 1 "$SONG" | grep -qx 'Tarnvel Ombrix Song 1' || fail "the song file does not begin as one"
expect_caption 'first song.ombrix - Tarnvel Ombrix Tracker v1.87'
build_from_menu
BEFORE=$(hex_of "$OUT")
cp "$OUT" "$WORK/built-before.bin"
close_window
wait_ended

start_composer '^first song.ombrix - Tarnvel Ombrix Tracker v1.87$' "$SONG"
build_from_menu
[ "$(hex_of "$OUT")" = "$BEFORE" ] || fail "output.bin from the reopened song differs: $(hex_of "$OUT") vs $BEFORE"
grep -qx 'Tempo 9' "$SONG" || fail "the song file does not hold the Tempo typed"

# The music data itself, opened through the menu: its box says what it cannot hold.
xdotool key ctrl+o
answer_file_dialog 'Open Music File' "$WORK/built-before.bin"
answer_box 'Music Data' Return
expect_caption 'Untitled* - Tarnvel Ombrix Tracker v1.87'
build_from_menu
[ "$(hex_of "$OUT")" = "$BEFORE" ] || fail "output.bin from the opened output.bin differs: $(hex_of "$OUT") vs $BEFORE"

# Unsaved now: closing asks, and Discard ends the program.
close_window
answer_box 'Tarnvel Ombrix Tracker' 'Tab space' # Discard
wait_ended

# The output.bin named on the command line opens the same way, its box once the window shows.
start_composer '^Untitled\* - Tarnvel Ombrix Tracker v1.87$' "$WORK/built-before.bin"
answer_box 'Music Data' Return
build_from_menu
[ "$(hex_of "$OUT")" = "$BEFORE" ] || fail "output.bin from the output.bin on the command line differs"
close_window
answer_box 'Tarnvel Ombrix Tracker' 'Tab space'
wait_ended
echo "composer save and reopen: ok"
