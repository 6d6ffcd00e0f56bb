#!/usr/bin/env bash
# MIDI notes into the real program through a real MIDI system: a JACK server of this test's
# own (the dummy backend, no sound card), the program in composer mode with a song file, and a
# sender that connects to the program's port and plays a scale and the lowest and highest MIDI
# notes. The notes must land in the grid, one step each; the song is saved with Ctrl+S and
# compared line by line.
#   midi_entry.sh PROGRAM SENDER
EXE=$1
SENDER=$2
source "$(dirname "$0")/../e2e/composer_lib.sh"

# A server name and a home of this test's own, so no other JACK server or setting is met.
export JACK_DEFAULT_SERVER="tarnvel-ombrix-midi-$$"
export HOME="$WORK/home"
export XDG_DATA_HOME="$WORK/data"
export XDG_CONFIG_HOME="$WORK/config"
mkdir -p "$HOME"
PORT='Tarnvel Ombrix Tracker:Tarnvel Ombrix Tracker'

jackd --no-realtime -d dummy -r 48000 -p 512 >"$WORK/jackd.log" 2>&1 &
JACK_PID=$!
if ! jack_wait -w -t 20 >/dev/null 2>&1; then
    cat "$WORK/jackd.log" >&2
    fail "the JACK server did not start"
fi

start_window_manager
SONG="$WORK/midi.ombrix"
printf 'Tarnvel Ombrix Song 1\nIntro 0\nBreaks 4\nTempo 5\nLength 1\nView 0\nCursor 0 0\nEnd\n' >"$SONG"
start_composer "^midi.ombrix - ${CAPTION}\$" "$SONG"
wait_until 20 window_active "$WID" || fail "the composer's window did not become active"

port_listed() { jack_lsp 2>/dev/null | grep -qxF "$PORT"; }
wait_until 20 port_listed || fail "no MIDI port \"$PORT\" on the JACK server"

# C4 D4 E4 F4 G4 A4 B4 C5, then MIDI 0 (C an octave below octave 0) and 127 (G9): clamped.
"$SENDER" "Tarnvel Ombrix Tracker" 60 62 64 65 67 69 71 72 0 127 \
    || fail "the sender could not play into the port"
xdotool key ctrl+s

EXPECTED="Tarnvel Ombrix Song 1
Intro 0
Breaks 4
Tempo 5
Length 10
View 0
Cursor 10 0
0 C4 . . . . .
1 D4 . . . . .
2 E4 . . . . .
3 F4 . . . . .
4 G4 . . . . .
5 A4 . . . . .
6 B4 . . . . .
7 C5 . . . . .
8 C0 . . . . .
9 G7 . . . . .
End"
saved() { [ "$(cat "$SONG")" = "$EXPECTED" ]; }
if ! wait_until 10 saved; then
    diff <(echo "$EXPECTED") "$SONG" >&2 || true
    cat "$WORK/program.log" >&2
    fail "the saved song differs from the notes played"
fi
close_program # saved: no question
kill "$JACK_PID" 2>/dev/null || true
wait "$JACK_PID" 2>/dev/null || true
echo "MIDI entry: ok"
