#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Lintwick (installing what a fresh Debian 12 machine lacks) and starts the window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}"

cmake --preset default -DBUILD_TESTING=OFF -DLINTWICK_BENCH=OFF >/dev/null
cmake --build --preset default --target lintwick
# The window on the desktop's own platform, whatever QT_QPA_PLATFORM a test run left
# (offscreen would show nothing).
exec env -u QT_QPA_PLATFORM build/default/app/lintwick
