#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The gather's costs, as ratios measured in one run, on synthetic pages served on 127.0.0.1
# by serve_pages (this folder):
#   1. `lintwick-gather URL` against `chromium --headless --dump-dom URL | grep | sed` on the
#      6 MB page, on a 60 KB post, and on a 60 KB post with 30 images that the server
#      answers 100 ms late each (one hyperfine run per page);
#   2. the window's whole gather of the 6 MB page, click to result, against
#      `lintwick-gather URL` on it (app_benchmark, which runs them by turns);
#   3. the peak memory of all processes of each command on the 6 MB page (peak_memory: the
#      summed resident sets of the command and of every process it started, engine
#      processes included, sampled every 10 ms);
#   4. the classic serializer against the engine's own outerHTML on the 6 MB document
#      (capture_benchmark);
#   5. scaling: time and peak memory of `lintwick-gather URL` on 0.06, 0.6, 6 and 28 MB
#      pages, with the cost per MB of each step up, which stays level when cost grows
#      linearly with the page; the summary gives the 6 to 28 MB step's cost per MB over the
#      0.6 to 6 MB step's (about 1 when linear; counted as met up to 1.5, for the noise);
#   6. `lintwick-gather --markup` against `grep -F -c` on the 6 MB classic markup file;
#   7. the default reading against `--entries classic` on the 6 MB page, and on the same page
#      without comment items (where the default reading ends in the classic rule).
# The summary at the end lists every figure beside its target.
#
# The pipeline greps for "Trackback from <a href": the browser writes tags in lower case
# and attribute values in double quotes, so that is what it can find (the upper-case text
# that the trackback entries are matched by in classic markup never appears in its output).
# Time ratios are of medians, which a busy machine moves less than means.
# Timings pipe standard output (hyperfine --output=pipe, and peak_memory reads it away):
# GNU grep stops at its first match when its output is /dev/null.
#
# Usage: bench/cli/compare.sh [--quick] [RUNS]
#   RUNS: runs of each timed page command (default 10; the window and the command make half
#   as many gathers, the memory and scaling figures are medians of 3 runs);
#   --quick: 3 runs of each page command, 2 gathers, one memory and scaling run.
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=10
samples=3
if [ "${1:-}" = "--quick" ]; then
    runs=3
    samples=1
    shift
fi
runs=${1:-$runs}
gathers=$(((runs + 1) / 2))
[ "$gathers" -lt 2 ] && gathers=2

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev hyperfine \
    chromium
source bench/cli/setup.sh
bench_setup lintwick-gather synthetic_page serve_pages peak_memory app_benchmark capture_benchmark

# Pages: name, lines (about 100 bytes each), images.
mkdir "$work/pages"
page() { "$bin/bench/synthetic/synthetic_page" wordpress "$2" "${3:-0}" >"$work/pages/$1.html"; }
page post-60k 600
page post-60k-images 600 30
page page-600k 6000
page page-6m 60000
page page-28m 280000
# The 6 MB page without its comment items' ids: the default reading ends in the classic rule.
sed 's/ id="comment-[0-9]*"//' "$work/pages/page-6m.html" >"$work/pages/page-6m-no-items.html"
"$bin/bench/synthetic/synthetic_page" classic 60000 >"$work/classic-6m.html"

serve_pages_of "$work/pages"
url() { echo "http://127.0.0.1:$port/$1.html"; }
megabytes() { awk -v b="$(wc -c <"$work/pages/$1.html")" 'BEGIN { printf "%.2f", b / 1e6 }'; }

chromium_flags=(--headless --disable-gpu --no-first-run --disable-background-networking
    --disable-component-update --disable-sync "--user-data-dir=$work/profile")
[ "$(id -u)" -eq 0 ] && chromium_flags+=(--no-sandbox)
fresh_profile="rm -rf '$work/profile' && mkdir '$work/profile'"
pipeline() {
    echo "chromium ${chromium_flags[*]} --dump-dom '$1' 2>/dev/null" \
        "| grep -F 'Trackback from <a href'" \
        "| sed -E 's/.*Trackback from <a href=\"([^\"]*)\".*/\\1/; s#/?\$#/trackback/#'"
}

