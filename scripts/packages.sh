# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages the project needs, sourced by the other scripts. The packages that
# build the programs and run their tests are debian/control's Build-Depends, read from
# there; the lists below add what the other tools need. Each script installs the whole
# list of what it runs at its start, in one go (scripts/install-packages.sh).
#
#   source scripts/packages.sh
#   scripts/install-packages.sh "${BUILD_PACKAGES[@]}"
# shellcheck shell=bash

# debian_build_depends [--no-check]: the Build-Depends of debian/control, one name a line:
# the first of each set of alternatives, without versions, architectures and build
# profiles; with --no-check, less those only the tests need (<!nocheck>). debhelper-compat
# is the virtual package that debhelper provides.
debian_build_depends() {
    local no_check=${1:-}
    sed -n '/^Build-Depends:/,/^[^ ]/p' "$(dirname "${BASH_SOURCE[0]}")/../debian/control" |
        sed '1s/^Build-Depends://; /^[^ ]/d' | tr ',' '\n' |
        { if [ "$no_check" = --no-check ]; then grep -v '<!nocheck>'; else cat; fi; } |
        sed 's/|.*//; s/([^)]*)//g; s/\[[^]]*\]//g; s/<[^>]*>//g; s/[[:space:]]//g' |
        sed 's/^debhelper-compat$/debhelper/' | grep -v '^$'
}

# Building and starting the programs (scripts/start.sh): the compiler, and the build
# dependencies but debhelper.
mapfile -t BUILD_PACKAGES < <(echo g++; debian_build_depends --no-check | grep -vx debhelper)
# Every test (scripts/test.sh): those of the package build (the accessibility bus among
# them: at-spi2-core and dbus-run-session), the format check (clang-format), and the
# sanitizer and fuzzing builds (clang), the
# benchmarks, Xvfb for the window on a real X server, and ip to bring up the loopback
# interface of a fresh network namespace.
mapfile -t TEST_PACKAGES < <(debian_build_depends | grep -vx debhelper)
TEST_PACKAGES+=(
    libbenchmark-dev
    clang libclang-rt-14-dev clang-format
    xvfb xauth openbox xdotool x11-utils libxcb1-dev libxcb-damage0-dev
    iproute2
)
# Building the Debian package (scripts/package.sh): dpkg-buildpackage, debhelper and the
# build dependencies, git to copy the tree as it is, lintian, and hardening-check (of
# devscripts).
mapfile -t PACKAGE_PACKAGES < <(debian_build_depends)
PACKAGE_PACKAGES+=(
    build-essential dpkg-dev git lintian devscripts
)
# Checking the built package (scripts/check-package.sh): ldd of every binary, the files
# the programs open while they run, and the window's WM_CLASS on a virtual X display.
PACKAGE_CHECK_PACKAGES=(
    binutils strace xvfb xauth x11-utils appstream desktop-file-utils
)
