#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Many posts in one run against one run a post, on POSTS different synthetic 60 KB posts
# served on 127.0.0.1 by serve_pages (this folder):
#   1. time: `lintwick-gather URL1 ... URLn` (one engine, the default --parallel pages at
#      once), the same with --parallel 1 (one page after another), and a loop of n single
#      runs `lintwick-gather URLi`, timed by hyperfine in one run; the ratio of the medians
#      of the batch and of the loop is what one post of a batch costs of a single run;
#   2. memory: the peak of the summed resident sets of all processes (peak_memory) of the
#      batch of n posts and of a batch of ten times as many, which must not grow with n,
#      beside that of a single run.
# The posts differ in every trackback address (each has hosts of its own), so that nothing
# of one post's answer can serve another's.
#
# Usage: bench/cli/batch.sh [POSTS [RUNS]]
#   POSTS: posts of the timed batch (default 100; the memory figure takes ten times as many);
#   RUNS: hyperfine runs of each command (default 3).
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
posts=${1:-100}
runs=${2:-3}
many=$((posts * 10))

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" hyperfine
source bench/cli/setup.sh
bench_setup lintwick-gather synthetic_page serve_pages peak_memory

serve_posts "$many" "$work/urls-$many"
head -n "$posts" "$work/urls-$many" >"$work/urls-$posts"

median_of() { # the median of result $2 (0-based) in hyperfine's JSON file $1
    grep -o '"median": *[0-9.e+-]*' "$1" | sed -n "$(($2 + 1))p" | sed 's/.*: *//'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.3f", a / b }'; }

# Every post gathered, in a batch as alone.
batch_sections=$("$gather" $(cat "$work/urls-$posts") 2>/dev/null | grep -c '^==> ' || true)
[ "$batch_sections" -eq "$posts" ] || { echo "the batch gathered $batch_sections of $posts posts" >&2; exit 1; }

echo "cores: $(nproc); Qt WebEngine $(dpkg-query -W -f='${Version}' libqt6webenginecore6 2>/dev/null)"
echo
echo "== $posts posts: one batch against $posts single runs"
hyperfine --warmup 1 --runs "$runs" --output=pipe --export-json "$work/time.json" \
    -n "lintwick-gather URL x $posts" "$gather \$(cat '$work/urls-$posts')" \
    -n "lintwick-gather --parallel 1 URL x $posts" "$gather --parallel 1 \$(cat '$work/urls-$posts')" \
    -n "$posts x lintwick-gather URL" "for u in \$(cat '$work/urls-$posts'); do $gather \"\$u\"; done"
per_post=$(ratio "$(median_of "$work/time.json" 0)" "$(median_of "$work/time.json" 2)")
one_by_one=$(ratio "$(median_of "$work/time.json" 1)" "$(median_of "$work/time.json" 2)")

echo
echo "== peak memory of all processes"
memory() { "$peak_memory" sh -c "$1" 2>/dev/null; }
single=$(memory "$gather '$(head -n 1 "$work/urls-$posts")'")
batch=$(memory "$gather \$(cat '$work/urls-$posts')")
big=$(memory "$gather \$(cat '$work/urls-$many')")
echo "single post:   $single"
echo "$posts posts:   $batch"
echo "$many posts:  $big"
kb() { echo "$1" | sed -E 's/.*peak_kb=([0-9]+).*/\1/'; }

echo
echo "== summary (cores: $(nproc))"
echo "one post of a batch against a single run: $per_post (target at most 0.083);" \
    "with --parallel 1: $one_by_one"
echo "peak memory, $posts posts: $(($(kb "$batch") / 1024)) MB; $many posts: $(($(kb "$big") / 1024)) MB" \
    "(ratio $(ratio "$(kb "$big")" "$(kb "$batch")"), target: no growth; at most 1 GB)"