median_of() { # the median of result $2 (0-based) in hyperfine's JSON file $1
    grep -o '"median": *[0-9.e+-]*' "$1" | sed -n "$(($2 + 1))p" | sed 's/.*: *//'
}
measure() { # "ELAPSED_MS PEAK_KB PROCESSES": medians over $samples runs of shell command $1
    for _ in $(seq "$samples"); do
        eval "$fresh_profile"
        "$peak_memory" sh -c "$1" 2>/dev/null |
            sed -E 's/elapsed_ms=([0-9]+) peak_kb=([0-9]+) processes=([0-9]+).*/\1 \2 \3/'
    done >"$work/samples"
    local field
    for field in 1 2 3; do
        cut -d' ' -f"$field" "$work/samples" | sort -n | sed -n "$(((samples + 1) / 2))p"
    done | paste -sd' '
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b == 0) print "-"; else printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v t="$2" 'BEGIN { print v == "-" ? "not measured" : v <= t ? "meets" : "misses" }'; }

versions="cores: $(nproc); $(chromium --version 2>/dev/null); Qt WebEngine $(dpkg-query -W -f='${Version}' libqt6webenginecore6 2>/dev/null)"
echo "$versions"
declare -A time_ratio
for name in page-6m post-60k post-60k-images; do
    addresses=$("$gather" "$(url "$name")" 2>/dev/null | tr ' ' '\n' | grep -c trackback/ || true)
    eval "$fresh_profile"
    found=$(sh -c "$(pipeline "$(url "$name")")" | wc -l)
    echo
    echo "== $name.html ($(megabytes "$name") MB): lintwick-gather finds $addresses addresses, the pipeline $found"
    hyperfine --warmup 1 --runs "$runs" --output=pipe --prepare "$fresh_profile" \
        --export-json "$work/$name.json" \
        -n "lintwick-gather URL" "$gather '$(url "$name")'" \
        -n "chromium | grep | sed" "$(pipeline "$(url "$name")")"
    time_ratio[$name]=$(ratio "$(median_of "$work/$name.json" 0)" "$(median_of "$work/$name.json" 1)")
done

echo
echo "== the default reading against --entries classic: the 6 MB page (its items announce their"
echo "   trackbacks: step 3) and the same page without comment items (step 4, the classic rule)"
declare -A reading_ratio
for name in page-6m page-6m-no-items; do
    hyperfine --warmup 1 --runs "$((runs * 2))" --output=pipe --export-json "$work/$name-reading.json" \
        -n "lintwick-gather URL" "$gather '$(url "$name")'" \
        -n "lintwick-gather --entries classic URL" "$gather --entries classic '$(url "$name")'"
    reading_ratio[$name]=$(ratio "$(median_of "$work/$name-reading.json" 0)" \
        "$(median_of "$work/$name-reading.json" 1)")
done

echo
echo "== the window's whole gather of the 6 MB page against lintwick-gather, $gathers gathers each"
"$bin/bench/app/app_benchmark" --benchmark_filter='^WholeGatherAgainstCommand/' \
    --gathers="$gathers" 2>/dev/null | tee "$work/app.txt"
window_ratio=$(sed -n 's#^window whole gather / lintwick-gather: \([0-9.]*\).*#\1#p' "$work/app.txt")

echo
echo "== the classic serializer against the engine's outerHTML on the 6 MB document"
"$bin/bench/capture/capture_benchmark" \
    --benchmark_filter='^BM_(EngineOuterHtml|ClassicSerialize)6MB/' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true 2>/dev/null |
    tee "$work/capture.txt"
capture_median() { awk -v n="BM_$1" 'index($1, n "/") == 1 && $1 ~ /_median$/ { print $2 }' "$work/capture.txt"; }
serializer_ratio=$(ratio "$(capture_median ClassicSerialize6MB)" "$(capture_median EngineOuterHtml6MB)")

echo
echo "== time and peak memory of all processes, median of $samples runs"
declare -A elapsed_ms peak_kb
for name in post-60k page-600k page-6m page-28m; do
    read -r elapsed_ms[$name] peak_kb[$name] processes <<<"$(measure "$gather '$(url "$name")' 2>/dev/null")"
    echo "lintwick-gather $name: ${elapsed_ms[$name]} ms, ${peak_kb[$name]} kB in $processes processes"
done
read -r pipeline_ms pipeline_kb processes <<<"$(measure "$(pipeline "$(url page-6m)")")"
echo "chromium | grep | sed page-6m: $pipeline_ms ms, $pipeline_kb kB in $processes processes"

echo
echo "== --markup on the 6 MB classic markup file ($(wc -c <"$work/classic-6m.html") bytes)"
hyperfine -N --warmup 5 --min-runs 30 --output=pipe --export-json "$work/markup.json" \
    -n "lintwick-gather --markup" "$gather --markup $work/classic-6m.html" \
    -n "grep -F -c" "grep -F -c 'Trackback from <A href' $work/classic-6m.html"
markup_ratio=$(ratio "$(median_of "$work/markup.json" 0)" "$(median_of "$work/markup.json" 1)")

