// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a run of lintwick-gather writes and how it exits (RunReport), and the lines it is
// made of: the result lines as the text area holds them, the stderr lines, the exit codes.
//
//   const cli::MarkupInput input("post.html");
//   cli::RunReport report = cli::gatherFromMarkup(input.bytes());
//   // report.output: the result lines, each ended by LF; report.errorLine: empty
#pragma once

#include "cli/CapturedPage.h"

#include <string>
#include <string_view>
#include <vector>

namespace trackbacks {
class TextLines;
}

namespace cli {

enum ExitCode : int { kExitSuccess = 0, kExitFailed = 1, kExitUsage = 2 };

// What a run writes: output goes to standard output and only when the run succeeded;
// errorLine, when not empty, is one line (ended by LF) for standard error.
struct RunReport {
    int exitCode = kExitSuccess;
    std::string output;
    std::string errorLine;
    // Lines for standard error that come before errorLine, also when the run succeeded
    // (the entries --verify dropped), each ended by LF.
    std::string notes = {};
};

// The list's lines, each ended by LF: the first chunk's leading space and an empty last
// line stay as the text area holds them.
std::string writtenLines(const trackbacks::TextLines& lines);

// The result lines of entries found otherwise than by pass 1 (the page's comments, or the
// entries kept by --verify), as the gather gives them (gather/EntryLines.h), written as
// writtenLines() does.
//
//   cli::linesOfTargets({"http://a.example/p", "http://b.example/q/"})
//   // " http://a.example/p/trackback/ http://b.example/q/trackback/\n"
std::string linesOfTargets(const std::vector<std::string>& targets);

// The stderr line for an entry that --verify dropped: source and reason as given (already
// safe to print).
std::string droppedLine(std::string_view source, std::string_view reason);

// The message as the window's error box shows it, on one line (errorLine() without the
// program's name and the line end; the "error" of --json).
std::string errorText(std::string_view message);
// The stderr line for a message shown by the window's error box.
std::string errorLine(std::string_view message);

// --markup: the markup as the text area receives it (up to a NUL, read by the text area's
// rules) and the builder on it; a failure gives the gather command's fixed message.
RunReport gatherFromMarkup(std::string_view markup);

// The stderr lines of --verbose: each page of the post read and what its comment items
// were, then how many entries they held; of a post in a batch, after the post's address (as
// a message shows one).
//
//   cli::readingLines({{"http://b/p/", false, {1, 0, 0, 2}}}, 1)
//   // "lintwick-gather: read http://b/p/: 3 comment items: 1 trackback, 0 pingbacks, 0 pings
//   //  of either kind, 2 comments\n"
//   // "lintwick-gather: 1 entry from 1 comment page\n"
std::string readingLines(const std::vector<gather::PageRead>& pages, int entries,
                         std::string_view post = {});
// The note of a post whose comment pages were more than a gather reads (always written).
std::string pagesCappedLine(std::string_view post = {});

// The stderr lines of --verbose with --endpoints: one for each source whose entries keep
// the address rule's address, with the reason, in page order (a source named by several
// entries once); of a post in a batch, after the post's address.
//
//   // "lintwick-gather: http://a.example/p: the address rule's trackback address, since
//   //  its page was not read (HTTP status 404)\n"
std::string ruleEndpointLines(const std::vector<CapturedPage::Endpoint>& endpoints,
                              std::string_view post = {});

// Why the page gave no result, as errorText() takes it; empty for Lines and Markup.
std::string failureMessage(const CapturedPage& page, std::string_view address);

// URL and --dump-markup: what the engine module made of the page; verbose adds the
// readingLines() of a gather to the notes, before the entries dropped, and its
// ruleEndpointLines() after them, naming the post when inBatch.
RunReport fromCapturedPage(const CapturedPage& page, std::string_view address, bool verbose = false,
                           bool inBatch = false);

} // namespace cli
