#!/usr/bin/env bash
# Builds the Debian package of the program with CPack and prints the package file's path.
#   scripts/package.sh [BUILD_FOLDER]    (default build-package, a Release build)
# An existing build folder (CI passes its own) is built up to date and packaged as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh >&2
build=${1:-build-package}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOT_BENCH=OFF >&2
fi
cmake --build "$build" -j "$(nproc)" >&2
out="$build/package"
rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$PWD/package") >&2
debs=("$out"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package.sh: no package made" >&2; exit 1; }
realpath "${debs[0]}"
