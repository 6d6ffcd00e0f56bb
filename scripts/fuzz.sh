#!/usr/bin/env bash
# Fuzzes the music data reader and checker, and the song-file reader, with libFuzzer for a bounded time (clang build).
#   FUZZ_SECONDS  how long to fuzz (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=build-fuzz
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOT_FUZZ=ON -DTOT_BENCH=OFF -DCMAKE_CXX_FLAGS="$sanitizers" >/dev/null
cmake --build "$build" --target fuzz_music_data fuzz_song_file

# Each target with its seeds: "target seed-folder", fuzzed for FUZZ_SECONDS each.
# New inputs go to a scratch corpus; the checked-in seeds are only read.
for entry in "fuzz_music_data fuzz/corpus" "fuzz_song_file fuzz/song_corpus"; do
    read -r target seeds <<<"$entry"
    corpus="$build/$target-corpus"
    log="$build/$target.log"
    mkdir -p "$corpus"
    ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$target" \
        -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/$target-" "$corpus" "$seeds" >"$log" 2>&1 || {
        tail -n 60 "$log"
        echo "fuzzing $target found a fault: see $log" >&2
        exit 1
    }
    echo "$target:"
    tail -n 8 "$log"
done
