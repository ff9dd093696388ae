// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunReport.h"

#include "gather/CommentPagePlan.h"
#include "gather/EntryLines.h"
#include "texts/EndpointMessages.h"
#include "texts/ProgramNames.h"
#include "texts/ReadingTexts.h"
#include "texts/UserMessages.h"
#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/TextAreaText.h"
#include "trackbacks/TextLines.h"

#include <algorithm>
#include <set>

namespace cli {
namespace {

// Turns results into the exit code, output, notes and error line of a RunReport. Markup given
// directly is parsed here by gatherFromMarkup(), while a page from the engine arrives finished and
// fromCapturedPage() only sorts it by its kind. Both write lines in the form of writtenLines() and
// send failures through errorLine(), so the two ways look alike to the user. Nothing is printed
// here: the caller gets plain strings.
RunReport failure(std::string_view message) {
    return {kExitFailed, {}, errorLine(message)};
}

} // namespace

// Each line gets its LF, the last one too; no lines give an empty string.
std::string writtenLines(const trackbacks::TextLines& lines) {
    std::string result;
    for (int i = 0; i < lines.count(); ++i) {
        result += lines.line(i);
        result += '\n';
    }
    return result;
}

// The targets go through a TextLines first, so that they are written just as parsed markup is.
std::string linesOfTargets(const std::vector<std::string>& targets) {
    trackbacks::TextLines lines;
    gather::receiveTargets(lines, targets);
    return writtenLines(lines);
}

std::string droppedLine(std::string_view source, std::string_view reason) {
    return std::string(lintwick::kGatherProgramName) + ": dropped " + std::string(source) + ": " +
           std::string(reason) + "\n";
}

std::string errorText(std::string_view message) {
    // Line ends are replaced one for one, so a CR LF pair leaves two spaces.
    std::string text = lintwick::errorBoxText(message);
    // A message of several lines still takes one line of standard error.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

std::string errorLine(std::string_view message) {
    return std::string(lintwick::kGatherProgramName) + ": " + errorText(message) + "\n";
}

RunReport gatherFromMarkup(std::string_view markup) {
    try {
        // The lines view the caller's markup, which must stay alive until writtenLines() has
        // copied them into the report.
        trackbacks::TextLines lines =
            trackbacks::TextLines::viewing(trackbacks::receivedText(markup));
        trackbacks::ParseTrackbacks(lines);
        return {kExitSuccess, writtenLines(lines), {}};
    } catch (...) {
        // Whatever was thrown, the user sees the one fixed message.
        return failure(lintwick::kGatherFailedMessage);
    }
}

namespace {

std::string noteLine(std::string_view post, const std::string& text) {
    return std::string(lintwick::kGatherProgramName) + ": " +
           (post.empty() ? std::string() : lintwick::shownAddress(post) + ": ") + text + "\n";
}

} // namespace

std::string readingLines(const std::vector<gather::PageRead>& pages, int entries,
                         std::string_view post) {
    std::string lines;
    for (const gather::PageRead& page : pages)
        lines +=
            noteLine(post, page.classic ? lintwick::classicPageDescription(page.address)
                                        : lintwick::pageReadDescription(page.address, page.kinds));
    return lines + noteLine(post, lintwick::entriesOfPagesDescription(entries, int(pages.size())));
}

std::string pagesCappedLine(std::string_view post) {
    return noteLine(post, lintwick::pagesCappedNote(gather::CommentPagePlan::kMostPages));
}

std::string ruleEndpointLines(const std::vector<CapturedPage::Endpoint>& endpoints,
                              std::string_view post) {
    std::string lines;
    std::set<std::string_view> named;
    for (const CapturedPage::Endpoint& endpoint : endpoints)
        if (endpoint.byRule() && named.insert(endpoint.source).second)
            lines += noteLine(post, lintwick::endpoint_messages::ruleAddressNote(endpoint.source,
                                                                                 endpoint.reason));
    return lines;
}

std::string failureMessage(const CapturedPage& page, std::string_view address) {
    switch (page.kind) {
    case CapturedPage::Kind::Lines:
    case CapturedPage::Kind::Markup:
        return {};
    case CapturedPage::Kind::NoDocument:
        return lintwick::noDocumentMessage(address);
    case CapturedPage::Kind::Cancelled:
        return lintwick::cancelledLoadMessage(address);
    case CapturedPage::Kind::LoadFailed:
        return page.message;
    case CapturedPage::Kind::GatherFailed:
        // Leaves the switch for the message below, the same one that gatherFromMarkup() gives.
        break;
    }
    return lintwick::kGatherFailedMessage;
}

RunReport fromCapturedPage(const CapturedPage& page, std::string_view address, bool verbose,
                           bool inBatch) {
    switch (page.kind) {
    case CapturedPage::Kind::Lines: {
        RunReport report{kExitSuccess, page.text, {}};
        if (verbose)
            report.notes += readingLines(page.pages, page.entries, inBatch ? address : "");
        if (page.pagesCapped)
            report.notes += pagesCappedLine(inBatch ? address : "");
        for (const gather::DroppedEntry& dropped : page.dropped)
            report.notes += droppedLine(dropped.source, dropped.reason);
        if (verbose)
            report.notes += ruleEndpointLines(page.endpoints, inBatch ? address : "");
        return report;
    }
    case CapturedPage::Kind::Markup:
        return {kExitSuccess, page.text, {}};
    default:
        return failure(failureMessage(page, address));
    }
}

} // namespace cli
