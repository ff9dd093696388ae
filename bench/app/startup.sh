#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start to first paint: `lintwick` against a plain Qt Widgets window of the same size
# (plain_window), on a virtual X display with the openbox window manager
# (tests/app/with-x-display.sh), with two more beside them:
#   - the plain window linked to the browser engine's libraries, which it never calls
#     (plain_window_linked): what loading them at start costs a window;
#   - the program's own form and identity alone (form_window): the floor of the window's
#     start, which opens the engine's module only after its first paint.
# until_painted starts each program, times it to its window mapped and to its first paint
# (the X DAMAGE extension), and ends it.
#
# The runs are paired: each round runs the programs one after another, in an order
# that turns from round to round, so that whatever else loads the machine meets them all
# alike. The ratios are taken round by round; the last lines give their medians, with the
# medians of the times (the goal: the program at most 1.5 times the plain window).
#
# Usage: bench/app/startup.sh [ROUNDS]    (default 30 rounds, after 3 that are not counted)
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set. With
# LINTWICK_EARLIER=PATH, another build of lintwick (an earlier commit's, say) runs in the
# same rounds as a fifth program, and the last lines compare the two.
set -euo pipefail
cd "$(dirname "$0")/../.."

# On the display: one line a round, each program's "MAPPED PAINTED" in milliseconds (the
# program's, the plain window's, the linked plain window's, the form's); the programs' own
# messages go to the log.
if [ "${1:-}" = --rounds-on-display ]; then
    rounds=$2 bin=$3 log=$4
    programs=("$bin/app/lintwick" "$bin/bench/app/plain_window" "$bin/bench/app/plain_window_linked"
              "$bin/bench/app/form_window")
    [ -z "${LINTWICK_EARLIER:-}" ] || programs+=("$LINTWICK_EARLIER")
    for ((round = 0; round < 3 + rounds; round++)); do
        result=()
        for ((i = 0; i < ${#programs[@]}; i++)); do
            which=$(((round + i) % ${#programs[@]}))
            result[which]=$("$bin/bench/app/until_painted" "${programs[which]}" 2>>"$log")
        done
        if ((round >= 3)); then
            echo "${result[*]}"
        fi
    done
    exit 0
fi

rounds=${1:-30}
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
bin=${LINTWICK_BUILD_DIR:-build/default}
if [ -z "${LINTWICK_BUILD_DIR:-}" ]; then
    cmake --preset default -DLINTWICK_BENCH=ON -DLINTWICK_ENGINE=ON >/dev/null
fi
cmake --build "$bin" --target lintwick until_painted plain_window plain_window_linked \
    form_window >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
if ! tests/app/with-x-display.sh "$0" --rounds-on-display "$rounds" "$bin" "$work/log" \
    >"$work/times"; then
    echo "startup: a run failed:" >&2
    tail -n 20 "$work/log" >&2
    exit 1
fi

# Columns: the program's mapped and painted, the plain window's, the linked one's, the form's.
median() {
    sort -g | awk '{ v[NR] = $1 }
        END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
column() { awk -v c="$1" '{ print $c }' "$work/times" | median; }
ratio() { awk -v a="$1" -v b="$2" '{ print $a / $b }' "$work/times" | median; }
printf '%d rounds on %d cores; load average before: %s, after: %s\n' \
    "$(wc -l <"$work/times")" "$(nproc)" "$load_before" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf 'median ms to the window mapped: lintwick %.1f, plain window %.1f, linked plain window %.1f, form alone %.1f\n' \
    "$(column 1)" "$(column 3)" "$(column 5)" "$(column 7)"
printf 'median ms to the first paint:   lintwick %.1f, plain window %.1f, linked plain window %.1f, form alone %.1f\n' \
    "$(column 2)" "$(column 4)" "$(column 6)" "$(column 8)"
printf 'start to first paint, median of the ratios of a round: linked plain window / plain window %.2f\n' \
    "$(ratio 6 4)"
printf 'start to first paint, median of the ratios of a round: form alone / plain window %.2f\n' \
    "$(ratio 8 4)"
printf 'start to first paint, median of the ratios of a round: lintwick / plain window %.2f (goal: at most 1.5)\n' \
    "$(ratio 2 4)"
if [ -n "${LINTWICK_EARLIER:-}" ]; then
    printf 'median ms to the first paint of the earlier lintwick: %.1f\n' "$(column 10)"
    printf 'start to first paint, median of the ratios of a round: earlier lintwick / plain window %.2f, lintwick / earlier lintwick %.2f\n' \
        "$(ratio 10 4)" "$(ratio 2 10)"
fi
