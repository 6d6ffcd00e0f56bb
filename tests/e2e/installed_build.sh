#!/usr/bin/env bash
# The real program installed where its user cannot write, as in /usr/bin: "Build Music Data!"
# ends in the failure box "Build failed" and leaves nothing in that folder; copied into a folder
# its user may write, the same build says "YAY!" and writes output.bin there. (The failure
# box's text, naming the file and the reason, is checked by tests/install/
# tst_build_where_installed in the same setting.)
# The program runs as the unprivileged user "nobody" when the test runs as root (as CI does).
EXE=$1
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/menu.sh"
chmod 755 "$WORK"

# The program's copy in FOLDER, started as the test's unprivileged user.
USER_HOME="$WORK/home"
mkdir -p "$USER_HOME/runtime"
chmod 700 "$USER_HOME/runtime"
cp "$XAUTHORITY" "$WORK/xauth" && chmod 644 "$WORK/xauth"
if [ "$(id -u)" -eq 0 ]; then
    chown -R nobody:nogroup "$USER_HOME"
    AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
else
    AS_USER=()
fi
start_copy() { # folder
    HOME="$USER_HOME" XDG_RUNTIME_DIR="$USER_HOME/runtime" XAUTHORITY="$WORK/xauth" \
        "${AS_USER[@]}" "$1/tarnvel-ombrix-tracker" >"$WORK/program.log" 2>&1 &
    PROGRAM_PID=$!
    WID=$(timeout 20 xdotool search --sync --name "^${CAPTION}\$" | head -n 1) || true
    [ -n "$WID" ] || fail "the main window did not appear: $(cat "$WORK/program.log")"
    wait_until 20 window_viewable "$WID" || fail "the main window was not mapped"
    wait_until 20 frame_at_corner || fail "the main window's frame was not placed at the top-left"
    wait_until 20 window_active "$WID" || fail "the main window did not become active"
    read_client_geometry
}
stop_copy() {
    wait_until 20 window_active "$WID" || fail "the main window is not active to be closed"
    xdotool key alt+F4
    wait_until 20 program_ended || fail "closing the window did not end the program"
}

# Builds from the menu, waits for the box TITLE and closes it.
build_and_expect_box() { # title
    choose_build
    answer_box "$1"
}

start_window_manager

# Read-only for its user: the folder belongs to root (or, for a user's own run, has no w bit).
RO="$WORK/installed/bin"
mkdir -p "$RO"
cp "$EXE" "$RO/tarnvel-ombrix-tracker"
[ "$(id -u)" -eq 0 ] || chmod 555 "$RO"
start_copy "$RO"
build_and_expect_box 'Build failed'
left=$(ls -A "$RO")
[ "$left" = "tarnvel-ombrix-tracker" ] || fail "the read-only folder holds more after the build: $left"
stop_copy
[ "$(id -u)" -eq 0 ] || chmod 755 "$RO"

# Writable for its user: output.bin lands beside the executable, as documented.
RW="$USER_HOME/bin"
mkdir -p "$RW"
cp "$EXE" "$RW/tarnvel-ombrix-tracker"
[ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$RW"
start_copy "$RW"
build_and_expect_box 'YAY!'
[ -s "$RW/output.bin" ] || fail "no output.bin beside the executable in a writable folder"
stop_copy
echo "installed build: ok"
