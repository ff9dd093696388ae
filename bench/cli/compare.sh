#!/usr/bin/env bash
# lintwick-gather against what a user would run instead, on pages served on 127.0.0.1 by
# serve_pages (this folder), whole commands side by side:
#   1. `lintwick-gather URL` against `chromium --headless --dump-dom URL | grep | sed`, on a
#      60 KB post page and on the 6 MB synthetic page, in one hyperfine run per page;
#   2. the peak memory of both, median of three runs: /usr/bin/time -v's "Maximum resident
#      set size" (the largest single process that the command waited for) and, since the
#      engines' renderer processes escape that count, the peak of the summed resident sets
#      of all processes of the command's session, sampled every 50 ms;
#   3. `lintwick-gather --markup` against `grep -F -c` on the 6 MB classic markup file.
# Targets: lintwick-gather faster than the pipeline on both pages (ratio below 1) with a
# peak memory no higher, and --markup at most 3 times grep's time.
#
# The pipeline greps for "Trackback from <a href": the browser writes tags in lower case
# and attribute values in double quotes, so that is what it can find (the upper-case text
# that the trackback entries are matched by in classic markup never appears in its output).
# Timings pipe standard output (hyperfine --output=pipe): GNU grep stops at its first match
# when its output is /dev/null.
#
# Usage: bench/cli/compare.sh [RUNS]   (RUNS per page command, default 10)
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev hyperfine \
    chromium time
bin=${LINTWICK_BUILD_DIR:-build/default}
if [ -z "${LINTWICK_BUILD_DIR:-}" ]; then
    cmake --preset default >/dev/null
else
    cmake -S . -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$bin" --target lintwick-gather synthetic_page serve_pages >/dev/null
gather=$bin/cli/lintwick-gather
work=$(mktemp -d)
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/pages"
"$bin/bench/synthetic/synthetic_page" wordpress 600 >"$work/pages/post-60k.html"
"$bin/bench/synthetic/synthetic_page" wordpress 60000 >"$work/pages/page-6m.html"
"$bin/bench/synthetic/synthetic_page" classic 60000 >"$work/classic-6m.html"

"$bin/bench/cli/serve_pages" "$work/pages" 1800 >"$work/port" &
server=$!
for _ in $(seq 50); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
port=$(head -n 1 "$work/port")
[ -n "$port" ] || { echo "serve_pages did not start" >&2; exit 1; }

chromium_flags=(--headless --disable-gpu --no-first-run --disable-background-networking
    --disable-component-update --disable-sync "--user-data-dir=$work/profile")
[ "$(id -u)" -eq 0 ] && chromium_flags+=(--no-sandbox)
fresh_profile="rm -rf '$work/profile' && mkdir '$work/profile'"
pipeline() {
    echo "chromium ${chromium_flags[*]} --dump-dom '$1' 2>/dev/null" \
        "| grep -F 'Trackback from <a href'" \
        "| sed -E 's/.*Trackback from <a href=\"([^\"]*)\".*/\\1/; s#/?\$#/trackback/#'"
}

mean_of() { # the mean of result $2 (0-based) in hyperfine's JSON file $1
    grep -o '"mean": *[0-9.e+-]*' "$1" | sed -n "$(($2 + 1))p" | sed 's/.*: *//'
}
peak_kb() { # median over three runs of the largest resident set of command $1
    for _ in 1 2 3; do
        eval "$fresh_profile"
        /usr/bin/time -v sh -c "$1" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p'
    done | sort -n | sed -n 2p
}
tree_peak_kb() { # median over three runs of the peak summed resident set of command $1
    for _ in 1 2 3; do
        eval "$fresh_profile"
        setsid sh -c "$1" >/dev/null 2>&1 &
        local session=$! peak=0 now
        while kill -0 "$session" 2>/dev/null; do
            now=$(ps -eo sess=,rss= | awk -v s="$session" '$1 == s { t += $2 } END { print t + 0 }')
            [ "$now" -gt "$peak" ] && peak=$now
            sleep 0.05
        done
        wait "$session" || true
        echo "$peak"
    done | sort -n | sed -n 2p
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "cores: $(nproc); $(chromium --version 2>/dev/null); Qt WebEngine $(dpkg-query -W -f='${Version}' libqt6webenginecore6 2>/dev/null)"
summary=()
for page in post-60k page-6m; do
    url="http://127.0.0.1:$port/$page.html"
    bytes=$(wc -c <"$work/pages/$page.html")
    addresses=$("$gather" "$url" 2>/dev/null | tr ' ' '\n' | grep -c trackback/ || true)
    eval "$fresh_profile"
    found=$(sh -c "$(pipeline "$url")" | wc -l)
    echo
    echo "== $page.html ($bytes bytes): lintwick-gather finds $addresses addresses, the pipeline $found"
    hyperfine --warmup 2 --runs "$runs" --output=pipe --prepare "$fresh_profile" \
        --export-json "$work/$page.json" \
        -n "lintwick-gather URL" "$gather '$url'" \
        -n "chromium | grep | sed" "$(pipeline "$url")"
    gather_kb=$(peak_kb "$gather '$url'")
    pipeline_kb=$(peak_kb "$(pipeline "$url")")
    gather_tree_kb=$(tree_peak_kb "$gather '$url'")
    pipeline_tree_kb=$(tree_peak_kb "$(pipeline "$url")")
    echo "peak memory (time -v): lintwick-gather $gather_kb kB, pipeline $pipeline_kb kB"
    echo "peak memory (all processes): lintwick-gather $gather_tree_kb kB, pipeline $pipeline_tree_kb kB"
    summary+=("$page: time ratio lintwick-gather/pipeline $(ratio "$(mean_of "$work/$page.json" 0)" "$(mean_of "$work/$page.json" 1)") (target < 1); peak memory ratio $(ratio "$gather_kb" "$pipeline_kb") by time -v, $(ratio "$gather_tree_kb" "$pipeline_tree_kb") over all processes (target <= 1)")
done

echo
echo "== --markup on the 6 MB classic markup file ($(wc -c <"$work/classic-6m.html") bytes)"
hyperfine -N --warmup 5 --min-runs 50 --output=pipe --export-json "$work/markup.json" \
    -n "lintwick-gather --markup" "$gather --markup $work/classic-6m.html" \
    -n "grep -F -c" "grep -F -c 'Trackback from <A href' $work/classic-6m.html"
summary+=("--markup: time ratio lintwick-gather/grep $(ratio "$(mean_of "$work/markup.json" 0)" "$(mean_of "$work/markup.json" 1)") (target <= 3)")

echo
echo "== summary (cores: $(nproc))"
printf '%s\n' "${summary[@]}"
