#!/usr/bin/env bash
# Builds the program (installing what is missing) and starts it with the arguments given.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target tarnvel-ombrix-tracker
exec build-release/app/tarnvel-ombrix-tracker "$@"
