#!/usr/bin/env bash
# Fuzzes the music data reader and checker, the song-file reader, each patch file reader and
# the song file's patch lines with libFuzzer for a bounded time (clang build).
#   FUZZ_SECONDS  how long to fuzz in all, shared evenly by the targets (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=build-fuzz
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

# target, checked-in seeds, longest input
targets=(
    "fuzz_music_data fuzz/corpus 4096"
    "fuzz_song_file fuzz/song_corpus 4096"
    "fuzz_patch_tfi fuzz/patch-corpus/tfi 64"
    "fuzz_patch_vgi fuzz/patch-corpus/vgi 64"
    "fuzz_patch_dmp fuzz/patch-corpus/dmp 64"
    "fuzz_patch_y12 fuzz/patch-corpus/y12 160"
    "fuzz_patch_opm fuzz/patch-corpus/opm 4096"
    "fuzz_patch_text fuzz/patch-corpus/text 512"
)
each=$((seconds / ${#targets[@]}))
[ "$each" -ge 1 ] || each=1

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOT_FUZZ=ON -DTOT_BENCH=OFF -DCMAKE_CXX_FLAGS="$sanitizers" >/dev/null
names=()
for entry in "${targets[@]}"; do
    read -r name _ _ <<<"$entry"
    names+=("$name")
done
cmake --build "$build" --target "${names[@]}"

for entry in "${targets[@]}"; do
    read -r name seeds maxlen <<<"$entry"
    # New inputs go to a scratch corpus; the checked-in seeds are only read.
    corpus="$build/fuzz-corpus/$name"
    log="$build/$name.log"
    mkdir -p "$corpus"
    ASAN_OPTIONS=detect_leaks=1 "$build/fuzz/$name" \
        -max_total_time="$each" -max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/$name-" "$corpus" "$seeds" >"$log" 2>&1 || {
        tail -n 60 "$log"
        echo "fuzzing $name found a fault: see $log" >&2
        exit 1
    }
    echo "$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') runs in ${each} s"
done
