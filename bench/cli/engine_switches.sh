#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser engine's own switches (QTWEBENGINE_CHROMIUM_FLAGS) against none, on synthetic
# 60 KB posts served on 127.0.0.1 by serve_pages (this folder): for each switch, a single run
# `lintwick-gather URL` (most of it the engine's start) and a batch of POSTS posts at
# --parallel 8, each under peak_memory (time, peak of the summed resident sets of all
# processes, the most processes at once). The commands take turns, round after round; the
# summary gives each one's medians and its time over that without a switch.
#
# Usage: bench/cli/engine_switches.sh [POSTS [ROUNDS [SWITCH...]]]
#   POSTS: posts of the batch (default 200); ROUNDS: runs of each command (default 5);
#   SWITCH...: the switches measured, each one word (default: the list below).
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
posts=${1:-200}
rounds=${2:-5}
shift $(($# < 2 ? $# : 2))
switches=("$@")
if [ ${#switches[@]} -eq 0 ]; then
    switches=(--in-process-gpu --disable-gpu --disable-site-isolation-trials
        --disable-features=SpareRendererForSitePerProcess --renderer-process-limit=4
        --enable-low-end-device-mode)
fi
switches=("" "${switches[@]}")

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}"
source bench/cli/setup.sh
bench_setup lintwick-gather synthetic_page serve_pages peak_memory

serve_posts "$posts" "$work/urls"
single=$(head -n 1 "$work/urls")

echo "cores: $(nproc); load before: $(cut -d' ' -f1-3 /proc/loadavg);" \
    "Qt WebEngine $(dpkg-query -W -f='${Version}' libqt6webenginecore6 2>/dev/null)"
for round in $(seq "$rounds"); do
    for i in "${!switches[@]}"; do
        for what in single batch; do
            if [ "$what" = single ]; then
                run=("$gather" "$single")
            else
                run=("$gather" --parallel 8 --urls "$work/urls")
            fi
            line=$(QTWEBENGINE_CHROMIUM_FLAGS=${switches[$i]} "$peak_memory" "${run[@]}" 2>/dev/null || true)
            echo "round $round, ${switches[$i]:-(none)}, $what: $line"
            echo "$i $what $line" >>"$work/results"
        done
    done
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
field() { # the median of field $3 of command $1 ($2: single or batch)
    awk -v i="$1" -v w="$2" '$1 == i && $2 == w' "$work/results" | grep -o "$3=[0-9]*" |
        cut -d= -f2 | median
}
echo
echo "== summary: median of $rounds rounds (cores: $(nproc); load after: $(cut -d' ' -f1-3 /proc/loadavg))"
printf '%-52s %9s %8s %6s %10s %8s %6s\n' switch "single ms" ratio MB "$posts posts s" ratio MB
for i in "${!switches[@]}"; do
    awk -v n="${switches[$i]:-(none)}" -v s="$(field "$i" single elapsed_ms)" \
        -v s0="$(field 0 single elapsed_ms)" -v sm="$(field "$i" single peak_kb)" \
        -v b="$(field "$i" batch elapsed_ms)" -v b0="$(field 0 batch elapsed_ms)" \
        -v bm="$(field "$i" batch peak_kb)" 'BEGIN {
        printf "%-52s %9.0f %8.3f %6.0f %10.1f %8.3f %6.0f\n", n, s, s / s0, sm / 1024, b / 1000,
            b / b0, bm / 1024 }'
done
