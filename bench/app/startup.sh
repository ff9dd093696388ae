#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start to first paint: `lintwick` against a plain Qt Widgets window of the same size
# (plain_window), and against that plain window linked to the browser engine's libraries,
# which it never calls (plain_window_linked: what loading them at start costs), on a virtual
# X display with the openbox window manager (tests/app/with-x-display.sh). until_painted
# starts each program, times it to its window mapped and to its first paint (the X DAMAGE
# extension), and ends it.
#
# The runs are paired: each round runs the three programs one after another, in an order
# that turns from round to round, so that whatever else loads the machine meets all three
# alike. The ratios are taken round by round; the lines give their medians, with the
# medians of the times (the goal: the program at most 1.5 times the plain window).
#
# Usage: bench/app/startup.sh [ROUNDS]    (default 30 rounds, after 3 that are not counted)
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-30}

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" libxcb-damage0-dev
bin=${LINTWICK_BUILD_DIR:-build/default}
if [ -z "${LINTWICK_BUILD_DIR:-}" ]; then
    cmake --preset default -DLINTWICK_BENCH=ON -DLINTWICK_ENGINE=ON >/dev/null
fi
cmake --build "$bin" --target lintwick until_painted plain_window plain_window_linked >/dev/null

times=$(mktemp)
trap 'rm -f "$times"' EXIT
programs=("$bin/app/lintwick" "$bin/bench/app/plain_window" "$bin/bench/app/plain_window_linked")
# One line a round: the program's, the plain window's and the linked one's "MAPPED PAINTED".
run_rounds() {
    local warmup=3 round first i
    for ((round = 0; round < warmup + rounds; round++)); do
        local -a result=()
        first=$((round % 3))
        for ((i = 0; i < 3; i++)); do
            local which=$(((first + i) % 3))
            result[which]=$("$bin/bench/app/until_painted" "${programs[which]}" 2>/dev/null)
        done
        if ((round >= warmup)); then
            echo "${result[0]} ${result[1]} ${result[2]}"
        fi
    done
}
export bin rounds
export -f run_rounds
tests/app/with-x-display.sh bash -c "$(declare -p programs); run_rounds" >"$times"

# Each line: program mapped, painted; plain mapped, painted; linked mapped, painted (ms).
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
column() { awk -v c="$1" '{ print $c }' "$times" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$times" | median; }
printf 'rounds: %d, each program once a round; %d cores, load average %s\n' \
    "$(wc -l <"$times")" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'median ms to the window mapped: lintwick %.1f, plain window %.1f, plain window linked to the engine %.1f\n' \
    "$(column 1)" "$(column 3)" "$(column 5)"
printf 'median ms to the first paint:   lintwick %.1f, plain window %.1f, plain window linked to the engine %.1f\n' \
    "$(column 2)" "$(column 4)" "$(column 6)"
printf 'start to first paint, median of the rounds'"'"' ratios: lintwick / plain window %.2f (goal: at most 1.5), linked plain window / plain window %.2f\n' \
    "$(ratio 2 4)" "$(ratio 6 4)"
