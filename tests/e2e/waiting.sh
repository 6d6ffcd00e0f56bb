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

# A window manager has taken over the screen: it names its check window on the root window.
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts openbox and waits until it manages the screen. Its process id goes to WM_PID.
start_window_manager() {
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    wait_until 20 window_manager_running || {
        echo "FAIL: the window manager did not start" >&2
        exit 1
    }
}
