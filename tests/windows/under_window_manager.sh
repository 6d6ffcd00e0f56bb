#!/usr/bin/env bash
# Runs the given test programs one after another on the X server that xvfb-run started, under a
# window manager, so that windows get real frames with a title bar: the offscreen platform's
# even frame cannot tell a box centred over the main window's frame from one centred over its
# client area, and places nothing the way a window manager does.
set -euo pipefail
source "$(dirname "$0")/../e2e/waiting.sh"
start_window_manager
trap 'kill "$WM_PID" 2>/dev/null || true' EXIT
export QT_QPA_PLATFORM=xcb
for test in "$@"; do
    "$test"
done
