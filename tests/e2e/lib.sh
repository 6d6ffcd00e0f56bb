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

# The centre x of the n-th entry (1-based) of the menu bar, found from the ink of its captions
# in a fresh screenshot; empty while the menu bar is not painted.
menu_bar_entry_x() {
    screenshot
    /usr/bin/convert "$WORK/shot.png" -crop "300x11+${CLIENT_X}+$((CLIENT_Y + 4))" +repage \
        -colorspace gray -depth 8 txt:- \
        | awk -F'[,:() ]+' -v want="$1" '
            NR > 1 && $3 < 110 { ink[$1] = 1 }
            END {
                n = 0; last = -100
                for (x = 0; x < 300; ++x) {
                    if (!(x in ink)) continue
                    if (x - last > 8) { ++n; if (n == want + 1) break; start[n] = x }
                    end[n] = x; last = x
                }
                if (want in start) print int((start[want] + end[want]) / 2)
            }'
}
menu_bar_entry_found() { ENTRY_X=$(menu_bar_entry_x "$1") && [ -n "$ENTRY_X" ]; }

# A drop-down menu of the program is shown: a window of its class typed as a menu.
menu_shown() {
    local w
    for w in $(xdotool search --onlyvisible --class '^tarnvel-ombrix-tracker$' 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q 'MENU' && return 0
    done
    return 1
}

box_found() { BOX=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$BOX" ]; }
box_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
output_written() { [ -f "$OUT" ]; } # the script names the file in OUT

# "Build Music Data!" from the "Build" menu, the menu bar's second entry.
choose_build() {
    wait_until 10 menu_bar_entry_found 2 || fail "the menu bar's entries were not found"
    click_at 1 "$ENTRY_X" 9
    wait_until 10 menu_shown || fail "the Build menu did not open"
    xdotool key Down Return
}

# Waits for the box of that title, answers it with Return once it has the keyboard, and waits
# for it to close.
answer_box() { # title
    wait_until 20 box_found "^$1\$" || fail "no box \"$1\" after the build"
    wait_until 10 window_active "$BOX" || fail "the box \"$1\" did not take the keyboard"
    xdotool key Return
    wait_until 10 box_gone "^$1\$" || fail "the box \"$1\" did not close on Return"
}
answer_success_box() { answer_box 'YAY!'; }
