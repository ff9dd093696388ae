#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages named on the command line that are not installed yet, all
# in one `apt-get install -y`: as root, or through sudo where sudo lets this user in
# without asking (sudo -n). Otherwise it names the missing packages once, with the one
# command to run as root, and fails. Prints nothing when everything is there.
#
#   scripts/install-packages.sh cmake ninja-build g++
set -euo pipefail

missing=()
for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
        printf '%s\n' "${missing[@]}" | grep -qxF -- "$pkg" || missing+=("$pkg")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y -q --no-install-recommends "${missing[@]}")
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null || ! sudo -n true 2>/dev/null; then
        if command -v sudo >/dev/null; then
            why="sudo does not let $(id -un) in without a password (sudo -n true fails)"
        else
            why="sudo is not installed"
        fi
        cat >&2 <<MESSAGE
These Debian packages are missing: ${missing[*]}
Installing them needs root, and $why.
As root (for instance after \`su -\`), run:

    apt-get update && ${install[*]}

then run this command again.
MESSAGE
        exit 1
    fi
    as_root=(sudo -n)
fi
echo "Installing Debian packages: ${missing[*]}" >&2
# Through env, since sudo does not pass the environment on.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
