#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual X display of its own (Xvfb, 1280 x 1024) with a real window
# manager (openbox) and the server's key auto-repeat on, then stops both:
#   tests/app/with-x-display.sh build/default/tests/app/app_x11_tests
# The command sees DISPLAY, QT_QPA_PLATFORM=xcb, and an XDG_RUNTIME_DIR and settings folder
# (XDG_CONFIG_HOME) of its own. Exit status: the command's, or 77 (a skipped test for
# CTest) when Xvfb, openbox or xprop is not installed, and 1 when the display or the
# window manager is not up within its bound (the command is then not run).
set -euo pipefail
for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "with-x-display: $tool is not installed (scripts/packages.sh lists it)" >&2
        exit 77
    fi
done

work=$(mktemp -d)
xvfb=
wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -ardelay 250 -arinterval 30 \
    3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
deadline=$((SECONDS + 30))
while [ ! -s "$work/display" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$xvfb" 2>/dev/null; do
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
    echo "with-x-display: Xvfb did not start within 30 s:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY
# As a desktop session has it: a private runtime folder.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The user's settings (the window's source check) stay out of the programs run here.
export XDG_CONFIG_HOME="$work/config"
mkdir -m 700 "$XDG_CONFIG_HOME"

# openbox takes over the screen: a window is framed and mapped only once it runs, and a
# test started before it has a window manager that supports nothing (_NET_ACTIVE_WINDOW,
# say). A loaded machine can take seconds for it, so it is waited for as long as it
# needs, up to a bound, and a window manager that is not up by then fails the run.
HOME="$work" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
wm_bound=60
wm_up=
deadline=$((SECONDS + wm_bound))
while [ "$SECONDS" -lt "$deadline" ]; do
    # openbox sets _NET_SUPPORTING_WM_CHECK once it manages the screen, _NET_SUPPORTED
    # (what it supports) with it.
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
        xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW'; then
        wm_up=yes
        break
    fi
    if ! kill -0 "$wm" 2>/dev/null; then
        echo "with-x-display: openbox ended before it managed the screen:" >&2
        cat "$work/openbox.log" >&2
        exit 1
    fi
    sleep 0.05
done
if [ -z "$wm_up" ]; then
    echo "with-x-display: openbox did not manage the screen within $wm_bound s;" \
         "the command was not run:" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

status=0
"$@" || status=$?
exit "$status"
