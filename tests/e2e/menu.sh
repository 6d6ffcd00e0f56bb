# The main window's menu bar and the boxes it leads to, for the end-to-end scripts; sourced
# after lib.sh, with the window's WID and client geometry known.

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

# A drop-down menu of the program is shown: a window of its class, other than the main window,
# typed as a menu or placed by the program itself (override-redirect), as pop-ups are.
menu_shown() {
    local w
    for w in $(xdotool search --onlyvisible --class '^tarnvel-ombrix-tracker$' 2>/dev/null); do
        [ "$w" != "$WID" ] || continue
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q 'MENU' && return 0
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}

box_found() { BOX=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) && [ -n "$BOX" ]; }
box_gone() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# "Build Music Data!" from the "Build" menu, the n-th entry of the menu bar (2 in classic, 4 in
# composer mode).
choose_build() { # [entry]
    # A click that activates the window would close the menu it opens at once.
    wait_until 10 window_active "$WID" || fail "the main window is not active for its menu"
    wait_until 10 menu_bar_entry_found "${1:-2}" || fail "the menu bar's entries were not found"
    click_at 1 "$ENTRY_X" 9
    wait_until 10 menu_shown || {
        for w in $(xdotool search --onlyvisible --class '^tarnvel-ombrix-tracker$' 2>/dev/null); do
            echo "window $w: $(xprop -id "$w" WM_NAME _NET_WM_WINDOW_TYPE 2>&1 | tr '\n' ' ')" >&2
        done
        echo "active: $(xdotool getactivewindow 2>&1) WID $WID" >&2
        fail "the Build menu did not open"
    }
    xdotool key Down Return
}

# Waits for the box of that title, presses the keys (Return if none are named; 'Tab space' is
# two) once it has the keyboard, and waits for it to close.
answer_box() { # title [key ...]
    local title=$1
    shift
    [ $# -gt 0 ] || set -- Return
    wait_until 20 box_found "^$title\$" || fail "no box \"$title\""
    wait_until 10 window_viewable "$BOX" || fail "the box \"$title\" was not shown"
    xdotool windowactivate --sync "$BOX" 2>/dev/null || true
    wait_until 10 window_active "$BOX" || fail "the box \"$title\" did not take the keyboard"
    # shellcheck disable=SC2048,SC2086 # keys given as one word each, or as one string of words
    xdotool key $*
    wait_until 10 box_gone "^$title\$" || fail "the box \"$title\" did not close"
}
answer_success_box() { answer_box 'YAY!'; }
