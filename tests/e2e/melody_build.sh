#!/usr/bin/env bash
# Writes a short melody into the real program with synthetic X11 pointer and key input
# (piano right-clicks, key-off marks and cursor moves on the grid, a scroll past column 15,
# an octave change), builds it from the menu, and compares the output.bin that appears beside
# the executable byte for byte with the bytes the compile rules give.
EXE=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/menu.sh"

OUT="$(dirname "$EXE")/output.bin"
rm -f "$OUT"

# The header: Intro 300 (2C 01), Tempo 12 (0C 18 30). The song's words after the swallowed
# lead-in word, by step:
#   0   Track 1 C1 084 (delay 0: Track 4 on the same step), Track 4 F2 149 -> 549
#   1   Track 1 E1 088 -> 488
#   2   Track 1 G1 08B (delay 0), Track 3 A0 02D -> 42D
#   3   Track 1 C#2 105 (delay 0), Track 3 F#1 0AA -> 4AA
#   4   Track 1 key-off 000 -> 800 (two steps to the next event)
#   6   Track 3 key-off 020: eight steps to the next event, so 020 C01 C01
#   14  Track 6 D4 266 -> 666        15  Track 6 B4 26F -> 66F (base octave 2)
#   16  Track 6 G#2 16C -> 56C       17  Track 6 key-off 060, the last, -> 460
# Fifteen words in pairs of three bytes; the odd last one is closed with FF0.
EXPECTED_BYTES="2c 01 0c 18 30
    08 49 54  48 8b 08  42 d5 10  4a a0 80  02 01 c0  c0 16 66  66 fc 56  46 00 ff"
EXPECTED=$(echo $EXPECTED_BYTES | tr -d ' ')

# Grid cell (column, row): its centre, below the menu bar and inside the sunken border.
grid_click() { click_at "$1" $((118 + 28 * $2 + 13)) $((MENU_HEIGHT + 18 + 24 * $3 + 11)); }
# Keyboard picture point (x, y): the picture stands at (64, 232) under the menu bar.
piano_right_click() { click_at 3 $((64 + $1)) $((MENU_HEIGHT + 232 + $2)); }
white_key() { piano_right_click $((168 * $1 + 12 + 24 * $2)) 60; }  # pictured octave, letter
black_key() { piano_right_click $((168 * $1 + 24 * ($2 + 1))) 20; } # pictured octave, letter

start_program

# Intro 300 and Tempo 12, typed into their fields.
click_at 1 30 249
xdotool key ctrl+a
xdotool type --delay 30 300
click_at 1 30 315
xdotool key ctrl+a
xdotool type --delay 30 12
grid_click 1 0 0 # back to the grid: the Tempo field's rule runs

# Track 1 from step 0: one right-click per note, then a key-off mark on step 4.
white_key 1 0 # C1
white_key 1 2 # E1
white_key 1 4 # G1
black_key 2 0 # C#2
grid_click 3 4 0
# Track 4, step 0.
grid_click 1 0 3
white_key 2 3 # F2
# Track 3 from step 2, key-off on step 6.
grid_click 1 2 2
white_key 0 5 # A0
black_key 1 3 # F#1
grid_click 3 6 2
# Base octave 2: two clicks on the octave selector's right arrow.
click_at 1 566 $((MENU_HEIGHT + 224))
click_at 1 566 $((MENU_HEIGHT + 224))
# Track 6 from step 14: the second note is entered in column 15, so its release scrolls the
# view, and so does the next; the key-off goes into column 15 of the scrolled view (step 17).
grid_click 1 14 5
white_key 2 1 # D4
white_key 2 6 # B4
black_key 0 4 # G#2
grid_click 3 15 5

# "Build Music Data!" from the "Build" menu.
choose_build
answer_success_box

wait_until 10 output_written || fail "no output.bin beside the executable"
GOT=$(od -An -v -tx1 "$OUT" | tr -d ' \n')
if [ "$GOT" != "$EXPECTED" ]; then
    echo "expected: $(echo "$EXPECTED" | sed 's/../& /g')" >&2
    echo "got:      $(echo "$GOT" | sed 's/../& /g')" >&2
    fail "output.bin differs from the expected bytes"
fi

close_program # the main window is active again once the box has closed
echo "melody build: ok"
