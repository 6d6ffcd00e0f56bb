#!/usr/bin/env bash
# Starts the real program on an X server, finds its window by its caption, takes a
# screenshot from outside and checks the grid's start pixels and the window's place.
EXE=$1
source "$(dirname "$0")/lib.sh"

# Waits, among the rest, for the frame, title bar included, to stand at the corner of the screen.
start_program
[ "$CLIENT_X" -lt 20 ] && [ "$CLIENT_Y" -gt 0 ] && [ "$CLIENT_Y" -lt 60 ] || fail "window frame not at the top-left: client at $CLIENT_X,$CLIENT_Y"
[ "$CLIENT_W" = 576 ] && [ "$MENU_HEIGHT" -ge 15 ] && [ "$MENU_HEIGHT" -le 30 ] \
    || fail "client area is ${CLIENT_W}x${CLIENT_H}: not 576 x 313 below a menu bar"

expect_grid_pixels "
10 10 0,255,0
10 150 0,255,0
26 5 255,255,250
100 100 0,0,0
100 22 180,0,90
444 164 0,0,0"
# In order: the cursor column, through the effects row; the light separator right of column 0;
# black past the song's end; a row separator across the black area; the last pixel.

close_program
echo "startup pixels: ok"
