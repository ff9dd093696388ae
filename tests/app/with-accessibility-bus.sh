#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command in a D-Bus session of its own (dbus-run-session), where the accessibility
# bus of AT-SPI (at-spi2-core's bus launcher and registry) starts when first asked for, as
# in a desktop session with a screen reader:
#   tests/app/with-accessibility-bus.sh tests/app/with-x-display.sh build/.../app_accessibility_tests
# Exit status: the command's, or 77 (a skipped test for CTest) when dbus-run-session or
# at-spi2-core is not installed.
set -euo pipefail
if ! command -v dbus-run-session >/dev/null; then
    echo "with-accessibility-bus: dbus-run-session is not installed (debian/control lists it)" >&2
    exit 77
fi
if [ ! -e /usr/share/dbus-1/services/org.a11y.Bus.service ]; then
    echo "with-accessibility-bus: at-spi2-core is not installed (debian/control lists it)" >&2
    exit 77
fi
exec dbus-run-session -- "$@"
