/*
 * Turns captured markup or trackback lines into an Outcome: exit code, standard output and at most
 * one line for standard error. Page results are first sorted by kind; a page without markup ends
 * in a failure that names its cause. Markup passes through the line filter and then the builder,
 * whose exceptions become one fixed message. Failures carry no output, so partial results are not
 * printed.
 */
#include "cli/Gather.h"

#include "app/UserMessages.h"
#include "cli/TrackbackLineFilter.h"
#include "cli/Usage.h"
#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/TextLines.h"

#include <algorithm>
#include <utility>

namespace cli {
namespace {

Outcome failure(std::string_view message) {
    return {kExitFailed, {}, errorLine(message)};
}

// The outcomes shared by URL and --dump-markup for a page without markup.
Outcome pageFailure(const CapturedPage& page, std::string_view address) {
    switch (page.kind) {
    case CapturedPage::Kind::NoDocument:
        return failure("No document was loaded from " + std::string(address) + ".");
    case CapturedPage::Kind::Cancelled:
        return failure("The load of " + std::string(address) + " was cancelled.");
    // A load failure brings its own message; the kinds that break out share the fixed one.
    case CapturedPage::Kind::LoadFailed:
        return failure(page.message);
    case CapturedPage::Kind::SerializeFailed:
    case CapturedPage::Kind::Markup:
        break;
    }
    return failure(lintwick::kGatherFailedMessage);
}

} // namespace

std::string buildResult(std::string trackbackLines) {
    trackbacks::TextLines lines(std::move(trackbackLines));
    // The builder rewrites lines in place, so the count is taken afterwards; lines "a" and "b"
    // give "a\nb\n".
    trackbacks::ParseTrackbacks(lines);
    std::string result;
    for (int i = 0; i < lines.count(); ++i) {
        result += lines.line(i);
        result += '\n';
    }
    return result;
}

std::string errorLine(std::string_view message) {
    // The replacement is one for one: a CR LF pair becomes two spaces.
    std::string text = lintwick::errorBoxText(message);
    // A message of several lines still takes one line of standard error.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return std::string(kProgramName) + ": " + text + "\n";
}

Outcome gatherFromLines(std::string trackbackLines) {
    try {
        return {kExitSuccess, buildResult(std::move(trackbackLines)), {}};
    } catch (...) {
        return failure(lintwick::kGatherFailedMessage);
    }
}

Outcome gatherFromPage(const CapturedPage& page, std::string_view address) {
    if (page.kind != CapturedPage::Kind::Markup)
        return pageFailure(page, address);
    try {
        // The filter can throw too, so it needs this guard besides the one inside gatherFromLines.
        TrackbackLineFilter filter;
        filter.feed(page.markup);
        return gatherFromLines(filter.finish());
    } catch (...) {
        return failure(lintwick::kGatherFailedMessage);
    }
}

Outcome dumpMarkup(const CapturedPage& page, std::string_view address) {
    if (page.kind != CapturedPage::Kind::Markup)
        return pageFailure(page, address);
    return {kExitSuccess, page.markup, {}};
}

} // namespace cli
