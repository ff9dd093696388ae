#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start to a mapped window: `lintwick` against a plain Qt Widgets window of the same size
# (plain_window), on a virtual X display with the openbox window manager
# (tests/app/with-x-display.sh). until_mapped runs each program and ends it once the window
# manager has mapped its window, so each command's whole time is the program's start to a
# window on screen. The last line gives the ratio of the medians (the goal: at most 2.8).
#
# Usage: bench/app/startup.sh [RUNS]    (default 20 runs of each command)
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-20}

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" hyperfine
bin=${LINTWICK_BUILD_DIR:-build/default}
if [ -z "${LINTWICK_BUILD_DIR:-}" ]; then
    cmake --preset default -DLINTWICK_BENCH=ON -DLINTWICK_ENGINE=ON >/dev/null
fi
cmake --build "$bin" --target lintwick until_mapped plain_window >/dev/null

csv=$(mktemp)
trap 'rm -f "$csv"' EXIT
tests/app/with-x-display.sh hyperfine --warmup 3 --runs "$runs" --export-csv "$csv" \
    --command-name lintwick "$bin/bench/app/until_mapped $bin/app/lintwick" \
    --command-name "plain Qt Widgets window" \
    "$bin/bench/app/until_mapped $bin/bench/app/plain_window"
# hyperfine's CSV: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, 'NR == 2 { program = $4 } NR == 3 { plain = $4 }
    END { printf "start to a mapped window, median: lintwick %.0f ms, plain window %.0f ms, " \
                 "ratio %.2f (goal: at most 2.8; %d cores)\n",
                 program * 1000, plain * 1000, program / plain, '"$(nproc)"' }' "$csv"
