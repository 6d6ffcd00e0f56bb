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
