# The Debian packages the project needs, sourced by the other scripts.
# shellcheck shell=bash
BUILD_PACKAGES=(
    cmake ninja-build g++ pkgconf
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev
    fonts-dejavu-core
)
TEST_PACKAGES=(
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    xvfb xauth
    appstream desktop-file-utils
)
