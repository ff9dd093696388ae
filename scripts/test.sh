#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything and runs every test (installing what a fresh Debian 12 machine lacks):
#   0. the format of every C++ file (scripts/check-format.sh, clang-format --dry-run),
#   1. the tests of everything that runs without the browser engine, under AddressSanitizer
#      and UBSan (but the layers' compile checks, which need no sanitizer: phase 3 runs
#      every one of them),
#   2. the normal build, with the benchmarks,
#   3. every test of the normal build,
#   4. beside them, the builder's fuzz target for a bounded time (LINTWICK_FUZZ_SECONDS,
#      default 20): the tests mostly wait for pages and programs, and leave a processor,
#   5. beside all of these, from the start: the Debian package, built by dpkg-buildpackage
#      from a clean copy of the tree, checked by lintian and hardening-check, its Depends
#      and its programs checked (scripts/package.sh, which runs scripts/check-package.sh);
#      its build skips the tests (nocheck), which phase 3 runs on the same source. Its
#      build, lintian and the window's check fill what the phases above leave of the
#      processors (the tests' waits, a build's links, the asan tests' last long one).
# Each phase says what it does and how long it took (one run beside another shows its
# output whole once it has ended); a table of the times closes the output. Each build
# folder is configured with the options its tests need, whatever an earlier command
# (scripts/start.sh, say) left in its cache, and CTest fails when it finds no test.
# Widgets and the browser engine run on Qt's offscreen platform; the tests' servers listen
# on 127.0.0.1, so no network is needed but the loopback interface.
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
# What still runs in the background when this ends early (a failure, Ctrl-C) ends too.
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$logs"' EXIT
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

# beside FOREGROUND BACKGROUND...: runs the functions BACKGROUND in the background, each
# with its output in a file of its own, while FOREGROUND runs as usual; then waits for
# each (every phase is bounded itself: CTest's timeouts, the fuzzing time, the package's
# checks) and shows its output whole. Fails once all have ended when any failed.
beside() {
    local foreground=$1 pids=() outputs=() i status=0
    shift
    for i in "$@"; do
        outputs+=("$(mktemp -p "$logs")")
        ( "$i" ) > "${outputs[-1]}" 2>&1 &
        pids+=($!)
    done
    echo
    echo "== meanwhile, in the background (shown once ended): $*"
    set +e
    ( set -e; "$foreground" )
    status=$?
    set -e
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            status=1
            echo "== FAILED" >> "${outputs[$i]}"
        fi
        cat "${outputs[$i]}"
    done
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
    ctest --preset asan -j "$jobs" --no-tests=error --timeout "$test_timeout" -LE layers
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

package() {
    DEB_BUILD_OPTIONS="nocheck${DEB_BUILD_OPTIONS:+ $DEB_BUILD_OPTIONS}" scripts/package.sh
}

fuzz_phase() {
    phase "fuzzing the trackback list builder for $fuzz_seconds s (build/fuzz)" fuzz
}
normal_tests_phase() {
    phase "every test of the normal build (build/default)" normal_tests
}
main_phases() {
    phase "the C++ files formatted as .clang-format says (clang-format)" scripts/check-format.sh
    phase "everything without the engine under AddressSanitizer and UBSan (build/asan)" asan
    phase "the normal build, with the benchmarks (build/default)" normal_build
    if command -v clang++ >/dev/null; then
        beside normal_tests_phase fuzz_phase
    else
        echo "== no clang++: the fuzz phase is left out"
        normal_tests_phase
    fi
}
package_phase() {
    phase "the Debian package, beside the phases above: dpkg-buildpackage, lintian, hardening-check, Depends and the programs at work (build/package)" package
}

began=$EPOCHREALTIME
beside main_phases package_phase

echo
echo "== times (some at once, see above)"
cat "$times"
printf '%7s s  in all, once the packages were in\n' \
    "$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')"
