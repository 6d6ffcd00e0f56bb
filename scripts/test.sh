#!/usr/bin/env bash
# Builds everything (installing what is missing) and runs every test: a warnings-as-errors
# build, then the same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

jobs=$(nproc)
results=$(mktemp)
trap 'rm -f "$results"' EXIT
run_ctest() { ctest --test-dir "$1" --output-on-failure -j "$jobs" | tee -a "$results"; }

echo "== format check"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

echo "== build (warnings as errors)"
cmake -S . -B build-ci -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOT_WERROR=ON \
    -DTOT_REQUIRE_TEST_TOOLS=ON >/dev/null
cmake --build build-ci -j "$jobs"
run_ctest build-ci

echo "== build (address and undefined sanitizers)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTOT_WERROR=ON -DTOT_SANITIZE=ON \
    -DTOT_BENCH=OFF -DTOT_REQUIRE_TEST_TOOLS=ON >/dev/null
cmake --build build-asan -j "$jobs"
run_ctest build-asan # each test sets its sanitizer options (leaks reported)

if [ -x scripts/fuzz.sh ]; then
    echo "== fuzzing (bounded)"
    scripts/fuzz.sh
fi

echo "== Debian package (builds, installs, runs, removes)"
scripts/check_package.sh "$(scripts/package.sh build-ci)"

# One closing line over both test runs.
awk '/tests passed, [0-9]+ tests failed out of/ { failed += $4; total += $NF }
     END { printf "summary: %d passed, %d failed\n", total - failed, failed }' "$results"
