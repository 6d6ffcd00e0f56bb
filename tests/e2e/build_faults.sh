#!/usr/bin/env bash
# "Build Music Data!" where it used to go wrong, on the real program:
# - started from a folder whose name is not valid UTF-8, output.bin lands in that very folder;
# - a tempo typed as 0.3 and built at once is held to 1 first (01 02 04, not 00 01 01);
# - SIGTERM, SIGINT or SIGHUP during the build of a 10015-step song close the window as its
#   close box would: the unfinished file and its temporary file are gone, the older output.bin
#   stays as it was, and the program ends normally; SIGUSR1 or SIGALRM end it as they do, but
#   the unfinished file is removed first;
# - outside a build SIGTERM closes the window too, and a SIGHUP ignored at the start (nohup)
#   stays ignored.
EXE=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/menu.sh"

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

temporary_files() { compgen -G "$DIR/.output.bin.tmp-*" || compgen -G "$DIR/output.bin.tmp-*"; }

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

# Waits for the program to end after a signal, with the status expected: 0 as a close of its
# window, 128 + n when the signal n ended it.
signalled_program_ended() { # what ended it, status
    wait_until 10 program_ended || fail "$1: the program did not end"
    local status=0
    wait "$PROGRAM_PID" || status=$?
    [ "$status" = "$2" ] || fail "$1: the program ended with status $status, not $2"
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
}

# The folder and the tempo: 0.3 typed into the Tempo field, the build chosen at once.
start_program
click_at 1 30 315
xdotool key ctrl+a
xdotool type --delay 30 0.3
choose_build
answer_success_box
wait_until 10 output_written || fail "no output.bin in the program's folder $(printf %q "$DIR")"
GOT=$(od -An -v -tx1 "$OUT" | tr -d ' \n')
[ "$GOT" = "0000010204ff" ] || fail "tempo 0.3 built as $GOT, expected 00 00 01 02 04 ff"
close_program
kill "$WM_PID" 2>/dev/null || true
wait "$WM_PID" 2>/dev/null || true

# The longest song: the view scrolled to its end, a note in the last column.
long_song() {
    local bar_y=$((MENU_HEIGHT + 184 + 8))
    click_at 1 $((116 + 449 - 8)) "$bar_y" # the scroll bar's right arrow, which takes the focus
    xdotool key End
    click_at 1 $((118 + 28 * 15 + 13)) $((MENU_HEIGHT + 18 + 11)) # Track 1, column 15
    click_at 3 $((64 + 12)) $((MENU_HEIGHT + 232 + 60))          # a white key
}

# Starts the program on the longest song, builds it and sends the signal while the build's
# temporary file is there. Returns 1 when the build had just finished as the signal came (the
# window closes then too, with the new file complete), so the caller tries again.
interrupt_build() { # signal, the status the program ends with
    printf 'an older build' >"$OUT"
    start_program
    long_song
    local caught=no
    for _ in 1 2 3 4 5; do
        # The build takes some 20 ms: watch for its temporary file from before it starts.
        signal_when_building "$1" >"$WORK/caught" &
        local watcher=$!
        choose_build
        wait "$watcher"
        if [ "$(cat "$WORK/caught")" = yes ]; then
            caught=yes
            break
        fi
        # The build was done before its file could be seen: answer the box and try again.
        answer_success_box
        printf 'an older build' >"$OUT"
    done
    [ "$caught" = yes ] || fail "SIG$1: the build never ran long enough to be interrupted"
    signalled_program_ended "SIG$1" "$2"
    local left
    left=$(temporary_files || true)
    [ -z "$left" ] || fail "SIG$1: the temporary file $left was left behind"
    [ "$(cat "$OUT")" = 'an older build' ] && return 0
    [ "$(head -c 5 "$OUT" | od -An -tx1 | tr -d ' \n')" = 0000050a14 ] \
        || fail "SIG$1: output.bin is neither the older file nor the finished build"
    return 1
}

try_three_times() { # signal, status
    interrupt_build "$1" "$2" || interrupt_build "$1" "$2" || interrupt_build "$1" "$2" \
        || fail "SIG$1: three builds finished before the signal came"
}
for signal in TERM INT HUP; do
    try_three_times "$signal" 0
done
# Outside a build a close signal closes the window all the same.
printf 'an older build' >"$OUT"
start_program
kill -TERM "$PROGRAM_PID"
signalled_program_ended "SIGTERM while idle" 0
[ "$(cat "$OUT")" = 'an older build' ] || fail "SIGTERM while idle: output.bin changed"

# Started under nohup, a hangup is ignored: the program goes on until its window is closed.
printf '#!/bin/sh\nexec env --default-signal --ignore-signal=HUP "%s"\n' "$PROGRAM" >"$EXE"
start_program
kill -HUP "$PROGRAM_PID"
sleep 0.5 # time for a hangup to have ended it, had it not been ignored
program_ended && fail "SIGHUP ignored at the start ended the program"
close_program
kill "$WM_PID" 2>/dev/null || true
wait "$WM_PID" 2>/dev/null || true
printf '#!/bin/sh\nexec env --default-signal "%s"\n' "$PROGRAM" >"$EXE"

# Any other signal that ends the program still ends it, but removes the unfinished file first.
try_three_times USR1 $((128 + 10))
try_three_times ALRM $((128 + 14))
echo "build faults: ok"
