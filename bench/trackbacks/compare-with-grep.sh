#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the builder's whole job on the 6 MB synthetic page (60,000 lines, one in twenty a
# trackback entry) against grep counting the entries, in one hyperfine run, then runs the
# Google Benchmark cases of the two passes. Target: at most 3 times grep's time.
set -euo pipefail
cd "$(dirname "$0")/../.."
scripts/install-packages.sh hyperfine libbenchmark-dev
cmake --preset default >/dev/null
cmake --build --preset default --target parse_trackbacks_file trackbacks_benchmark synthetic_page

bin=build/default/bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin/synthetic/synthetic_page" classic 60000 >"$work/page.html"
echo "cores: $(nproc); page: $(wc -c <"$work/page.html") bytes, $(wc -l <"$work/page.html") lines"

# Standard output is a pipe: GNU grep stops at its first match when it writes to /dev/null.
hyperfine --warmup 5 --min-runs 50 -N --output=pipe \
    "$bin/trackbacks/parse_trackbacks_file $work/page.html" \
    "grep -F -c 'Trackback from <A href' $work/page.html"
"$bin/trackbacks/trackbacks_benchmark"
