// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Usage.h"

#include "texts/ProgramNames.h"

namespace cli {

std::string helpText() {
    return R"(Usage: lintwick-gather [--timeout SECONDS] URL
       lintwick-gather [--timeout SECONDS] --entries wordpress [--pingbacks] URL
       lintwick-gather [--timeout SECONDS] [--entries classic|wordpress] --verify
                       [--jobs N] [--source-timeout SECONDS] URL
       lintwick-gather [--timeout SECONDS] --dump-markup URL
       lintwick-gather --markup FILE|-
Loads the blog post page at URL, finds its trackback entries and writes their
trackback addresses to standard output, packed into lines of at most 254 bytes,
the newest line first.

  URL                   load the page and write the trackback address lines
  --dump-markup URL     load the page and write its classic markup instead
  --markup FILE         build the lines from classic markup in FILE (- reads
                        standard input); no page is loaded
  --timeout SECONDS     give up a page that is not complete after SECONDS
                        (default 60)
  --entries classic     an entry is a line of the page's classic markup holding
                        "Trackback from <A href" (the default; a comment can
                        hold such a line too)
  --entries wordpress   an entry is a comment item that WordPress marks as a
                        trackback; its address comes from the item's author link
  --pingbacks           with --entries wordpress: the items marked as pingbacks
                        count too
  --verify              fetch each entry's source page and keep the entry only
                        if that page links to the post; each dropped entry is
                        named on standard error with the reason
  --jobs N              with --verify: fetch at most N sources at once, and at
                        most N from one host (default 8, at most 64)
  --source-timeout SECONDS
                        with --verify: drop a source that has not answered
                        whole after SECONDS (default 15)
  -h, --help            show this help and exit
  --version             show the version and exit

Exit status: 0 on success (also when --verify dropped entries), 1 when the page
or the input failed, 2 for a wrong command line.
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
