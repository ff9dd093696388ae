#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the Debian package lintwick_*.deb, installed alone on a clean Debian 12 with
# `apt install ./lintwick_*.deb`, has everything it needs, without building a clean root:
#   1. every library each installed binary and module links directly (readelf NEEDED,
#      resolved by ldd) belongs to a package named in Depends;
#   2. each package in Depends is there for a reason: it holds such a library, or a file
#      the programs open or run while they work (QtWebEngineProcess, for one);
#   3. every file the programs load, libraries found by ldd and the files they open while
#      running (Qt plugins, engine resources, fonts, traced with strace), belongs to a
#      package that a clean system has: an essential or required one, or one that Depends
#      pulls in through the Depends and Pre-Depends of the installed packages; what an
#      optional plugin present on this machine (Qt's SVG icon engine, say) loads is told
#      apart, as found but not needed;
#   4. the unpacked lintwick-gather gathers the trackbacks of a page, and the window
#      lintwick opens on a virtual X display with the WM_CLASS that the desktop entry's
#      StartupWMClass names, so docks group the window with its menu entry (on the X
#      platform whatever QT_QPA_PLATFORM says, and ended when its window does not come),
#      and then opens its engine module where the package installed it, the program itself
#      linking none of the engine's libraries;
#   5. the installed desktop entry and AppStream metadata pass their validators.
#
#   scripts/check-package.sh build/package/lintwick_0.1.0_amd64.deb
set -euo pipefail
trap 'echo "check-package.sh: stopped at line $LINENO" >&2' ERR
deb=$(realpath "${1:?usage: scripts/check-package.sh PACKAGE.deb}")
cd "$(dirname "$0")/.."
source scripts/packages.sh
scripts/install-packages.sh "${PACKAGE_CHECK_PACKAGES[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The package that holds PATH, also across the merged /usr (/lib is /usr/lib). Looked up
# in dpkg's file lists, which is much faster than one dpkg-query -S a file.
declare -A owner_cache=()
owner_of() {
    local path=$1 candidate hit
    if [ -z "${owner_cache[$path]+set}" ]; then
        owner_cache[$path]=
        for candidate in "$path" "$(realpath -m "$path")" "${path#/usr}" "/usr$path"; do
            hit=$(grep -lxF -- "$candidate" /var/lib/dpkg/info/*.list 2>/dev/null | head -n1) || true
            if [ -n "$hit" ]; then
                hit=${hit##*/}
                hit=${hit%.list}
                owner_cache[$path]=${hit%%:*}
                break
            fi
        done
    fi
    [ -n "${owner_cache[$path]}" ] && echo "${owner_cache[$path]}"
}

# Package names in Depends, every alternative counted.
depends=$(dpkg-deb --field "$deb" Depends)
[ -n "$depends" ] || { echo "FAIL: $deb has no Depends" >&2; exit 1; }
mapfile -t depend_names < <(echo "$depends" | tr ',|' '\n\n' | sed 's/(.*//; s/:.*//; s/ //g' |
                            grep -v '^$' | sort -u)
echo "Depends: $depends"

# No maintainer scripts or triggers: the engine module is private, nothing for ldconfig.
control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort |
                tr '\n' ' ')
[ "$control_files" = "control md5sums " ] ||
    fail "the control archive holds more than control and md5sums: $control_files"

# 1. Direct libraries of every ELF file in the package.
declare -A used_packages=()      # package -> why
declare -A loaded_files=()       # every file the programs load or open
declare -A program_libraries=()  # every library the programs link, directly or not (ldd)
mapfile -t elves < <(find "$root" -type f -exec sh -c \
    'head -c4 "$1" | grep -q "^.ELF" && echo "$1"' _ {} \;)
