// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Usage.h"

#include "texts/ProgramNames.h"

namespace cli {

std::string helpText() {
    return R"(Usage: lintwick-gather [-v] [--timeout SECONDS] [--entries auto|wordpress]
                       [--pingbacks] [--single-page] [--json] [--parallel N]
                       POSTS
       lintwick-gather [-v] [--timeout SECONDS] --entries classic
                       [--json] [--parallel N] POSTS
       lintwick-gather [-v] [--timeout SECONDS] [--verify] [--endpoints]
                       [--jobs N] [--source-timeout SECONDS]
                       [--verify-timeout SECONDS] [--pingbacks]
                       [--entries auto|classic|wordpress] [--single-page]
                       [--json] [--parallel N] POSTS
       lintwick-gather [--timeout SECONDS] --dump-markup URL
       lintwick-gather --markup FILE|-
Loads the blog post page at URL, finds its trackback entries and writes their
trackback addresses to standard output, packed into lines of at most 254 bytes,
the newest line first. POSTS are one or more of URL, --urls FILE and
--sitemap URL, gathered in that order.

  URL                   load the page and write the trackback address lines
  URL URL...            the same for each post, in one engine, each written
                        in the order given: a line "==> URL <==", the
                        post's lines, a blank line before the next; a post
                        that fails has only its line on standard error, and
                        the run goes on
  --urls FILE           also the posts listed in FILE, one address a line
                        (- reads standard input; blank lines and lines
                        starting with # are skipped); from a pipe or a
                        terminal, each post as soon as its line comes, in
                        sections, until the list ends
  --sitemap URL         also every page of the sitemap or sitemap index at
                        URL; of WordPress's wp-sitemap.xml, its posts and
                        pages (not its categories, tags or users)
  --json                write one JSON object a post, a line each:
                        {"url":...,"addresses":[...],"lines":[...]}, or
                        {"url":...,"error":"..."} for a post that failed;
                        with --verify also "dropped":[{"address":...,
                        "reason":...}]; with --endpoints also, after
                        "addresses", "endpoints":[{"source":...,
                        "address":...,"kind":...}] in page order, kind
                        "advertised", "wordpress" or "rule" (with "reason")
  --parallel N          of several posts, load N pages at once (default 4, at
                        most 16); the output keeps the order given
  --dump-markup URL     load the page and write its classic markup instead
  --markup FILE         build the lines from classic markup in FILE (- reads
                        standard input) by the classic rule; no page is loaded
  --timeout SECONDS     give up a post that is not read after SECONDS (default
                        60), its comment pages included; each post of several
                        on its own
  --entries auto        the default: each comment item of the post is judged
                        on its own evidence, the first of these that applies
                        1. WordPress's type class (trackback, pingback,
                           comment) on the item, in it or around it; Twenty
                           Ten's and Twenty Eleven's pings are all entries
                        2. the item's own header says "Trackback from",
                           "Trackback by" or "Trackback:" (a pingback:
                           "Pingback from", "Pingback:") around its author
                           link; never what a commenter wrote, nor a name
                        3. the item stands in a list the theme heads as pings
                           ("Trackbacks", "3 Pingbacks", or its id or class
                           pings, trackbacks): every ping there is an entry
                        4. otherwise the item is a comment
                        The address is the item's author link. A page with no
                        comment items at all is read by the classic rule.
  --entries classic     the classic rule alone: an entry is a line of the
                        page's classic markup holding "Trackback from <A href"
                        (a commenter can write such a line too)
  --entries wordpress   WordPress's type classes alone (step 1)
  --pingbacks           with auto or wordpress: pingbacks count too (not with
                        --entries classic)
  --single-page         read the typed page alone: without it, when WordPress
                        breaks the comments into pages, every comment page of
                        the post is read (those its links name, or found by
                        trying their numbers; at most 100), within the one
                        --timeout, each comment once
  --verify              fetch each entry's source page and keep the entry only
                        if that page links to the post; each dropped entry is
                        named on standard error with the reason
  --endpoints           fetch each entry's source page (with --verify, in the
                        same fetch) and write the trackback address it takes
                        trackbacks at, the first of these that applies:
                        1. the one the page advertises for itself (TrackBack
                           autodiscovery RDF), on the source's own host
                        2. for a WordPress post with a plain permalink (?p=N),
                           WordPress's own wp-trackback.php?p=N
                        3. otherwise the address the rule makes, as without
                           --endpoints; -v names each such source and why
                        Pages are only read: no trackback or pingback is sent
  --jobs N              with --verify or --endpoints: fetch at most N sources
                        of a post at once, and at most N from one host
                        (default 8, at most 64)
  --source-timeout SECONDS
                        with --verify or --endpoints: give up a source that
                        has not answered whole after SECONDS (default 15):
                        --verify drops it, --endpoints keeps the rule's
                        address
  --verify-timeout SECONDS
                        with --verify or --endpoints: give up the sources not
                        decided SECONDS after their fetching began (default
                        60)
  -v, --verbose         with a URL to gather: write on standard error each page
                        of the post read and how many comment items of each
                        kind it held, then how many entries there were, and
                        with --endpoints each source that keeps the rule's
                        address (of several posts, after the post's address)
  -h, --help            show this help and exit
  --version             show the version and exit

The classic rule is no longer the default: it finds nothing on most WordPress
themes (WordPress itself writes "Pingback:" for trackbacks too) and takes a
commenter's "Trackback from <a href=...>" for an entry.

Exit status: 0 on success (also when --verify dropped entries), 1 when a page
or the input failed (of several posts, any one), 2 for a wrong command line.
)";
}

std::string versionText() {
    return std::string(lintwick::kGatherProgramName) + " " + lintwick::kVersion + "\n";
}

std::string usageErrorLine(std::string_view problem) {
    const std::string name = lintwick::kGatherProgramName;
    return name + ": " + std::string(problem) + " (try '" + name + " --help')\n";
}

} // namespace cli
