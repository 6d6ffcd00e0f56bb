# Shared steps of the end-to-end tests: run inside xvfb-run, with the program's path as $EXE.
set -euo pipefail

CAPTION='Tarnvel Ombrix Tracker v1.87'
WORK=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$WORK"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_program() {
    openbox >/dev/null 2>&1 &
    sleep 1
    "$EXE" >"$WORK/program.log" 2>&1 &
    PROGRAM_PID=$!
    WID=$(timeout 20 xdotool search --sync --name "^${CAPTION}\$" | head -n 1)
    [ -n "$WID" ] || fail "the main window did not appear"
    sleep 1.5 # let it be framed, placed and painted
    read -r CLIENT_X CLIENT_Y CLIENT_W CLIENT_H < <(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
    # The client area is the menu bar and the 576 x 313 surface below it.
    MENU_HEIGHT=$((CLIENT_H - 313))
}

# Screen pixel as "r,g,b" from a fresh screenshot.
screenshot() { import -window root "$WORK/shot.png"; }
pixel() {
    /usr/bin/convert "$WORK/shot.png" -crop "1x1+$1+$2" -depth 8 txt:- \
        | sed -n '2s/^[^(]*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1,\2,\3/p'
}

# Expects the grid pixel at drawing-area coordinates (x, y) to be colour "r,g,b".
expect_grid_pixel() {
    local x=$((CLIENT_X + MENU_LEFT + 118 + $1)) y=$((CLIENT_Y + MENU_HEIGHT + 18 + $2))
    local got
    got=$(pixel "$x" "$y")
    [ "$got" = "$3" ] || fail "grid pixel ($1, $2) at screen ($x, $y) is $got, expected $3"
}

MENU_LEFT=0
