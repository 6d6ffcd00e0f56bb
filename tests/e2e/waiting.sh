# Waiting for conditions on the X server instead of for fixed times. Sourced by the scripts
# that run programs on Xvfb.

# Runs the command until it succeeds, every 50 ms, for at most the given seconds.
#   wait_until SECONDS COMMAND [ARGUMENT ...]
wait_until() {
    local seconds=$1
    shift
    local tries=$((seconds * 20))
    while ! "$@"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || return 1
        sleep 0.05
    done
}

# A window manager has taken over the screen: it names its check window on the root window,
# and that window exists (the name stays behind when a window manager has ended).
window_manager_running() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}

# Starts openbox and waits until it manages the screen; starts it again should it end before
# (the X server cannot be reached while it resets). Its process id goes to WM_PID.
start_window_manager() {
    local log tries=400
    log=$(mktemp)
    openbox >"$log" 2>&1 &
    WM_PID=$!
    until window_manager_running; do
        if ! kill -0 "$WM_PID" 2>/dev/null; then
            openbox >"$log" 2>&1 &
            WM_PID=$!
        fi
        tries=$((tries - 1))
        if [ "$tries" -eq 0 ]; then
            echo "FAIL: the window manager did not start: $(cat "$log")" >&2
            rm -f "$log"
            exit 1
        fi
        sleep 0.05
    done
    rm -f "$log"
}
