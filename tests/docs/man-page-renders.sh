#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders a manual page as a reader gets it and fails on any warning: groff with every
# warning on (groff -ww -z -man), and man-db's own renderer (man --warnings -l), which
# runs the page through preconv, tbl and nroff as `man` does, in an ASCII and a UTF-8
# locale. A line of an alternating
# font macro (.BR, .IR, ...) whose words run together, two bare words side by side that
# the macro joins without a space ("written with" as "writtenwith"), fails too: troff
# says nothing of it.
#
#   tests/docs/man-page-renders.sh build/default/cli/lintwick-gather.1
set -euo pipefail
page=${1:?usage: man-page-renders.sh PAGE}
for tool in groff man; do
    if ! command -v "$tool" >/dev/null; then
        echo "man-page-renders: $tool is not installed (debian/control's Build-Depends name it)" >&2
        exit 1
    fi
done
[ -s "$page" ] || { echo "man-page-renders: $page is missing or empty" >&2; exit 1; }

status=0
# No pager: the page goes nowhere, the warnings to the test's output.
export MANPAGER=cat PAGER=cat MANWIDTH=80
unset MANOPT MANROFFOPT MAN_KEEP_FORMATTING
warnings=$(LC_ALL=C groff -ww -z -man "$page" 2>&1 >/dev/null) || status=1
if [ -n "$warnings" ]; then
    echo "groff -ww -z -man $page:"
    echo "$warnings"
    status=1
fi
# man renders for the locale's character set: a character that the UTF-8 device has and
# ASCII lacks warns only in the C locale, so both are tried.
for locale in C C.UTF-8; do
    warnings=$(LC_ALL=$locale man --warnings -l "$page" 2>&1 >/dev/null) || status=1
    if [ -n "$warnings" ]; then
        echo "LC_ALL=$locale man --warnings -l $page:"
        echo "$warnings"
        status=1
    fi
done
# Quoted arguments stand for one word each; the rest are split at spaces.
joined=$(grep -nE '^\.(BR|RB|BI|IB|IR|RI) ' "$page" |
         sed -E 's/^([0-9]+:\.[A-Z]{2}) /\1\t/; s/"[^"]*"/@/g' |
         grep -E $'\t(.* )?[A-Za-z][A-Za-z\'-]* [A-Za-z][A-Za-z\'-]*( |$)') || true
if [ -n "$joined" ]; then
    echo "$page: words that the macro runs together (line: macro and arguments):"
    echo "$joined"
    status=1
fi
[ "$status" -eq 0 ] && echo "$page renders with no warning"
exit "$status"
