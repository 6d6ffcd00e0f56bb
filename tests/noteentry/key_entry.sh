#!/usr/bin/env bash
# Notes from the computer keyboard in the real program, through real X11 key events, with the
# keyboard layout LAYOUT set on the X server (us, fr, de): the keys' places decide, not their
# letters. The classic program first, where the same keys change nothing on the screen; then
# composer mode with a song file, whose notes are saved with Ctrl+S and compared line by line.
#   key_entry.sh PROGRAM LAYOUT
EXE=$1
LAYOUT=$2
source "$(dirname "$0")/../e2e/composer_lib.sh"

# The key names, in LAYOUT, of the places the test presses: the places of Z, S, Q, 2, W, P, 1,
# the key left of 1, and A (which enters nothing) on a US keyboard.
case "$LAYOUT" in
us) PLACES=(z s q 2 w p 1 grave a) ;;
# AZERTY: the key labelled A stands where Q is, W where Z is, Z where W is; Q is no note key.
fr) PLACES=(w s a eacute z p ampersand twosuperior q) ;;
# QWERTZ: Y and Z swap places. The key left of 1 is a dead circumflex, a keysym that AltGr+Ä
# gives too, and xdotool would press that one for the name: it goes by its X11 key code, 49.
de) PLACES=(y s q 2 w p 1 49 a) ;;
*) fail "no key names for layout $LAYOUT" ;;
esac
read -r Z_PLACE S_PLACE Q_PLACE TWO_PLACE W_PLACE P_PLACE ONE_PLACE GRAVE_PLACE A_PLACE <<<"${PLACES[*]}"

setxkbmap -layout "$LAYOUT" || fail "setxkbmap could not set the layout $LAYOUT"
# The key at the place of a US "Q" (AD01) has the layout's own letter there.
xkbcomp -xkb "$DISPLAY" "$WORK/keymap.xkb" 2>/dev/null || fail "xkbcomp could not read the keymap"
ad01=$(awk '/key <AD01>/ { f = 1 } f && /symbols/ { print; exit }' "$WORK/keymap.xkb")
case "$LAYOUT" in fr) want=a ;; *) want=q ;; esac
echo "$ad01" | grep -q "\[ *$want," || fail "the X server's layout is not $LAYOUT: AD01 is $ad01"
export XDG_DATA_HOME="$WORK/data" # no recovery copies of other runs are offered
export XDG_CONFIG_HOME="$WORK/config" # nor settings of other runs kept

# The window's client area as it shows now, as one checksum.
client_area_sum() {
    screenshot
    /usr/bin/convert "$WORK/shot.png" -crop "${CLIENT_W}x${CLIENT_H}+${CLIENT_X}+${CLIENT_Y}" \
        +repage rgb:- | md5sum
}
looks_as_at_start() { [ "$(client_area_sum)" = "$START_SUM" ]; }

# --- Classic: every note key, the octave keys and auto-repeat change nothing at all. ---
start_program
expect_grid_pixels "13 11 0,255,0" # the cursor on track 1, step 0
START_SUM=$(client_area_sum)
xdotool key "${PLACES[@]}" Prior Prior Next shift+"$Z_PLACE"
xdotool keydown "$Q_PLACE"
sleep 1 # held past the auto-repeat delay (the X server repeats from 660 ms)
xdotool keyup "$Q_PLACE"
# Down then Up: once the cursor has come back, every key before them has been handled.
xdotool key Down
expect_grid_pixels "13 35 0,255,0"
xdotool key Up
wait_until 10 looks_as_at_start || fail "classic: the keys changed what the window shows"
close_program
# The window went before alt+F4 was let go: Alt must not stay held for the keys to come.
xdotool keyup alt F4

# --- Composer mode with a song file. ---
SONG="$WORK/keys.ombrix"
printf 'Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 1\nView 0\nCursor 0 0\nEnd\n' >"$SONG"
start_composer "^keys.ombrix - ${CAPTION}\$" "$SONG"
wait_until 20 window_active "$WID" || fail "the composer's window did not become active"
expect_grid_pixels "13 11 0,255,0" # painted, the cursor on track 1, step 0

# Octaves 0-2: C0 C#0 C1 C#1 D1 on track 1; the A place enters nothing and keeps the cursor.
xdotool key "$Z_PLACE" "$S_PLACE" "$Q_PLACE" "$TWO_PLACE" "$W_PLACE" "$A_PLACE"
# Octaves 1-3: C1, E3, a key-off from "1".
xdotool key Prior "$Z_PLACE" "$P_PLACE" "$ONE_PLACE"
# Track 2: a key-off from the key left of 1 on step 8, then back onto it with Ctrl+Left and,
# in octaves 0-2, C0 over it.
xdotool key Down "$GRAVE_PLACE" ctrl+Left Next Next "$Z_PLACE"
# Held past the auto-repeat delay: one D1 on step 9.
xdotool keydown "$W_PLACE"
sleep 1
xdotool keyup "$W_PLACE"
xdotool key ctrl+s

EXPECTED="Tarnvel Ombrix Song 1
Intro 0
Breaks 4
Tempo 5
Length 10
View 0
Cursor 10 1
0 C0 . . . . .
1 C#0 . . . . .
2 C1 . . . . .
3 C#1 . . . . .
4 D1 . . . . .
5 C1 . . . . .
6 E3 . . . . .
7 off . . . . .
8 . C0 . . . .
9 . D1 . . . .
End"
saved() { [ "$(cat "$SONG")" = "$EXPECTED" ]; }
if ! wait_until 10 saved; then
    diff <(echo "$EXPECTED") "$SONG" >&2 || true
    cat "$WORK/program.log" >&2
    fail "layout $LAYOUT: the saved song differs from the notes typed"
fi
# Without a MIDI system the program says nothing about it.
if grep -qi 'jack\|alsa\|midi' "$WORK/program.log"; then
    cat "$WORK/program.log" >&2
    fail "the program complained about the missing MIDI system"
fi
close_program # saved: no question
echo "key entry ($LAYOUT): ok"
