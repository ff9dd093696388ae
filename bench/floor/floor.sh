#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# lintwick-gather against the floor program (floor.cpp: the page loaded with images off and
# layout held back, its outerHTML's length read, nothing more), on a 60 KB post and on the
# 6 MB page (synthetic WordPress pages, served on 127.0.0.1 by serve_pages). The two
# commands are timed by hyperfine in ROUNDS rounds of RUNS runs each, the pages taking turns
# round by round, so that a busy machine slows both sides alike; each round gives the ratio
# of the two medians, and the figure is the median of those ratios (targets: at most 1.05
# on the 60 KB post, at most 1.15 on the 6 MB page).
#
# Usage: bench/floor/floor.sh [ROUNDS [RUNS]]   (default 7 rounds of 5 runs)
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-7}
runs=${2:-5}

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev hyperfine
source bench/cli/setup.sh
bench_setup lintwick-gather floor synthetic_page serve_pages
floor=$bin/bench/floor/floor

mkdir "$work/pages"
"$bin/bench/synthetic/synthetic_page" wordpress 600 >"$work/pages/post-60k.html"
"$bin/bench/synthetic/synthetic_page" wordpress 60000 >"$work/pages/page-6m.html"
serve_pages_of "$work/pages"

median_of() { # the median of result $2 (0-based) in hyperfine's JSON file $1
    grep -o '"median": *[0-9.e+-]*' "$1" | sed -n "$(($2 + 1))p" | sed 's/.*: *//'
}
echo "cores: $(nproc); load average: $(cut -d' ' -f1-3 /proc/loadavg);" \
    "Qt WebEngine $(dpkg-query -W -f='${Version}' libqt6webenginecore6 2>/dev/null)"
median() { # of the numbers on standard input, one a line
    sort -n | awk '{ v[NR] = $1 }
        END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
names=(post-60k page-6m)
for name in "${names[@]}"; do
    url="http://127.0.0.1:$port/$name.html"
    # Both read the whole page: the floor prints its markup's length, lintwick-gather its lines.
    echo "$name.html ($(wc -c <"$work/pages/$name.html") bytes): the floor reads" \
        "$("$floor" "$url" 2>/dev/null) characters, lintwick-gather writes" \
        "$("$gather" "$url" 2>/dev/null | wc -l) lines"
done
for round in $(seq "$rounds"); do
    for name in "${names[@]}"; do
        url="http://127.0.0.1:$port/$name.html"
        hyperfine --style none --warmup 1 --runs "$runs" --output=pipe \
            --export-json "$work/$name-$round.json" \
            -n "lintwick-gather URL" "$gather '$url'" -n "floor URL" "$floor '$url'" \
            >/dev/null 2>"$work/hyperfine.log" || { cat "$work/hyperfine.log" >&2; exit 1; }
        awk -v a="$(median_of "$work/$name-$round.json" 0)" \
            -v b="$(median_of "$work/$name-$round.json" 1)" \
            'BEGIN { printf "%.4f %.1f %.1f\n", a / b, a * 1000, b * 1000 }' >>"$work/$name.ratios"
    done
    echo "round $round of $rounds: $(for name in "${names[@]}"; do
        tail -n 1 "$work/$name.ratios" |
            awk -v n="$name" '{ printf "%s %s (%s ms / %s ms)  ", n, $1, $2, $3 }'
    done)"
done
echo
echo "lintwick-gather over the floor, median of $rounds rounds' ratios of medians" \
    "($(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "  60 KB post: $(cut -d' ' -f1 "$work/post-60k.ratios" | median) (target at most 1.05)"
echo "  6 MB page:  $(cut -d' ' -f1 "$work/page-6m.ratios" | median) (target at most 1.15)"
