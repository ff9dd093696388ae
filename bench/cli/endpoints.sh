#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What reading each source for its own trackback address costs, as a whole command:
# `lintwick-gather --endpoints URL`, `lintwick-gather --verify URL` and both together on a
# post with 200 trackback entries whose sources are served on 127.0.0.1 (serve_pages): a
# third advertise their address in RDF inside a comment, a third are WordPress plain
# permalinks (?p=N, a REST link), a third say nothing; two thirds of each link back to the
# post.
# hyperfine, the three commands in one run, the ratios of the medians last (targets: the
# endpoints at most 1.1 times the verdicts, both at most 1.1 times either alone).
#
# Usage: bench/cli/endpoints.sh [RUNS]   (default 10)
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${1:-10}
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" libgtest-dev libbenchmark-dev hyperfine \
    >/dev/null
source bench/cli/setup.sh
bench_setup lintwick-gather serve_pages

# Every address in the pages is relative, so that they are the same at any port.
sources=200
filler=$(printf '<p>Some words of the source, as a post holds them. %.0s</p>\n' $(seq 60))
{
    echo '<!DOCTYPE html><html><head><title>A post</title></head><body>'
    echo '<article id="post-1"><h1>A post</h1></article><ol class="comment-list">'
    for i in $(seq 0 $((sources - 1))); do
        case $((i % 3)) in
        0) source="/src-$i.html" ;;
        1) source="/wp-$i.html?p=$i" ;;
        *) source="/plain-$i.html" ;;
        esac
        echo "<li id=\"comment-$i\" class=\"trackback\"><div class=\"comment-body\"><p>" \
            "Trackback from <a href=\"$source\" class=\"url\">source $i</a></p></div></li>"
    done
    echo '</ol></body></html>'
} >"$work/post.html"
for i in $(seq 0 $((sources - 1))); do
    # Two thirds link back to the post.
    link='<a href="/post.html">the post</a>'
    if [ $((i % 3)) -eq $(((i / 3) % 3)) ]; then link=''; fi
    case $((i % 3)) in
    0)
        name=src-$i.html
        head=''
        body="<!-- <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"
  xmlns:dc=\"http://purl.org/dc/elements/1.1/\"
  xmlns:trackback=\"http://madskills.com/public/xml/rss/module/trackback/\">
<rdf:Description rdf:about=\"/src-$i.html\" dc:identifier=\"/src-$i.html\"
  dc:title=\"source $i\" trackback:ping=\"/mt-tb.cgi/$i\" />
</rdf:RDF> -->"
        ;;
    1)
        name=wp-$i.html
        head='<link rel="https://api.w.org/" href="/wp-json/">'
        body=''
        ;;
    *)
        name=plain-$i.html
        head=''
        body=''
        ;;
    esac
    printf '<!DOCTYPE html><html><head><title>source %s</title>%s</head><body>%s%s%s</body></html>\n' \
        "$i" "$head" "$filler" "$body" "$link" >"$work/$name"
done
serve_pages_of "$work"
url=http://127.0.0.1:$port/post.html

# What each command gives: the kinds of the addresses, and the entries kept.
kinds=$("$gather" --json --endpoints "$url" | grep -o '"kind":"[a-z]*"' | sort | uniq -c | tr -s ' ' | tr '\n' ',')
echo "--endpoints: $kinds"
echo "--verify: $("$gather" --verify "$url" 2>&1 >/dev/null | grep -c dropped) of $sources dropped"

hyperfine --warmup 1 --runs "$runs" --output=pipe --export-json "$work/endpoints.json" \
    "$gather --verify $url" "$gather --endpoints $url" "$gather --verify --endpoints $url"
median_of() { # the median of result $2 (0-based) in hyperfine's JSON file $1
    grep -o '"median": *[0-9.e+-]*' "$1" | sed -n "$(($2 + 1))p" | sed 's/.*: *//'
}
verify=$(median_of "$work/endpoints.json" 0)
endpoints=$(median_of "$work/endpoints.json" 1)
both=$(median_of "$work/endpoints.json" 2)
echo "cores: $(nproc)"
awk -v v="$verify" -v e="$endpoints" -v b="$both" 'BEGIN {
    printf "--endpoints against --verify: %.2f (target at most 1.1)\n", e / v
    printf "both against --verify: %.2f, against --endpoints: %.2f (target at most 1.1)\n", b / v, b / e
}'
