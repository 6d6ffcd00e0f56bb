#!/usr/bin/env bash
# The composer window with the real program on Xvfb: resized to 1920 x 1080 its grid shows 64
# steps; a song plays with the ruler's red mark under the step heard; a click on a track's
# caption mutes it (grey) and Ctrl+click solos another; a click on a patch caption opens the
# instrument editor titled with its track, beside the main window.
EXE=$1
source "$(dirname "$0")/composer_lib.sh"

SONG="$WORK/tune.ombrix"
{
    printf 'Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 3\nLength 96\nView 0\nCursor 0 0\n'
    for step in $(seq 0 4 92); do printf '%d C4 . E4 . . .\n' "$step"; done
    printf 'End\n'
} >"$SONG"

start_composer '^tune.ombrix - Tarnvel Ombrix Tracker v1.87$' "$SONG"

# A menu opened with the mouse and closed with Escape gives the keyboard back to the grid at
# once: the next note key enters its note (the caption shows the change).
MENU_ENTRY_X=$(menu_bar_entry_x 1) || true
[ -n "$MENU_ENTRY_X" ] || fail "no File entry in the menu bar"
click_at 1 "$MENU_ENTRY_X" $((MENU_HEIGHT / 2))
wait_until 10 menu_shown || fail "the File menu did not open"
xdotool key Escape
menu_gone() { ! menu_shown; }
wait_until 10 menu_gone || fail "the File menu did not close"
xdotool key z
expect_caption 'tune.ombrix* - Tarnvel Ombrix Tracker v1.87'

# 1920 x 1080: the grid reaches step 63, its row lines drawn up to there.
xdotool windowsize "$WID" 1920 1080
client_is_wide() { read_client_geometry && [ "$CLIENT_W" -ge 1920 ]; }
wait_until 10 client_is_wide || fail "the window was not resized (client ${CLIENT_W}x${CLIENT_H})"
# Row 0's separator under column 63 (the beat line colour) and track 2's cell there.
expect_grid_pixels "$((28 * 63 + 5)) 22 180,0,90
$((28 * 63 + 5)) 29 0,255,255"
import -window "$WID" "$WORK/wide.png"

# Play Song: the red mark shows in the ruler, under a step of the grid.
xdotool key --window "$WID" F5
mark_shown() {
    screenshot
    local x y=$((CLIENT_Y + MENU_HEIGHT + 13))
    for x in $(seq $((CLIENT_X + 118)) 28 $((CLIENT_X + 118 + 28 * 63))); do
        [ "$(pixel "$((x + 10))" "$y")" = "255,0,0" ] && return 0
    done
    return 1
}
wait_until 10 mark_shown || fail "no playing mark in the ruler"
xdotool key --window "$WID" F8
mark_gone() { ! mark_shown; }
wait_until 10 mark_gone || fail "the playing mark stayed after Stop"

# Mute: "Track 2" turns grey; Ctrl+click on "Track 4" solos it, so "Track 2" is grey still
# and "Track 4" in its own colour.
caption_has() { # x y colour: a pixel of that colour in the caption's box
    screenshot
    local dx dy
    for dy in $(seq 2 10); do
        for dx in $(seq 1 40); do
            [ "$(pixel $((CLIENT_X + $1 + dx)) $((CLIENT_Y + MENU_HEIGHT + $2 + dy)))" = "$3" ] && return 0
        done
    done
    return 1
}
click_at 1 20 $((MENU_HEIGHT + 16 + 24 + 6))
wait_until 10 caption_has 8 $((16 + 24)) 128,128,128 || fail "the muted caption is not grey"
xdotool keydown ctrl
click_at 1 20 $((MENU_HEIGHT + 16 + 72 + 6))
xdotool keyup ctrl
wait_until 10 caption_has 8 $((16 + 72)) 128,0,0 || fail "the soloed caption is not in its colour"
caption_has 8 $((16 + 24)) 128,128,128 || fail "track 2 sounds again after the solo"

# The instrument editor of track 1, named for its track, beside the main window.
click_at 1 90 $((MENU_HEIGHT + 27 + 6))
EDITOR=$(wait_window ' - Track 1$') || true
[ -n "$EDITOR" ] || fail "no instrument editor titled for track 1"
wait_until 10 window_viewable "$EDITOR" || fail "the instrument editor was not shown"
eval "$(xdotool getwindowgeometry --shell "$EDITOR" | sed 's/^/EDITOR_/')"
[ "$EDITOR_X" -le $((CLIENT_X + CLIENT_W + 60)) ] && [ "$EDITOR_Y" -le $((CLIENT_Y + CLIENT_H + 60)) ] \
    || fail "the instrument editor stands at $EDITOR_X,$EDITOR_Y, away from the main window"

kill -KILL "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
echo "composer window: ok"
