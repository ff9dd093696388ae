#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package lintwick_<version>_<arch>.deb in build/package and checks it
# with lintian (installing what a fresh Debian 12 machine lacks). The build is a Release
# build of its own, with Debian's usual hardening flags (dpkg-buildflags, hardening=+all:
# fortify, stack protector, relro, bindnow, PIE) and an install prefix of /usr; CPack
# strips the binaries and runs dpkg-shlibdeps for Depends. Any lintian error or warning
# fails the script. Prints the package's path last.
#
#   scripts/package.sh && sudo apt install ./build/package/lintwick_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

for tool in dpkg-buildflags dpkg-shlibdeps file strip lintian; do
    [ -x "$(command -v "$tool")" ] || { echo "package.sh: $tool is missing" >&2; exit 1; }
done

build=build/package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)

echo "== configuring $build (Release, prefix /usr, hardening flags)"
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
    -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
    -DBUILD_TESTING=OFF -DLINTWICK_BENCH=OFF >/dev/null

echo "== building the programs"
cmake --build "$build" -j "$(nproc)"

echo "== making the package"
rm -f "$build"/lintwick_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
debs=("$build"/lintwick_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }
deb=${debs[0]}

# dpkg-shlibdeps found nothing if Depends is empty: such a package installs and cannot start.
depends=$(dpkg-deb --field "$deb" Depends)
if [ -z "$depends" ]; then
    rm -f "$deb"
    echo "package.sh: cpack made a package without Depends; it is removed" >&2
    exit 1
fi

echo "== lintian --pedantic $deb"
# --fail-on error,warning: an error or a warning fails; info and pedantic tags are shown,
# and a hardening tag (info, for lintian) fails too: the flags above must have reached
# every binary.
status=0
report=$(lintian --pedantic --display-info --display-experimental --fail-on error,warning \
         "$deb" 2>&1) || status=$?
[ -z "$report" ] || echo "$report"
if [ "$status" -ne 0 ]; then
    echo "package.sh: lintian has errors or warnings on $deb" >&2
    exit 1
fi
if grep -q ': hardening-' <<<"$report"; then
    echo "package.sh: a binary in $deb is built without Debian's hardening flags" >&2
    exit 1
fi
echo "$deb"
