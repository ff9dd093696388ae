#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The idle window's CPU and memory before and after a gather of a busy page (64 workers
# that spin, a poll every second), on a virtual X display with the openbox window manager
# (tests/app/with-x-display.sh); see idle_after_gather.py for what is measured.
#
# Usage: bench/app/idle_after_gather.sh
# Builds in build/default (the default preset), or in $LINTWICK_BUILD_DIR when set.
set -euo pipefail
cd "$(dirname "$0")/../.."

source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" python3
bin=${LINTWICK_BUILD_DIR:-build/default}
if [ -z "${LINTWICK_BUILD_DIR:-}" ]; then
    cmake --preset default -DLINTWICK_BENCH=ON -DLINTWICK_ENGINE=ON >/dev/null
fi
cmake --build "$bin" --target lintwick >/dev/null
tests/app/with-x-display.sh python3 bench/app/idle_after_gather.py "$bin/app/lintwick"
