#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test (installing what a fresh Debian 12 machine lacks):
#   1. the tests of everything that runs without the browser engine, under AddressSanitizer
#      and UBSan,
#   2. the normal build, with the benchmarks, then at once, since the tests mostly wait for
#      pages and programs while the package's build keeps the processors busy:
#   3. every test of the normal build,
#   4. the builder's fuzz target for a bounded time (LINTWICK_FUZZ_SECONDS, default 20),
#   5. the Debian package: built by dpkg-buildpackage from a clean copy of the tree,
#      checked by lintian, its Depends and its programs checked (scripts/package.sh, which
#      runs scripts/check-package.sh), at a lower priority than the tests; its build skips
#      the tests (nocheck), which phase 3 runs on the same source.
# Each phase says what it does and how long it took (the output of 3 to 5 whole once each
# ends); a table of the times closes the output. Each build folder is configured with the
# options its tests need, whatever an earlier command (scripts/start.sh, say) left in its
# cache, and CTest fails when it finds no test. Widgets and the browser engine run on Qt's
# offscreen platform; the tests' servers listen on 127.0.0.1, so no network is needed but
# the loopback interface.
#
#   scripts/test.sh                    # or, with no network at all: unshare -n scripts/test.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# Every package of every phase, installed before the first one starts.
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
    "${PACKAGE_PACKAGES[@]}" "${PACKAGE_CHECK_PACKAGES[@]}"

# A new network namespace (unshare -n) has its loopback interface down: up it goes, where
# this user may, since every test talks to 127.0.0.1.
# (Asked of the kernel through ip: /sys shows the namespace that mounted it.)
if ! ip -o link show lo | grep -q '<[^>]*\bUP\b'; then
    if [ "$(id -u)" -eq 0 ] && ip link set lo up; then
        echo "== the loopback interface was down (a new network namespace): brought up"
    else
        echo "test.sh: the loopback interface lo is down, and the tests need 127.0.0.1:" \
             "bring it up (ip link set lo up, as root) and run this again" >&2
        exit 1
    fi
fi

jobs=$(nproc)
werror=-DLINTWICK_WERROR=ON
fuzz_seconds=${LINTWICK_FUZZ_SECONDS:-20}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
times=$logs/times

# phase "WHAT" COMMAND...: runs COMMAND, announced and timed.
phase() {
    local what=$1 began=$EPOCHREALTIME took
    shift
    echo
    echo "== $what"
    "$@"
    took=$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')
    echo "== $what: done in $took s"
    printf '%7s s  %s\n' "$took" "$what" >> "$times"
}

# at_once "WHAT" FUNCTION ["WHAT" FUNCTION ...]: runs the phases at the same time, each
# with its output in a file, shown whole when it has ended, in the order given. Fails
# once all have ended when any failed. Each phase is bounded itself (CTest's timeouts,
# the fuzzing time, the package's checks).
at_once() {
    local pids=() whats=() i status=0 began=$EPOCHREALTIME
    while [ $# -gt 0 ]; do
        whats+=("$1")
        ( phase "$1" "$2" ) > "$logs/${#pids[@]}.log" 2>&1 &
        pids+=($!)
        shift 2
    done
    echo
    echo "== at once, each shown when it has ended:"
    printf '   %s\n' "${whats[@]}"
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            status=1
            echo "== ${whats[$i]}: FAILED" >> "$logs/$i.log"
        fi
        cat "$logs/$i.log"
    done
    printf '%7s s  %s\n' "$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')" \
        "the ${#pids[@]} phases above, at once" >> "$times"
    return "$status"
}

# Runs COMMAND while saying every 5 seconds how long it has run, out of SECONDS.
with_clock() {
    local seconds=$1 began=$SECONDS clock
    shift
    (
        while sleep 5; do
            echo "   ... fuzzing for $((SECONDS - began)) s of $seconds s"
        done
    ) &
    clock=$!
    local status=0
    "$@" || status=$?
    kill "$clock" 2>/dev/null
    wait "$clock" 2>/dev/null || true
    return "$status"
}

# CTest's bound for a test that sets none of its own.
test_timeout=600

asan() {
    cmake --preset asan "$werror" >/dev/null
    cmake --build --preset asan -j "$jobs"
    ctest --preset asan -j "$jobs" --no-tests=error --timeout "$test_timeout"
}

fuzz() {
    cmake --preset fuzz "$werror" -DLINTWICK_FUZZ_SECONDS="$fuzz_seconds" >/dev/null
    cmake --build --preset fuzz -j "$jobs"
    echo "   fuzzing the builder for $fuzz_seconds s"
    with_clock "$fuzz_seconds" ctest --preset fuzz --no-tests=error --timeout "$test_timeout"
}

normal_build() {
    cmake --preset default "$werror" -DBUILD_TESTING=ON -DLINTWICK_BENCH=ON \
        -DLINTWICK_ENGINE=ON >/dev/null
    cmake --build --preset default -j "$jobs"
}

# Eight at once on any machine: the tests of the engine and the window spend most of their
# time waiting for pages, servers and programs, not on a processor.
normal_tests() {
    QT_QPA_PLATFORM=offscreen ctest --preset default -j 8 --no-tests=error \
        --timeout "$test_timeout"
}

# At a lower priority, so that the tests running meanwhile get the processors they ask for
# and the package's build takes the rest.
package() {
    DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" nice -n 10 scripts/package.sh
}

phase "everything without the engine under AddressSanitizer and UBSan (build/asan)" asan
phase "the normal build, with the benchmarks (build/default)" normal_build
normal_tests_what="every test of the normal build (build/default)"
package_what="the Debian package: dpkg-buildpackage, lintian, Depends and the programs at work (build/package)"
if command -v clang++ >/dev/null; then
    at_once "$normal_tests_what" normal_tests \
        "fuzzing the trackback list builder for $fuzz_seconds s (build/fuzz)" fuzz \
        "$package_what" package
else
    echo "== no clang++: the fuzz phase is left out"
    at_once "$normal_tests_what" normal_tests "$package_what" package
fi

echo
echo "== times"
cat "$times"
