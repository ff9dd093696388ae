#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# lintwick-gather against the floor program (floor.cpp: the page loaded with images off and
# layout held back, its outerHTML's length read, nothing more), on a 60 KB post and on the
# 6 MB page (synthetic WordPress pages, served on 127.0.0.1 by serve_pages): one hyperfine
# run per page, the two commands by turns, and the ratio of their medians (targets: at most
# 1.05 on the 60 KB post, at most 1.15 on the 6 MB page).
#
# Usage: bench/floor/floor.sh [RUNS]   (RUNS of each command and page, default 20)
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-20}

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
declare -A ratio
for name in post-60k page-6m; do
    url="http://127.0.0.1:$port/$name.html"
    # Both read the whole page: the floor prints its markup's length, lintwick-gather its lines.
    echo
    echo "== $name.html ($(wc -c <"$work/pages/$name.html") bytes): the floor reads" \
        "$("$floor" "$url" 2>/dev/null) characters, lintwick-gather writes" \
        "$("$gather" "$url" 2>/dev/null | wc -l) lines"
    hyperfine --warmup 2 --runs "$runs" --output=pipe --export-json "$work/$name.json" \
        -n "lintwick-gather URL" "$gather '$url'" \
        -n "floor URL" "$floor '$url'"
    ratio[$name]=$(awk -v a="$(median_of "$work/$name.json" 0)" \
        -v b="$(median_of "$work/$name.json" 1)" 'BEGIN { printf "%.3f", a / b }')
done
echo
echo "lintwick-gather over the floor, ratio of medians ($(nproc) cores):"
echo "  60 KB post: ${ratio[post-60k]} (target at most 1.05)"
echo "  6 MB page:  ${ratio[page-6m]} (target at most 1.15)"
