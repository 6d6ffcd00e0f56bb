#!/usr/bin/env bash
# Fuzzes the music data reader and checker with libFuzzer for a bounded time (clang build).
#   FUZZ_SECONDS  how long to fuzz (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=build-fuzz
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOT_FUZZ=ON -DTOT_BENCH=OFF -DCMAKE_CXX_FLAGS="$sanitizers" >/dev/null
cmake --build "$build" --target fuzz_music_data

# New inputs go to a scratch corpus; the checked-in seeds are only read.
corpus="$build/fuzz-corpus"
mkdir -p "$corpus"
ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/fuzz_music_data" \
    -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/" "$corpus" fuzz/corpus >"$build/fuzz.log" 2>&1 || {
    tail -n 60 "$build/fuzz.log"
    echo "fuzzing found a fault: see $build/fuzz.log" >&2
    exit 1
}
tail -n 8 "$build/fuzz.log"
