# Steps of the composer-mode end-to-end tests, on top of lib.sh: start the program with
# arguments, find its window by a caption pattern, enter notes, answer dialogs.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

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

# The program's data folder (recovery copies) stays inside the test's scratch folder.
export XDG_DATA_HOME="$WORK/data"
OUT="$(dirname "$EXE")/output.bin"
PAUSE=0.15
openbox >/dev/null 2>&1 &
sleep 1

# start_composer CAPTION-PATTERN ARGS...: starts the program and waits for its main window.
start_composer() {
    local pattern=$1
    shift
    "$EXE" "$@" >>"$WORK/program.log" 2>&1 &
    PROGRAM_PID=$!
    WID=$(timeout 20 xdotool search --all --sync --pid "$PROGRAM_PID" --name "$pattern" | head -n 1)
    [ -n "$WID" ] || fail "no window captioned like '$pattern'"
    sleep 1.5
    read -r CLIENT_X CLIENT_Y CLIENT_W CLIENT_H < <(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}')
    MENU_HEIGHT=$((CLIENT_H - 313))
}

caption() { xdotool getwindowname "$WID"; }
expect_caption() {
    local got
    got=$(caption)
    [ "$got" = "$1" ] || fail "caption is '$got', expected '$1'"
}

click_at() { # button x y, in the main window's client coordinates
    xdotool mousemove --window "$WID" "$2" "$3" click "$1"
    sleep "$PAUSE"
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
    sleep "$PAUSE"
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
wait_gone() {
    for _ in $(seq 80); do
        xdotool search --all --pid "$PROGRAM_PID" --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}

# answer_file_dialog TITLE PATH: types the path into the file dialog and presses Return.
answer_file_dialog() {
    local dialog
    dialog=$(wait_window "^$1\$") || true
    [ -n "$dialog" ] || fail "no dialog '$1'"
    sleep 0.5
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool key ctrl+a
    xdotool type --delay 10 "$2"
    xdotool key Return
    wait_gone "^$1\$" || fail "the dialog '$1' did not close"
    sleep "$PAUSE"
}

# answer_box TITLE KEY: presses KEY in the message box titled TITLE.
answer_box() {
    local box
    box=$(wait_window "^$1\$") || true
    [ -n "$box" ] || fail "no message box '$1'"
    sleep 0.3
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key $2 # one key or several, as words
    wait_gone "^$1\$" || fail "the box '$1' did not close"
    sleep "$PAUSE"
}

# The centre x of the n-th visible entry (1-based) of the menu bar, from the ink of its captions.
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

# "Build Music Data!" from the fourth menu of composer mode's bar (File, Action, Edit, Build),
# then the success box answered.
build_from_menu() {
    rm -f "$OUT"
    local x
    x=$(menu_bar_entry_x 4)
    [ -n "$x" ] || fail "the menu bar's entries were not found"
    click_at 1 "$x" 9
    sleep 0.3
    xdotool key Down Return
    answer_box 'YAY!' Return
    [ -f "$OUT" ] || fail "the build wrote no output.bin"
}

hex_of() { od -An -v -tx1 "$1" | tr -d ' \n'; }

# The main window's surface as on screen, without the note display (which shows the key
# under the pointer, not the song).
grid_picture() {
    import -window root "$WORK/screen.png"
    /usr/bin/convert "$WORK/screen.png" -crop "576x313+${CLIENT_X}+$((CLIENT_Y + MENU_HEIGHT))" \
        +repage -fill black -draw "rectangle 64,192 104,208" "$1"
}

close_window() {
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    sleep "$PAUSE"
    xdotool key alt+F4
    sleep "$PAUSE"
}
wait_ended() {
    for _ in $(seq 80); do kill -0 "$PROGRAM_PID" 2>/dev/null || return 0; sleep 0.1; done
    fail "the program did not end"
}
