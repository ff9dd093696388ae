#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from debian/ the way Debian builds it, from a clean copy of the
# tree, then checks it (installing first everything that a fresh Debian 12 machine lacks):
#   1. the tree as it is (the files git tracks and those it does not ignore, changes
#      included) is copied to build/package/lintwick-VERSION, where `dpkg-buildpackage -us
#      -uc` builds the source package and lintwick_VERSION_ARCH.deb with its -dbgsym,
#      .buildinfo and .changes in build/package; debian/rules runs every test on the way
#      unless DEB_BUILD_OPTIONS holds nocheck;
#   2. lintian --pedantic on the .changes: any error or warning fails, and so does a
#      hardening tag (Debian's hardening flags must reach every binary);
#   3. hardening-check on every binary of the package: each built with Debian's hardening
#      flags, and with the control-flow protection that debian/rules adds;
#   4. a package without Depends fails (it would install and not start);
#   5. scripts/check-package.sh: Depends complete, and the programs at work.
# Prints the package's path last.
#
#   scripts/package.sh && sudo apt install ./build/package/lintwick_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${PACKAGE_PACKAGES[@]}" "${PACKAGE_CHECK_PACKAGES[@]}"

version=$(dpkg-parsechangelog -SVersion)
out=build/package
copy=$out/lintwick-$version
rm -rf "$out"
mkdir -p "$copy"

echo "== copying the tree to $copy"
# Outside a git checkout (an unpacked source package, say) the copy is the tree less build/.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard --deduplicate |
        while IFS= read -r -d '' path; do
            # A file deleted but not yet committed is not copied.
            if [ -e "$path" ] || [ -L "$path" ]; then printf '%s\0' "$path"; fi
        done | tar --null -T - -cf - | tar -xf - -C "$copy"
else
    tar --exclude=./build --exclude=./build-\* -cf - . | tar -xf - -C "$copy"
fi

echo "== dpkg-buildpackage -us -uc in $copy${DEB_BUILD_OPTIONS:+ (DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS)}"
(cd "$copy" && dpkg-buildpackage -us -uc -J"$(nproc)")
changes=$out/lintwick_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes
deb=$out/lintwick_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb
[ -f "$changes" ] && [ -f "$deb" ] ||
    { echo "package.sh: dpkg-buildpackage made no $deb" >&2; exit 1; }

echo "== lintian --pedantic $changes"
# --fail-on error,warning: an error or a warning fails; info and pedantic tags are shown,
# and a hardening tag (info, for lintian) fails too.
status=0
report=$(lintian --pedantic --display-info --display-experimental --fail-on error,warning \
         "$changes" 2>&1) || status=$?
[ -z "$report" ] || echo "$report"
if [ "$status" -ne 0 ]; then
    echo "package.sh: lintian has errors or warnings on $changes" >&2
    exit 1
fi
if grep -q ': hardening-' <<<"$report"; then
    echo "package.sh: a binary in $deb is built without Debian's hardening flags" >&2
    exit 1
fi

echo "== hardening-check on the binaries of $deb"
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
mapfile -t binaries < <(find "$unpacked" -type f \( -perm -u+x -o -name '*.so' \) -exec sh -c \
    'head -c4 "$1" | grep -q "^.ELF" && echo "$1"' _ {} \;)
# Control-flow protection is asked of the compiler (-fcf-protection: an endbr64 at every
# place an indirect branch may land), but no binary built on Debian 12 can carry the ELF
# note that hardening-check reads for it: the linker writes the note only when every
# object linked has it, and the C library's start files (Scrt1.o, crti.o) have none. So
# hardening-check leaves it out, and the instructions themselves are looked for.
if ! hardening-check --nocfprotection "${binaries[@]}"; then
    echo "package.sh: hardening-check finds a binary of $deb without a hardening feature" >&2
    exit 1
fi
[ "$(dpkg-architecture -qDEB_HOST_ARCH)" = amd64 ] || binaries=()   # endbr64 is x86-64's
for binary in "${binaries[@]}"; do
    # (grep -c reads the whole listing: -q would end objdump early, and pipefail fail it)
    if [ "$(objdump -d --no-show-raw-insn "$binary" | grep -c 'endbr64')" -eq 0 ]; then
        echo "package.sh: ${binary#"$unpacked"} has no control-flow protection" \
             "(no endbr64: built without -fcf-protection)" >&2
        exit 1
    fi
done

# dpkg-shlibdeps found nothing if Depends is empty: such a package installs and cannot start.
if [ -z "$(dpkg-deb --field "$deb" Depends)" ]; then
    echo "package.sh: $deb has no Depends" >&2
    exit 1
fi

echo "== checking $deb: Depends and the programs at work"
scripts/check-package.sh "$deb"
echo "$deb"
