#!/usr/bin/env bash
# The program paints without Qt's "QWidget::repaint: Recursive repaint detected" on standard
# error: at start, on plain Right scrolls of the view and for the About box, in the classic
# start and in composer mode.
EXE=$1
source "$(dirname "$0")/composer_lib.sh"

# The ruler's pixels, which change when the view scrolls.
ruler_sum() {
    screenshot
    /usr/bin/convert "$WORK/shot.png" -crop "449x17+$((CLIENT_X + 114))+$((CLIENT_Y + MENU_HEIGHT))" \
        +repage rgb:- | md5sum
}
ruler_moved() { [ "$(ruler_sum)" != "$RULER_BEFORE" ]; }

# The About box: a visible window of the program other than the main window and its menus.
about_found() {
    local w
    for w in $(xdotool search --onlyvisible --class '^tarnvel-ombrix-tracker$' 2>/dev/null); do
        [ "$w" != "$WID" ] || continue
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && continue
        ABOUT=$w
        return 0
    done
    return 1
}
about_gone() { ! xwininfo -id "$ABOUT" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# The last entry of the menu bar, "About".
last_menu_entry() {
    local n=1 x=""
    while menu_bar_entry_found "$n"; do
        x=$ENTRY_X
        n=$((n + 1))
    done
    ENTRY_X=$x
    [ -n "$x" ]
}

# Scrolls the view with plain Right keys past the last visible column, then opens the About
# box from the menu bar and closes it with its button.
scroll_and_show_about() {
    wait_until 10 window_active "$WID" || fail "the main window is not active"
    RULER_BEFORE=$(ruler_sum)
    xdotool key --delay 20 $(printf 'Right %.0s' $(seq 20))
    wait_until 10 ruler_moved || fail "the view did not scroll"
    wait_until 10 last_menu_entry || fail "the menu bar's entries were not found"
    click_at 1 "$ENTRY_X" 9
    wait_until 10 about_found || fail "the About box did not open"
    wait_until 10 window_viewable "$ABOUT" || fail "the About box was not shown"
    xdotool windowactivate --sync "$ABOUT" 2>/dev/null || true
    wait_until 10 window_active "$ABOUT" || fail "the About box did not take the keyboard"
    xdotool key Return
    wait_until 10 about_gone || fail "the About box did not close"
}

expect_quiet() {
    if grep -q 'Recursive repaint' "$WORK/program.log"; then
        cat "$WORK/program.log" >&2
        fail "$1: the program reported a recursive repaint"
    fi
}

# The classic start.
start_program
expect_grid_pixels "10 10 0,255,0"
expect_quiet "at start"
scroll_and_show_about
close_program
expect_quiet "classic, after scrolling and the About box"

# Composer mode.
: >"$WORK/program.log"
start_composer '^Untitled - ' --composer
wait_until 20 window_active "$WID" || fail "the composer window did not become active"
expect_grid_pixels "10 10 0,255,0"
expect_quiet "composer mode at start"
scroll_and_show_about
close_program
expect_quiet "composer mode, after scrolling and the About box"
echo "quiet painting: ok"
