#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Lintwick developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the examples that split a list of posts over several runs, as the user's manual
# (docs/manual.md) and the manual page lintwick-gather(1) write them, word for word:
# the manual's code block that holds them, and the page's as man renders it. The list is
# a posts.txt with a comment line, an indented one, blank lines, white space around an
# address and a CR LF line end, whose posts are pages of tests/fixtures (file://); the
# lines that need a blog on the network (blog.example, ssh) are left out. Each block runs
# twice in a folder of its own: the second run must find what the first did, reading no
# output of the first as a list.
#
#   tests/docs/list-examples.sh build/default/cli/lintwick-gather build/default/cli/lintwick-gather.1
set -euo pipefail
shopt -s nullglob
program=$(realpath "${1:?usage: list-examples.sh LINTWICK-GATHER PAGE}")
page=$(realpath "${2:?usage: list-examples.sh LINTWICK-GATHER PAGE}")
root=$(cd "$(dirname "$0")/../.." && pwd)
for tool in man parallel split xargs; do
    if ! command -v "$tool" >/dev/null; then
        echo "list-examples: $tool is not installed (debian/control's Build-Depends name it)" >&2
        exit 1
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH="$(dirname "$program"):$PATH" HOME=$work/home
mkdir "$HOME"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

post=file://$root/tests/fixtures/wordpress-post.html
bare=file://$root/tests/fixtures/wordpress-post-no-trackbacks.html
printf '# the posts to gather\n\n  %s  \n   # an indented comment\n%s\r\n\n' "$post" "$bare" \
    > "$work/posts.txt"
addresses=$(printf '%s\n' "$post" "$bare")

# The manual's block: the fenced code block holding the sed line. The page's: from its
# sed line to the end of the example, as man writes it (in ASCII, lines unbroken).
sed_line="sed -e 's/^[[:space:]]*//; s/[[:space:]]*\$//; /^#/d; /^\$/d' posts.txt > addresses.txt"
manual_block=$(awk -v first="$sed_line" '
    /^```/ { if (inside && found && !done) { printf "%s", block; done = 1 }
             inside = !inside; block = ""; found = 0; next }
    inside { block = block $0 "\n"; if ($0 == first) found = 1 }' "$root/docs/manual.md")
# (awk reads to the end either way: an early exit would break man's pipe)
page_block=$(LC_ALL=C MANWIDTH=400 MANPAGER=cat man -l "$page" 2>/dev/null |
             sed 's/^ *//' | awk -v first="$sed_line" '
    $0 == first && !done { found = 1 } found && NF == 0 { found = 0; done = 1 } found { print }')
for name in manual page; do
    block_var=${name}_block
    block=${!block_var}
    grep -qxF -- "$sed_line" <<<"$block" || { fail "the $name has no line: $sed_line"; continue; }
    runnable=$(grep -v -e 'blog\.example' -e '^ssh ' <<<"$block")
    echo "== the $name's example:"
    echo "$runnable"
    dir=$work/$name
    mkdir "$dir"
    cp "$work/posts.txt" "$dir/"
    for run in 1 2; do
        if ! (cd "$dir" && bash -e -c "$runnable") >"$dir/run$run.out" 2>&1; then
            fail "the $name's example, run $run, failed: $(tail -n3 "$dir/run$run.out")"
            continue
        fi
        [ "$(cat "$dir/addresses.txt")" = "$addresses" ] ||
            fail "the $name's sed line gave other addresses: $(cat -A "$dir/addresses.txt")"
        # Every list holds some of the addresses, none is empty, and together they are
        # the addresses in their order; each list's JSON Lines name its posts.
        lists=("$dir"/list-*.txt)
        [ ${#lists[@]} -eq 2 ] || fail "the $name's split made ${#lists[@]} lists of 2 addresses, not 2"
        [ "$(cat "${lists[@]}")" = "$addresses" ] ||
            fail "the $name's lists do not hold the addresses: $(cat "${lists[@]}")"
        for jsonl in "$dir"/*.jsonl; do
            case $jsonl in *.txt.jsonl | *.jsonl.jsonl) fail "the $name's run $run read an output as a list: $jsonl" ;; esac
        done
        for output in "$dir"/list-*.jsonl "$dir"/posts.jsonl "$dir"/run-*.jsonl; do
            [ -e "$output" ] || continue
            grep -q '"url":"file://' "$output" || fail "$output names no post: $(head -c 300 "$output")"
            ! grep -q '"error"' "$output" || fail "$output holds an error: $(head -c 300 "$output")"
        done
        # parallel keeps the list's order: its output names the posts in that order.
        if [ -e "$dir/posts.jsonl" ]; then
            [ "$(sed 's/^{"url":"\([^"]*\)".*/\1/' "$dir/posts.jsonl")" = "$addresses" ] ||
                fail "the $name's parallel wrote other posts: $(cut -c1-120 "$dir/posts.jsonl")"
        fi
        # The runs of xargs together gather every post once.
        if compgen -G "$dir/run-*.jsonl" >/dev/null; then
            [ "$(cat "$dir"/run-*.jsonl | sed 's/^{"url":"\([^"]*\)".*/\1/' | sort)" = \
              "$(sort <<<"$addresses")" ] ||
                fail "the $name's xargs runs gathered other posts: $(cat "$dir"/run-*.jsonl | cut -c1-120)"
            rm -f "$dir"/run-*.jsonl     # a second run's files have other names
        fi
    done
done
if [ "$failures" -ne 0 ]; then
    echo "list-examples: $failures failure(s): the examples do not do what they say"
    exit 1
fi
echo "list-examples: the manual's and the page's examples do what they say"
