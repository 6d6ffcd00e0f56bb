#!/usr/bin/env bash
# Starts the real program on an X server, finds its window by its caption, takes a
# screenshot from outside and checks the grid's start pixels and the window's place.
EXE=$1
source "$(dirname "$0")/lib.sh"

start_program
# The frame, title bar included, stands at the corner of the screen.
[ "$CLIENT_X" -lt 20 ] && [ "$CLIENT_Y" -gt 0 ] && [ "$CLIENT_Y" -lt 60 ] || fail "window frame not at the top-left: client at $CLIENT_X,$CLIENT_Y"
[ "$CLIENT_W" = 576 ] && [ "$MENU_HEIGHT" -ge 15 ] && [ "$MENU_HEIGHT" -le 30 ] \
    || fail "client area is ${CLIENT_W}x${CLIENT_H}: not 576 x 313 below a menu bar"

screenshot
expect_grid_pixel 10 10 "0,255,0"       # the cursor column
expect_grid_pixel 10 150 "0,255,0"      # ... through the effects row
expect_grid_pixel 26 5 "255,255,250"    # the light separator right of column 0
expect_grid_pixel 100 100 "0,0,0"       # black past the song's end
expect_grid_pixel 100 22 "180,0,90"     # a row separator across the black area
expect_grid_pixel 444 164 "0,0,0"

# The window may be gone before the key is released, which xdotool reports as an error.
xdotool key --window "$WID" alt+F4 2>/dev/null || true
for _ in $(seq 50); do kill -0 "$PROGRAM_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$PROGRAM_PID" 2>/dev/null && fail "closing the window did not end the program"
echo "startup pixels: ok"
