// The gather steps of lintwick-gather, the same as the window's gather command: the
// builder runs on the markup as the text area would receive it, and every failure after
// the page's body element was obtained gives the window's one fixed message.
//
//   cli::TrackbackLineFilter filter;
//   filter.feed(markup);
//   cli::Outcome outcome = cli::gatherFromLines(filter.finish());
//   // outcome.output: the result lines, each ended by LF; outcome.errorLine: empty
#pragma once

#include "cli/CapturedPage.h"

#include <string>
#include <string_view>

namespace cli {

enum ExitCode : int { kExitSuccess = 0, kExitFailed = 1, kExitUsage = 2 };

// What a run writes: output goes to standard output and only when the run succeeded;
// errorLine, when not empty, is one line (ended by LF) for standard error.
struct Outcome {
    int exitCode = kExitSuccess;
    std::string output;
    std::string errorLine;
};

// The builder on the trackback lines of some markup (TrackbackLineFilter's result): the
// text area's lines afterwards, each ended by LF. The first chunk's leading space and an
// empty last line stay as the text area holds them.
std::string buildResult(std::string trackbackLines);

// The stderr line for a message shown by the window's error box.
std::string errorLine(std::string_view message);

// --markup: the builder under the gather command's failure guard.
Outcome gatherFromLines(std::string trackbackLines);

// URL: the page captured by the engine, then the builder under the failure guard.
Outcome gatherFromPage(const CapturedPage& page, std::string_view address);

// --dump-markup: the captured classic markup itself.
Outcome dumpMarkup(const CapturedPage& page, std::string_view address);

} // namespace cli
