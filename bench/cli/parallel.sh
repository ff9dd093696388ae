#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# How a batch scales with --parallel, on different synthetic 60 KB posts served on 127.0.0.1
# by serve_pages (this folder), each gathered by one `lintwick-gather --parallel N --urls
# LIST` for each N:
#   1. near posts: POSTS posts answered at once, where the engine's own work per post is
#      the whole cost; beside them, two runs at once of half the list each, at --parallel 3 (two
#      engines);
#      then one run of each N under main_thread.py (this folder): how busy the engine's
#      main thread is, which all the pages of one engine share;
#   2. distant posts: DISTANT posts answered DELAY ms after the request, as a server across
#      the network does, where the waits are most of a post's time.
# Each command runs under peak_memory (its time, and the peak of the summed resident sets
# of all its processes); the commands take turns, round after round, so that a busy machine
# disturbs each of them alike. Each summary gives each command's median time and memory and
# its time over that of --parallel 4.
#
# Usage: bench/cli/parallel.sh [POSTS [ROUNDS [N...]]]
#   POSTS: near posts (default 1000; the distant ones are a third of them, at least 1);
#   ROUNDS: runs of each command (default 3);
#   N...: the --parallel values measured (default 4 8 12 16; 4 is always among them).
# LINTWICK_BENCH_DELAY: the distant posts' delay in ms (default 200; 0 leaves them out).
# LINTWICK_BENCH_BEFORE, when set, names another lintwick-gather (an older build, its engine
# module beside it) whose --parallel 4 runs in every round too, as "before".
# LINTWICK_BENCH_ENGINE_FLAGS, when set, is given to every run as QTWEBENGINE_CHROMIUM_FLAGS
# (the engine's own switches), so that a switch can be measured without a rebuild.
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
posts=${1:-1000}
rounds=${2:-3}
shift $(($# < 2 ? $# : 2))
parallels=("$@")
[ ${#parallels[@]} -gt 0 ] || parallels=(4 8 12 16)
[[ " ${parallels[*]} " == *" 4 "* ]] || parallels=(4 "${parallels[@]}")
delay=${LINTWICK_BENCH_DELAY:-200}
distant=$(((posts + 2) / 3))

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}"
source bench/cli/setup.sh
bench_setup lintwick-gather synthetic_page serve_pages peak_memory
if [ -n "${LINTWICK_BENCH_ENGINE_FLAGS:-}" ]; then
    export QTWEBENGINE_CHROMIUM_FLAGS=$LINTWICK_BENCH_ENGINE_FLAGS
fi

serve_posts "$posts" "$work/near"
half=$(((posts + 1) / 2))
head -n "$half" "$work/near" >"$work/near-a"
tail -n +"$((half + 1))" "$work/near" >"$work/near-b"
head -n "$distant" "$work/near" | sed "s/\$/?delay=$delay/" >"$work/distant"

# Every post gathered, at the largest --parallel as at 4.
for n in 4 "${parallels[-1]}"; do
    got=$("$gather" --parallel "$n" --urls "$work/near" 2>/dev/null | grep -c '^==> ' || true)
    [ "$got" -eq "$posts" ] || { echo "--parallel $n gathered $got of $posts posts" >&2; exit 1; }
done

echo "cores: $(nproc); load before: $(cut -d' ' -f1-3 /proc/loadavg);" \
    "Qt WebEngine $(dpkg-query -W -f='${Version}' libqt6webenginecore6 2>/dev/null)"
echo "engine switches: ${QTWEBENGINE_CHROMIUM_FLAGS:-(none)}"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# measure TITLE COUNT: runs names[] and commands[] in turns, then sums them up.
measure() {
    local results="$work/results-$2" i round
    : >"$results"
    echo
    echo "== $1"
    for round in $(seq "$rounds"); do
        for i in "${!commands[@]}"; do
            line=$("$peak_memory" sh -c "${commands[$i]}" 2>/dev/null || true)
            echo "round $round, ${names[$i]}: $line (load $(cut -d' ' -f1 /proc/loadavg))"
            echo "$i $line" >>"$results"
        done
    done
    field() { awk -v i="$1" '$1 == i' "$results" | grep -o "$2=[0-9]*" | cut -d= -f2 | median; }
    local base
    base=$(field 0 elapsed_ms)
    echo "-- $1: median of $rounds rounds (cores: $(nproc); load after: $(cut -d' ' -f1-3 /proc/loadavg))"
    printf '%-26s %10s %12s %10s %16s\n' command seconds "per post ms" "against 4" "peak memory MB"
    for i in "${!commands[@]}"; do
        awk -v n="${names[$i]}" -v ms="$(field "$i" elapsed_ms)" -v kb="$(field "$i" peak_kb)" \
            -v b="$base" -v p="$2" 'BEGIN {
            printf "%-26s %10.1f %12.1f %10.3f %16.0f\n", n, ms / 1000, ms / p, ms / b, kb / 1024 }'
    done
}

# set_commands LIST: one command a --parallel value (and the older build's, when given).
set_commands() {
    names=()
    commands=()
    for n in "${parallels[@]}"; do
        names+=("--parallel $n")
        commands+=("exec '$gather' --parallel $n --urls '$1'")
    done
    if [ -n "${LINTWICK_BENCH_BEFORE:-}" ]; then
        names+=("before, --parallel 4")
        commands+=("exec '$LINTWICK_BENCH_BEFORE' --parallel 4 --urls '$1'")
    fi
}

set_commands "$work/near"
names+=("2 runs of $half, 3 each")
commands+=("'$gather' --parallel 3 --urls '$work/near-a' & '$gather' --parallel 3 --urls '$work/near-b' & wait")
measure "$posts near posts" "$posts"
echo
echo "-- the engine's main thread, one run each (main_thread.py)"
for n in "${parallels[@]}"; do
    echo "--parallel $n: $(bench/cli/main_thread.py "$gather" --parallel "$n" --urls "$work/near" 2>/dev/null || true)"
done
if [ "$delay" -gt 0 ]; then
    set_commands "$work/distant"
    measure "$distant distant posts, each sent $delay ms after it is asked for" "$distant"
fi
echo
echo "targets: the best --parallel at most 0.7 times --parallel 4, its peak memory at most 1024 MB"
