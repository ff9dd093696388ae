#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What reading every comment page of a post costs: `lintwick-gather URL` on a post whose
# comments are broken into 7 pages of 60 KB (WordPress's Older/Newer links, the newest page
# at the post's own address) against `lintwick-gather --single-page URL` on the same post,
# its first page alone; hyperfine, both commands in one run, the ratio of the medians last
# (target: at most 2.5). Both serve from serve_pages on 127.0.0.1.
#
# Usage: bench/cli/comment_pages.sh [RUNS]   (default 10)
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev hyperfine \
    >/dev/null
source bench/cli/setup.sh
bench_setup lintwick-gather serve_pages synthetic_page

pages=7
for page in $(seq "$pages"); do
    name=post.cpage-$page.html
    [ "$page" -eq "$pages" ] && name=post.html
    "$bin/bench/synthetic/synthetic_page" comment-page 600 "$page" "$pages" /post.html \
        >"$work/$name"
done
serve_pages_of "$work"
url=http://127.0.0.1:$port/post.html

# Every page is read, and every trackback of them all is gathered.
all=$("$gather" -v "$url" 2>&1 >/dev/null | tail -n 1)
echo "every page: $all"
echo "first page alone: $("$gather" -v --single-page "$url" 2>&1 >/dev/null | tail -n 1)"

hyperfine --warmup 1 --runs "$runs" --output=pipe --export-json "$work/pages.json" \
    "$gather $url" "$gather --single-page $url"
median_of() { # the median of result $2 (0-based) in hyperfine's JSON file $1
    grep -o '"median": *[0-9.e+-]*' "$1" | sed -n "$(($2 + 1))p" | sed 's/.*: *//'
}
every=$(median_of "$work/pages.json" 0)
one=$(median_of "$work/pages.json" 1)
echo "cores: $(nproc)"
awk -v a="$every" -v b="$one" 'BEGIN { printf "7 comment pages against the first alone: %.2f (target at most 2.5)\n", a / b }'
