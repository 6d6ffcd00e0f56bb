#!/usr/bin/env bash
# Composer mode with the real program: enter a song, build it, wait more than two seconds,
# kill the program with SIGKILL; start it again in composer mode, restore the copy it offers,
# and the song is what was on screen: the same grid and fields, the same output.bin.
EXE=$1
source "$(dirname "$0")/composer_lib.sh"

start_composer '^Untitled - Tarnvel Ombrix Tracker v1.87$' --composer
enter_song
build_from_menu
BEFORE=$(hex_of "$OUT")
# The cursor to a place of its own, on the effects row (row 6): no copy holds it before the
# click, since every note was entered on the tracks' rows. The copy is known by what it holds,
# not by its time, so a copy written just before the click cannot pass for the one after it.
grep -qs '^Cursor [0-9]* 6$' "$XDG_DATA_HOME"/*/recovery/*.ombrix && fail "a copy holds the effects row before the click"
grid_click 1 0 6
# The program keeps a recovery copy some two seconds after the last change.
recovery_copy_after_move() { grep -qs '^Cursor [0-9]* 6$' "$XDG_DATA_HOME"/*/recovery/*.ombrix; }
wait_until 10 recovery_copy_after_move || fail "no recovery copy was written after the last change"
# The picture to compare with is the one the click left: the cursor's row on the effects row
# (cells 0 and 5 of row 6 green together only then), painted before it is taken.
expect_grid_pixels "13 155 0,255,0
153 155 0,255,0"
grid_picture "$WORK/before.png"
kill -KILL "$PROGRAM_PID"
wait "$PROGRAM_PID" 2>/dev/null || true
ls "$XDG_DATA_HOME"/*/recovery/*.ombrix >/dev/null 2>&1 || fail "no recovery copy was left"

start_composer '^Untitled - Tarnvel Ombrix Tracker v1.87$' --composer
answer_box 'Restore Song' Return
expect_caption 'Untitled* - Tarnvel Ombrix Tracker v1.87'
# The restored song shows once the window has repainted; the surface may stand a pixel higher
# or lower in the new window than in the old one, never drawn differently.
restored_picture_shown() {
    local shift
    for shift in 0 -1 1; do
        grid_picture "$WORK/after.png" "$shift"
        DIFF=$(/usr/bin/compare -metric AE "$WORK/before.png" "$WORK/after.png" null: 2>&1 || true)
        [ "$DIFF" = "0" ] && return 0
    done
    return 1
}
wait_until 10 restored_picture_shown || fail "the restored window differs from the one killed in $DIFF pixels"
build_from_menu
[ "$(hex_of "$OUT")" = "$BEFORE" ] || fail "output.bin of the restored song differs"

close_window
answer_box 'Tarnvel Ombrix Tracker' 'Tab space' # Discard
wait_ended
ls "$XDG_DATA_HOME"/*/recovery/*.ombrix >/dev/null 2>&1 && fail "a recovery copy is left after a clean close"
echo "composer recovery: ok"
