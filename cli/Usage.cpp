// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Usage.h"

#include "texts/OptionTable.h"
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
)" + lintwick::options::optionsHelp(lintwick::options::kGather) +
           R"(
The classic rule is no longer the default: it finds nothing on most WordPress
themes (WordPress itself writes "Pingback:" for trackbacks too) and takes a
commenter's "Trackback from <a href=...>" for an entry.

Exit status: 0 on success (also when --verify dropped entries), 1 when a page
or the input failed (of several posts, any one), 2 for a wrong command line.
)";
}

// Gives the name, one space, the version and LF, with no label such as "version" in between.
std::string versionText() {
    // The first operand is made a std::string so that each + joins text; two plain character
    // pointers could not be added.
    return std::string(lintwick::kGatherProgramName) + " " + lintwick::kVersion + "\n";
}

std::string usageErrorLine(std::string_view problem) {
    return lintwick::options::usageErrorLine(lintwick::kGatherProgramName, problem);
}

} // namespace cli