# Cost per MB of the step from page $2 to page $3, over that of the step from $1 to $2,
# in the figures of array $4 (time or memory).
step_growth() {
    local -n figure=$4
    awk -v a="${figure[$1]}" -v b="${figure[$2]}" -v c="${figure[$3]}" \
        -v sa="$(megabytes "$1")" -v sb="$(megabytes "$2")" -v sc="$(megabytes "$3")" \
        'BEGIN { if (b == a) print "-"; else printf "%.2f", ((c - b) / (sc - sb)) / ((b - a) / (sb - sa)) }'
}
scaling_time=$(step_growth page-600k page-6m page-28m elapsed_ms)
scaling_memory=$(step_growth page-600k page-6m page-28m peak_kb)
mb() { awk -v k="$1" 'BEGIN { printf "%.0f", k / 1024 }'; }
row() { printf '%-82s %10s   %-17s %s\n' "$@"; }
echo
echo "== summary ($versions)"
row "measure" "measured" "target" ""
row "lintwick-gather URL, 6 MB page, against the chromium pipeline" "${time_ratio[page-6m]}" \
    "at most 0.25" "$(verdict "${time_ratio[page-6m]}" 0.25)"
row "lintwick-gather URL, 60 KB post, against the pipeline" "${time_ratio[post-60k]}" \
    "at most 0.35" "$(verdict "${time_ratio[post-60k]}" 0.35)"
row "60 KB post with 30 images answering in 100 ms each, against the pipeline" \
    "${time_ratio[post-60k-images]}" "at most 0.35" "$(verdict "${time_ratio[post-60k-images]}" 0.35)"
row "lintwick-gather URL (the default reading) against --entries classic, 6 MB page" \
    "${reading_ratio[page-6m]}" "at most 1.15" "$(verdict "${reading_ratio[page-6m]}" 1.15)"
row "the same, 6 MB page without comment items (the default ends in the classic rule)" \
    "${reading_ratio[page-6m-no-items]}" "at most 1.05" \
    "$(verdict "${reading_ratio[page-6m-no-items]}" 1.05)"
row "window, whole gather of the 6 MB page (click to result), against lintwick-gather" \
    "${window_ratio:--}" "at most 1.3" "$(verdict "${window_ratio:--}" 1.3)"
row "peak memory of all processes, 6 MB page (pipeline $(mb "$pipeline_kb") MB)" \
    "$(mb "${peak_kb[page-6m]}") MB" "at most 400 MB" "$(verdict "$(mb "${peak_kb[page-6m]}")" 400)"
row "serializer against the engine's own outerHTML, 6 MB" "$serializer_ratio" "at most 2" \
    "$(verdict "$serializer_ratio" 2)"
row "lintwick-gather --markup, 6 MB markup, against grep -F -c" "$markup_ratio" "at most 3" \
    "$(verdict "$markup_ratio" 3)"
row "scaling: cost per MB of the 6 to 28 MB step against the 0.6 to 6 MB step, time" \
    "$scaling_time" "about 1 (linear)" "$(verdict "$scaling_time" 1.5)"
row "scaling: the same for peak memory" "$scaling_memory" "about 1 (linear)" \
    "$(verdict "$scaling_memory" 1.5)"
echo
echo "scaling of lintwick-gather URL (a step's cost per MB = the growth in time or memory over"
echo "the growth in page size since the page before; linear growth keeps it level):"
printf '%-10s %10s %10s %14s %12s %14s\n' "page MB" "time ms" "peak MB" "step ms/MB" "ms per MB" \
    "step MB/MB"
previous=
for name in post-60k page-600k page-6m page-28m; do
    size=$(megabytes "$name")
    if [ -n "$previous" ]; then
        steps=$(awk -v t="${elapsed_ms[$name]}" -v t0="${elapsed_ms[$previous]}" \
            -v k="${peak_kb[$name]}" -v k0="${peak_kb[$previous]}" \
            -v s="$size" -v s0="$(megabytes "$previous")" \
            'BEGIN { printf "%.0f %.1f", (t - t0) / (s - s0), (k - k0) / 1024 / (s - s0) }')
    else
        steps="- -"
    fi
    read -r step_ms step_mb <<<"$steps"
    printf '%-10s %10s %10s %14s %12s %14s\n' "$size" "${elapsed_ms[$name]}" \
        "$(mb "${peak_kb[$name]}")" "$step_ms" \
        "$(awk -v t="${elapsed_ms[$name]}" -v s="$size" 'BEGIN { printf "%.0f", t / s }')" "$step_mb"
    previous=$name
done
