# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages the project needs, sourced by the other scripts.
# shellcheck shell=bash
BUILD_PACKAGES=(
    cmake ninja-build g++ pkgconf
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev
    fonts-dejavu-core libgumbo-dev
)
TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth openbox xdotool x11-utils libxcb1-dev
    appstream desktop-file-utils
)
# Building the Debian package (scripts/package.sh): dpkg-shlibdeps and dpkg-buildflags
# (dpkg-dev), file and strip (CPack), lintian.
PACKAGE_PACKAGES=(
    dpkg-dev file binutils lintian
)
# Checking the built package (scripts/check-package.sh): ldd of every binary, the files
# the programs open while they run, and the window's WM_CLASS on a virtual X display.
PACKAGE_CHECK_PACKAGES=(
    binutils strace xvfb xauth x11-utils appstream desktop-file-utils
)
