# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the whole-command benchmarks share, sourced by them from the project's root:
#   bench_setup TARGET...   configures the build folder (build/default by the default preset,
#                           or $LINTWICK_BUILD_DIR), builds TARGET... and sets bin, gather,
#                           peak_memory and work (a temporary folder removed at exit, with
#                           the page server's process, once started, killed then);
#   serve_pages_of FOLDER   serves FOLDER on 127.0.0.1 (serve_pages) and sets port.
#   serve_posts N FILE      serves N different 60 KB posts (each with trackback hosts of its
#                           own) and writes their addresses, one a line, to FILE.
# shellcheck shell=bash
bench_setup() {
    bin=${LINTWICK_BUILD_DIR:-build/default}
    if [ -z "${LINTWICK_BUILD_DIR:-}" ]; then
        cmake --preset default >/dev/null
    else
        cmake -S . -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    fi
    cmake --build "$bin" --target "$@" >/dev/null
    gather=$bin/cli/lintwick-gather
    peak_memory=$bin/bench/cli/peak_memory
    export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
    work=$(mktemp -d)
    server=
    trap bench_cleanup EXIT
}

bench_cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null
    rm -rf "$work"
}

serve_pages_of() {
    "$bin/bench/cli/serve_pages" "$1" 3600 >"$work/port" &
    server=$!
    for _ in $(seq 50); do
        [ -s "$work/port" ] && break
        sleep 0.1
    done
    port=$(head -n 1 "$work/port")
    [ -n "$port" ] || { echo "serve_pages did not start" >&2; exit 1; }
}

serve_posts() {
    mkdir "$work/pages"
    "$bin/bench/synthetic/synthetic_page" wordpress 600 >"$work/post.html"
    for i in $(seq "$1"); do
        sed "s/\.example\.org/-$i.example.org/g" "$work/post.html" >"$work/pages/post-$i.html"
    done
    serve_pages_of "$work/pages"
    for i in $(seq "$1"); do echo "http://127.0.0.1:$port/post-$i.html"; done >"$2"
}
