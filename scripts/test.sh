#!/usr/bin/env bash
# Builds everything and runs every test (installing what a fresh Debian 12 machine lacks):
#   1. the trackback list builder's tests under AddressSanitizer and UBSan,
#   2. the builder's fuzz target for a bounded time (when clang can build it),
#   3. every test of the normal build; CTest's summary closes the output.
# Widgets and the browser engine run on Qt's offscreen platform: no display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

jobs=$(nproc)
werror=-DLINTWICK_WERROR=ON

echo "== trackback list builder under AddressSanitizer and UBSan"
cmake --preset asan "$werror" >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

if command -v clang++ >/dev/null; then
    echo "== fuzzing the trackback list builder (${LINTWICK_FUZZ_SECONDS:-20} s)"
    cmake --preset fuzz "$werror" -DLINTWICK_FUZZ_SECONDS="${LINTWICK_FUZZ_SECONDS:-20}" >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    ctest --preset fuzz
fi

echo "== every test of the normal build"
cmake --preset default "$werror" >/dev/null
cmake --build --preset default -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --preset default -j "$(( jobs < 8 ? jobs : 8 ))"
