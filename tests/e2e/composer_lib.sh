# Steps of the composer-mode end-to-end tests, on top of lib.sh: start the program with
# arguments, find its window by a caption pattern, enter notes, answer dialogs.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/menu.sh"

# E2E_KEEP=FOLDER keeps the scratch folder and a last screenshot of a failed run there.
fail() {
    if [ -n "${E2E_KEEP:-}" ]; then
        mkdir -p "$E2E_KEEP"
        cp -r "$WORK/." "$E2E_KEEP/"
        import -window root "$E2E_KEEP/fail.png"
    fi
    echo "FAIL: $*" >&2
    exit 1
}

# The program's data folder (recovery copies) and its settings stay inside the test's
# scratch folder.
export XDG_DATA_HOME="$WORK/data"
export XDG_CONFIG_HOME="$WORK/config"
OUT="$(dirname "$EXE")/output.bin"
start_window_manager

# start_composer CAPTION-PATTERN ARGS...: starts the program and waits for its main window,
# mapped and placed (a box it opens at start may have the keyboard).
start_composer() {
    local pattern=$1
    shift
    "$EXE" "$@" >>"$WORK/program.log" 2>&1 &
    PROGRAM_PID=$!
    WID=$(timeout 20 xdotool search --all --sync --pid "$PROGRAM_PID" --name "$pattern" | head -n 1) || true
    [ -n "$WID" ] || fail "no window captioned like '$pattern'"
    wait_until 20 window_viewable "$WID" || fail "the main window was not mapped"
    wait_until 20 frame_at_corner || fail "the main window's frame was not placed at the top-left"
    read_client_geometry
    MENU_HEIGHT=$((CLIENT_H - 313))
}

caption() { xdotool getwindowname "$WID"; }
caption_is() { CAPTION_NOW=$(caption) && [ "$CAPTION_NOW" = "$1" ]; }
# The caption becomes the expected one within a few seconds.
expect_caption() {
    wait_until 10 caption_is "$1" || fail "caption is '$CAPTION_NOW', expected '$1'"
}

grid_click() { click_at "$1" $((118 + 28 * $2 + 13)) $((MENU_HEIGHT + 18 + 24 * $3 + 11)); }
piano_right_click() { click_at 3 $((64 + $1)) $((MENU_HEIGHT + 232 + $2)); }
white_key() { piano_right_click $((168 * $1 + 12 + 24 * $2)) 60; }
black_key() { piano_right_click $((168 * $1 + 24 * ($2 + 1))) 20; }

# A few notes and key-offs on three tracks, a scroll past column 15, Intro and Tempo typed.
enter_song() {
    click_at 1 30 249
    xdotool key ctrl+a
    xdotool type --delay 30 300
    click_at 1 30 315
    xdotool key ctrl+a
    xdotool type --delay 30 9
    grid_click 1 2 0
    white_key 1 0
    black_key 1 3
    white_key 2 4
    grid_click 3 6 0
    grid_click 1 4 3
    black_key 0 0
    grid_click 1 15 5
    white_key 2 6
    white_key 0 1
}

# wait_window PATTERN: the id of a window of the program captioned like PATTERN.
wait_window() {
    timeout 20 xdotool search --all --sync --pid "$PROGRAM_PID" --name "$1" | head -n 1
}
window_of_program_gone() { ! xdotool search --all --pid "$PROGRAM_PID" --name "$1" >/dev/null 2>&1; }
wait_gone() { wait_until 10 window_of_program_gone "$1"; }

# answer_file_dialog TITLE PATH: types the path into the file dialog and presses Return.
answer_file_dialog() {
    local dialog
    dialog=$(wait_window "^$1\$") || true
    [ -n "$dialog" ] || fail "no dialog '$1'"
    wait_until 10 window_viewable "$dialog" || fail "the dialog '$1' was not shown"
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    wait_until 10 window_active "$dialog" || fail "the dialog '$1' did not take the keyboard"
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    wait_gone "^$1\$" || fail "the dialog '$1' did not close"
}

# "Build Music Data!" from the fourth menu of composer mode's bar (File, Action, Edit, Build),
# then the success box answered.
build_from_menu() {
    rm -f "$OUT"
    choose_build 4
    answer_box 'YAY!' Return
    wait_until 10 output_written || fail "the build wrote no output.bin"
}

hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# The main window's surface as on screen, without the note display (which shows the key
# under the pointer, not the song).
# grid_picture PATH [SHIFT]: SHIFT moves the crop down by that many pixels (the surface sits
# under the menu bar, whose height the window may settle a pixel differently from one start to
# the next, while MENU_HEIGHT is reckoned from the client's height).
grid_picture() {
    # Where the window stands now: a window manager may still have moved it since it showed.
    read_client_geometry
    MENU_HEIGHT=$((CLIENT_H - 313))
    import -window root "$WORK/screen.png"
    /usr/bin/convert "$WORK/screen.png" \
        -crop "576x313+${CLIENT_X}+$((CLIENT_Y + MENU_HEIGHT + ${2:-0}))" \
        +repage -fill black -draw "rectangle 64,192 104,208" "$1"
}

close_window() {
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    wait_until 10 window_active "$WID" || fail "the main window is not active to be closed"
    xdotool key alt+F4
}
wait_ended() { wait_until 10 program_ended || fail "the program did not end"; }
