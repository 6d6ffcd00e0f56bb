#!/usr/bin/env bash
# "Build Music Data!" where it used to go wrong, on the real program:
# - started from a folder whose name is not valid UTF-8, output.bin lands in that very folder;
# - a tempo typed as 0.3 and built at once is held to 1 first (01 02 04, not 00 01 01);
# - SIGTERM, SIGINT or SIGHUP during the build of a 10015-step song close the window as its
#   close box would: the unfinished file and its temporary file are gone, the older output.bin
#   stays as it was, and the program ends normally.
EXE=$1
source "$(dirname "$0")/lib.sh"

DIR="$WORK/$(printf 'x\xffdir')"
mkdir "$DIR"
cp "$EXE" "$DIR/"
PROGRAM="$DIR/$(basename "$EXE")"
OUT="$DIR/output.bin"
# A program started in the background by a script begins with SIGINT ignored, which it keeps;
# the window program here starts as from a terminal, with every signal at its default.
EXE="$WORK/start-with-default-signals"
printf '#!/bin/sh\nexec env --default-signal "%s"\n' "$PROGRAM" >"$EXE"
chmod +x "$EXE"

click_at() { # button x y
    xdotool mousemove --window "$WID" "$2" "$3" click "$1"
    sleep 0.12
}

# The centre x of the n-th entry (1-based) of the menu bar, found from the ink of its captions.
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

choose_build() {
    [ -n "${BUILD_X:-}" ] || BUILD_X=$(menu_bar_entry_x 2)
    [ -n "$BUILD_X" ] || fail "the menu bar's entries were not found"
    click_at 1 "$BUILD_X" 9
    xdotool key Down Return
}

wait_for_box() { # title
    timeout 20 xdotool search --sync --name "^$1\$" | head -n 1
}

answer_box() {
    xdotool key Return
    for _ in $(seq 100); do
        xdotool search --name '^YAY!$' >/dev/null 2>&1 || return 0
        sleep 0.05
    done
    fail "the message box did not close"
}

# Sends the signal as soon as the build's temporary file is there; prints whether it did.
signal_when_building() { # signal
    SECONDS=0
    while [ $SECONDS -lt 5 ]; do
        if temporary_files >/dev/null; then
            kill "-$1" "$PROGRAM_PID"
            echo yes
            return
        fi
    done
    echo no
}

# Waits for the program to end; it must end as a close of its window does, with status 0.
end_program() { # what ended it
    local status=0
    timeout 10 tail --pid="$PROGRAM_PID" -f /dev/null || fail "$1: the program did not end"
    wait "$PROGRAM_PID" || status=$?
    [ "$status" = 0 ] || fail "$1: the program ended with status $status, not as a close"
    kill $(jobs -p) 2>/dev/null || true # the window manager
    wait 2>/dev/null || true
}

temporary_files() { compgen -G "$DIR/.output.bin.tmp-*" || compgen -G "$DIR/output.bin.tmp-*"; }

# The folder and the tempo: 0.3 typed into the Tempo field, the build chosen at once.
start_program
click_at 1 30 315
xdotool key ctrl+a
xdotool type --delay 30 0.3
choose_build
[ -n "$(wait_for_box 'YAY!')" ] || fail "no success message after the build"
answer_box
[ -f "$OUT" ] || fail "no output.bin in the program's folder $(printf %q "$DIR")"
GOT=$(od -An -v -tx1 "$OUT" | tr -d ' \n')
[ "$GOT" = "0000010204ff" ] || fail "tempo 0.3 built as $GOT, expected 00 00 01 02 04 ff"
xdotool key alt+F4
end_program "alt+F4"

# The longest song: the view scrolled to its end, a note in the last column.
long_song() {
    local bar_y=$((MENU_HEIGHT + 184 + 8))
    click_at 1 $((116 + 449 - 8)) "$bar_y" # the scroll bar's right arrow, which takes the focus
    xdotool key End
    sleep 0.12
    click_at 1 $((118 + 28 * 15 + 13)) $((MENU_HEIGHT + 18 + 11)) # Track 1, column 15
    click_at 3 $((64 + 12)) $((MENU_HEIGHT + 232 + 60))          # a white key
}

for signal in TERM INT HUP; do
    printf 'an older build' >"$OUT"
    start_program
    long_song
    caught=no
    for _ in 1 2 3 4 5; do
        # The build takes some 20 ms: watch for its temporary file from before it starts.
        signal_when_building "$signal" >"$WORK/caught" &
        watcher=$!
        choose_build
        wait "$watcher"
        if [ "$(cat "$WORK/caught")" = yes ]; then
            caught=yes
            break
        fi
        # The build was done before its file could be seen: answer the box and try again.
        [ -n "$(wait_for_box 'YAY!')" ] || fail "SIG$signal: neither a temporary file nor a box"
        answer_box
        printf 'an older build' >"$OUT"
    done
    [ "$caught" = yes ] || fail "SIG$signal: the build never ran long enough to be interrupted"
    end_program "SIG$signal"
    left=$(temporary_files || true)
    [ -z "$left" ] || fail "SIG$signal: the temporary file $left was left behind"
    [ "$(cat "$OUT")" = 'an older build' ] || fail "SIG$signal: the older output.bin was not kept"
done
echo "build faults: ok"
