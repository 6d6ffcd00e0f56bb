# Shared steps of the end-to-end tests: run inside xvfb-run, with the program's path as $EXE.
# Every step waits for what it needs (the window manager up, the window mapped, framed and
# placed, a box shown, a file written) instead of for a fixed time.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/waiting.sh"

CAPTION='Tarnvel Ombrix Tracker v1.87'
WORK=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The window's client area on the screen, into CLIENT_X, CLIENT_Y, CLIENT_W, CLIENT_H.
read_client_geometry() {
    read -r CLIENT_X CLIENT_Y CLIENT_W CLIENT_H < <(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
}

window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# The window manager has framed the window (it states the frame's extents) and the program has
# moved the frame, title bar included, to the corner of the screen.
frame_at_corner() {
    local extents
    extents=$(xprop -id "$WID" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    [ -n "$extents" ] || return 1
    local left top
    IFS=, read -r left _ top _ <<<"$extents"
    read_client_geometry
    [ "$CLIENT_X" = "$left" ] && [ "$CLIENT_Y" = "$top" ]
}

start_program() {
    start_window_manager
    "$EXE" >"$WORK/program.log" 2>&1 &
    PROGRAM_PID=$!
    WID=$(timeout 20 xdotool search --sync --name "^${CAPTION}\$" | head -n 1) || true
    [ -n "$WID" ] || fail "the main window did not appear"
    wait_until 20 window_viewable "$WID" || fail "the main window was not mapped"
    wait_until 20 frame_at_corner || fail "the main window's frame was not placed at the top-left: client at $CLIENT_X,$CLIENT_Y"
    wait_until 20 window_active "$WID" || fail "the main window did not become active"
    read_client_geometry
    # The client area is the menu bar and the 576 x 313 surface below it.
    MENU_HEIGHT=$((CLIENT_H - 313))
}

program_ended() { ! kill -0 "$PROGRAM_PID" 2>/dev/null; }

# Closes the main window with alt+F4 once it is active, and expects the program to end with
# status 0 (under the sanitizers a leak or a fault at exit would change it).
close_program() {
    wait_until 20 window_active "$WID" || fail "the main window is not active to be closed"
    # The window may be gone before the key is released, which xdotool reports as an error.
    xdotool key alt+F4 2>/dev/null || true
    wait_until 20 program_ended || fail "closing the window did not end the program"
    local status=0
    wait "$PROGRAM_PID" || status=$?
    [ "$status" = 0 ] || { cat "$WORK/program.log" >&2; fail "the program ended with status $status"; }
}

# Screen pixel as "r,g,b" from a fresh screenshot.
screenshot() { import -window root "$WORK/shot.png"; }
pixel() {
    /usr/bin/convert "$WORK/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- \
        | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# The screen position of a grid pixel at drawing-area coordinates (x, y).
grid_screen_x() { echo $((CLIENT_X + MENU_LEFT + 118 + $1)); }
grid_screen_y() { echo $((CLIENT_Y + MENU_HEIGHT + 18 + $1)); }

# Whether every "x y r,g,b" expectation on the grid holds in a fresh screenshot; the ones
# that do not go to MISMATCHES.
grid_pixels_match() {
    screenshot
    MISMATCHES=""
    local x y want got
    while read -r x y want; do
        [ -n "$x" ] || continue
        got=$(pixel "$(grid_screen_x "$x")" "$(grid_screen_y "$y")")
        [ "$got" = "$want" ] || MISMATCHES+="grid pixel ($x, $y) is $got, expected $want; "
    done <<<"$1"
}
grid_pixels_shown() { grid_pixels_match "$1" && [ -z "$MISMATCHES" ]; }

# Expects the grid pixels ("x y r,g,b" a line) once the window has painted them: fails with
# the ones that differ when they do not all show within a few seconds.
expect_grid_pixels() {
    wait_until 10 grid_pixels_shown "$1" || fail "$MISMATCHES"
}

MENU_LEFT=0

# Pointer actions in client coordinates of the main window. The X server hands the program
# every event in the order sent, so no action needs to wait for the one before it.
click_at() { # button x y
    xdotool mousemove --window "$WID" "$2" "$3" click "$1"
}

output_written() { [ -f "$OUT" ]; } # the script names the file in OUT