[ ${#elves[@]} -ge 4 ] || fail "expected two programs and their engine modules, found ${#elves[@]} ELF files"
for elf in "${elves[@]}"; do
    name=${elf#"$root"}
    ldd_out=$(ldd "$elf")
    if grep -q 'not found' <<<"$ldd_out"; then
        fail "$name: $(grep 'not found' <<<"$ldd_out" | tr -s ' \t' ' ')"
    fi
    while read -r lib _ path _; do
        [ -n "$path" ] || continue
        loaded_files[$path]=1
        program_libraries[$(realpath -m "$path")]=1
    done < <(grep '=> /' <<<"$ldd_out")
    for needed in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(awk -v lib="$needed" '$1 == lib && $2 == "=>" { print $3 }' <<<"$ldd_out")
        # The dynamic loader, needed by code that reaches thread-local storage through it,
        # is listed by its path alone ("/lib64/ld-linux-x86-64.so.2 (0x...)").
        [ -n "$path" ] ||
            path=$(awk -v lib="$needed" '$2 ~ /^\(0x/ && $1 ~ ("/" lib "$") { print $1 }' <<<"$ldd_out")
        [ -n "$path" ] || { fail "$name: $needed does not resolve"; continue; }
        pkg=$(owner_of "$path") || { fail "$name: $needed ($path) belongs to no package"; continue; }
        used_packages[$pkg]="holds $needed"
        printf '%s\n' "${depend_names[@]}" | grep -qx "$pkg" ||
            fail "$name needs $needed from $pkg, which Depends does not name"
    done
done

# 4. The programs at work, traced: every file they open or run, to check below.
fixture=$PWD/tests/fixtures/wordpress-post.html
# One trace file a process (-ff), so that no call is split across lines by another's.
# Bounded, as every wait here: the program's own bound is 60 s a page.
if ! out=$(timeout -k 10 180 strace -ff -qq -e trace=openat,execve -o "$work/trace.gather" \
           "$root/usr/bin/lintwick-gather" "file://$fixture" 2>"$work/gather.err"); then
    fail "lintwick-gather file://$fixture failed: $(tail -n3 "$work/gather.err")"
elif ! grep -q "http://pinewold.example/2009/03/on-mountains/trackback/" <<<"$out"; then
    fail "lintwick-gather gathered no trackbacks from the page: $out"
else
    echo "lintwick-gather gathered $(wc -w <<<"$out") trackback addresses"
fi

desktop=$root/usr/share/applications/org.marrowfen.lintwick.desktop
wm_class_wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wm_class_wanted" ] || fail "the desktop entry has no StartupWMClass"
# The window's WM_CLASS, read on a virtual X display: lintwick starts, its window
# frmTrackback appears, xprop reads it, and SIGTERM ends the program. Xvfb picks a free
# display itself (-displayfd), so a display that another run started at the same moment
# is never taken for ours.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 300); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start within 30 s" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
# end_window ATTEMPT PID: ends the window program that strace (PID) runs: SIGTERM to the
# program, which closes its window; where it has not ended 15 s later, SIGKILL to every
# process of it, each known by its trace file (trace.windowATTEMPT.PID).
end_window() {
    local attempt=$1 pid=$2 main_trace trace_file deadline
    main_trace=$(grep -l "^execve(\"$root/usr/bin/lintwick\"" "$work"/trace.window$attempt.* 2>/dev/null |
                 head -n1) || true
    [ -z "$main_trace" ] || kill -TERM "${main_trace##*.}" 2>/dev/null || true
    deadline=$((SECONDS + 15))
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "the window lintwick did not end within 15 s of SIGTERM: killed"
        for trace_file in "$work"/trace.window$attempt.*; do
            kill -KILL "${trace_file##*.}" 2>/dev/null || true
        done
        kill -KILL "$pid" 2>/dev/null || true
    fi
    { wait "$pid"; } 2>/dev/null || true
}
# window_module_opened ATTEMPT: the window's trace shows its engine module opened (openat
# gave a descriptor) from the package's own library folder.
window_module_opened() {
    grep -Eqs "openat\([^\"]*\"$root/usr/lib/[^\"]*lintwick/lintwick-window-engine\.so\".* = [0-9]+$" \
        "$work"/trace.window$1.*
}
# open_window ATTEMPT: starts lintwick, sets window_status and wm_class, and ends the
# program, whether its window came within 60 s or not. It runs on the X platform, as on a
# desktop, whatever QT_QPA_PLATFORM the caller has (offscreen, say, which would show no
# window on the display).
open_window() {
    local attempt=$1 window_pid window_id deadline
    env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \
        strace -ff -qq -e trace=openat,execve -o "$work/trace.window$attempt" "$root/usr/bin/lintwick" \
        2>"$work/window.err" &
    window_pid=$!
    window_id=
    wm_class=
    window_status=running
    deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        # xwininfo fails when a window goes while it walks the tree: then it is asked again.
        window_id=$(timeout 10 xwininfo -root -tree 2>/dev/null |
                    awk '/"frmTrackback"/ { print $1; exit }') || true
        [ -n "$window_id" ] && break
        if ! kill -0 "$window_pid" 2>/dev/null; then
            { wait "$window_pid"; } 2>/dev/null && window_status="ended" ||
                window_status="ended with status $?"
            return
        fi
        sleep 0.1
    done
    if [ -n "$window_id" ]; then
        wm_class=$(timeout 10 xprop -id "$window_id" WM_CLASS) || true
        # The window opens its engine module once it has been painted.
        while [ "$SECONDS" -lt "$deadline" ] && ! window_module_opened "$attempt"; do
            sleep 0.1
        done
    else
        window_status="still running after 60 s without its window"
    fi
    end_window "$attempt" "$window_pid"
}
# A window that ends before it shows (once seen here while other X programs came and
# went) gets a second try; twice is a failure.
open_window 1
case $window_status in ended*)
    echo "the window lintwick ended before it showed ($window_status): once more"
    open_window 2 ;;
esac
# WM_CLASS(STRING) = "instance", "class": StartupWMClass matches the class.
wm_class_got=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")
if [ -z "$wm_class_got" ]; then
    fail "the window lintwick did not open ($window_status): $(tail -n3 "$work/window.err")"
elif [ "$wm_class_got" != "$wm_class_wanted" ]; then
    fail "the window's WM_CLASS is \"$wm_class_got\", the desktop entry says \"$wm_class_wanted\""
else
    echo "the window lintwick opened, WM_CLASS class \"$wm_class_got\" as StartupWMClass says"
fi

if [ -n "$wm_class_got" ]; then
    attempt=1
    [[ $window_status != ended* ]] || attempt=2
    if window_module_opened "$attempt"; then
        echo "the window lintwick opened its engine module lintwick-window-engine.so"
    else
        fail "the window lintwick did not open its engine module lintwick-window-engine.so"
    fi
fi
# The window starts without the engine: its program links none of the engine's libraries.
window_needs=$(readelf -d "$root/usr/bin/lintwick" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for library in libQt6WebEngineCore libQt6WebEngineWidgets libQt6Quick libQt6Qml libQt6Network; do
    ! grep -q "^$library\.so" <<<"$window_needs" ||
        fail "/usr/bin/lintwick links $library, which only its engine module needs"
done

# Files opened successfully (openat returned a descriptor) or run, outside the package.
while read -r path; do
    case $path in "$root"/* | /proc/* | /sys/* | /dev/* | /tmp/* | /run/* | /root/* | /home/* | /var/*) continue ;; esac
    [ -f "$path" ] && loaded_files[$path]=1
done < <(cat "$work"/trace.* | sed -n \
    -e 's/.*openat([^"]*"\([^"]*\)".*= [0-9][0-9]*$/\1/p' \
    -e 's/.*execve("\([^"]*\)".*= 0$/\1/p' | sort -u)

# 3. The packages a clean system has once lintwick is installed: the essential and
# required ones, and the closure of Depends over the installed packages' own relations
# (an alternative counts when it is installed; a virtual package by its providers).
declare -A installed=() provides=() relations=()
while IFS=$'\t' read -r pkg status essential priority deps predeps prov; do
    [[ $status == *" installed" ]] || continue
    installed[$pkg]=$essential/$priority
    relations[$pkg]="$deps, $predeps"
    for p in $(echo "$prov" | tr ',' '\n' | sed 's/(.*//; s/ //g'); do provides[$p]+=" $pkg"; done
done < <(dpkg-query -W -f='${Package}\t${Status}\t${Essential}\t${Priority}\t${Depends}\t${Pre-Depends}\t${Provides}\n')
declare -A present=()
queue=()
for pkg in "${!installed[@]}"; do
    case ${installed[$pkg]} in yes/* | */required) queue+=("$pkg") ;; esac
done
queue+=("${depend_names[@]}")
while [ ${#queue[@]} -gt 0 ]; do
    pkg=${queue[-1]}
    unset 'queue[-1]'
    [ -n "${present[$pkg]:-}" ] && continue
    present[$pkg]=1
    for alt in $(echo "${relations[$pkg]:-}" | tr ',|' '\n\n' | sed 's/(.*//; s/:.*//; s/ //g'); do
        [ -n "$alt" ] || continue
        [ -n "${installed[$alt]:-}" ] && queue+=("$alt")
        for p in ${provides[$alt]:-}; do queue+=("$p"); done
    done
done
# The libraries that a plugin of Qt's loads (ldd), where the programs do not link them
# themselves: a plugin found on the machine (the SVG icon engine of libqt6svg6, which most
# Qt desktops have) is opened because it is there, and so are the libraries it brings.
# The platform plugins are no such plugins: the programs need one.
declare -A plugin_libraries=()   # library -> the plugin that loads it
for path in "${!loaded_files[@]}"; do
    case $path in */qt6/plugins/platforms/*) continue ;; */qt6/plugins/*.so) ;; *) continue ;; esac
    while read -r _ _ lib _; do
        lib=$(realpath -m "$lib")
        [ -n "${program_libraries[$lib]:-}" ] || plugin_libraries[$lib]=$path
    done < <(ldd "$path" 2>/dev/null | grep '=> /')
done
unowned=0
optional=()
for path in "${!loaded_files[@]}"; do
    if ! pkg=$(owner_of "$path"); then
        unowned=$((unowned + 1))     # caches and the like, made at run time
        continue
    fi
    [ -n "${used_packages[$pkg]:-}" ] || used_packages[$pkg]="holds $path"
    [ -n "${present[$pkg]:-}" ] && continue
    plugin=${plugin_libraries[$(realpath -m "$path")]:-}
    if [ -n "$plugin" ]; then
        optional+=("$path ($pkg), which the plugin $plugin loads")
        continue
    fi
    case $path in
        # Opened because they are there, not needed: any font will do (fontconfig's own
        # Depends bring one), Qt reads the metadata of every plugin it finds, and the C
        # library reads the locale tables present.
        */qt6/plugins/platforms/libqxcb.so | */qt6/plugins/platforms/libqoffscreen.so) ;;
        # The same goes for the cursor theme and libXcursor, which Qt's X11 support opens
        # when they are installed and does without otherwise.
        /usr/share/fonts/* | */qt6/plugins/* | /usr/share/locale/* | /usr/lib/locale/* | \
            /usr/share/icons/* | */libXcursor.so.*)
            optional+=("$path ($pkg)")
            continue ;;
    esac
    fail "the programs load $path from $pkg, which installing the package does not bring"
done
[ ${#optional[@]} -eq 0 ] ||
    printf 'found, not needed: %s\n' "${optional[@]}"
echo "${#loaded_files[@]} files loaded, from ${#used_packages[@]} packages ($unowned files of no package)"

# 2. No package in Depends without a use.
for pkg in "${depend_names[@]}"; do
    [ -n "${used_packages[$pkg]:-}" ] || fail "Depends names $pkg, which nothing uses"
done

# 5. The installed desktop entry and metadata.
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --pedantic --no-net --no-color \
    "$root/usr/share/metainfo/org.marrowfen.lintwick.metainfo.xml" >"$work/appstream.out" 2>&1 ||
    fail "appstreamcli rejects the metadata: $(cat "$work/appstream.out")"
if grep -qE '^[IWEP]:' "$work/appstream.out"; then
    fail "appstreamcli has remarks on the metadata: $(cat "$work/appstream.out")"
fi

if [ "$failures" -ne 0 ]; then
    echo "check-package.sh: $failures problem(s) with $deb" >&2
    exit 1
fi
echo "check-package.sh: $deb has the Depends it needs and runs"
