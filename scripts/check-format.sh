#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ file of the tree is formatted as .clang-format says (clang-format
# --dry-run --Werror): the names of the files that differ, and a non-zero status. Build
# folders are left out. To format them: the same list through clang-format -i.
#
#   scripts/check-format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find . -path ./build -prune -o -path ./.git -prune -o \
    -path ./obj-x86_64-linux-gnu -prune -o -path './debian/lintwick' -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "${#files[@]}" -eq 0 ]; then
    echo "check-format.sh: no C++ file found" >&2
    exit 1
fi
clang-format --dry-run --Werror "${files[@]}"
echo "   ${#files[@]} files formatted as .clang-format says"
