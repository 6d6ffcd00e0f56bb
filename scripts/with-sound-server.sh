#!/usr/bin/env bash
# Runs a command with a PulseAudio server of its own whose one sink, "rec", plays nowhere:
# for benchmarks and trials of playback on a machine without a desktop sound server.
#   scripts/with-sound-server.sh build-release/bench/playback/bench_playback
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGUMENT...]" >&2; exit 2; }
command -v pulseaudio >/dev/null || { echo "$0: pulseaudio is not installed" >&2; exit 1; }

runtime=$(mktemp -d)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime" PULSE_SERVER="unix:$runtime/pulse/native" PULSE_SINK=rec
pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit \
    -L module-native-protocol-unix -L "module-null-sink sink_name=rec norewinds=1" \
    >"$runtime/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$runtime"' EXIT
for _ in $(seq 100); do
    pactl info >/dev/null 2>&1 && break
    kill -0 "$server" 2>/dev/null || { cat "$runtime/server.log" >&2; exit 1; }
    sleep 0.05
done
"$@"
