// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/RunReport.h"

#include "gather/EntryLines.h"
#include "texts/ProgramNames.h"
#include "texts/UserMessages.h"
#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/TextAreaText.h"
#include "trackbacks/TextLines.h"

#include <algorithm>

namespace cli {
namespace {

RunReport failure(std::string_view message) {
    return {kExitFailed, {}, errorLine(message)};
}

} // namespace

std::string writtenLines(const trackbacks::TextLines& lines) {
    std::string result;
    for (int i = 0; i < lines.count(); ++i) {
        result += lines.line(i);
        result += '\n';
    }
    return result;
}

std::string linesOfTargets(const std::vector<std::string>& targets) {
    trackbacks::TextLines lines;
    gather::receiveTargets(lines, targets);
    return writtenLines(lines);
}

std::string droppedLine(std::string_view source, std::string_view reason) {
    return std::string(lintwick::kGatherProgramName) + ": dropped " + std::string(source) + ": " +
           std::string(reason) + "\n";
}

std::string errorLine(std::string_view message) {
    std::string text = lintwick::errorBoxText(message);
    // A message of several lines still takes one line of standard error.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return std::string(lintwick::kGatherProgramName) + ": " + text + "\n";
}

RunReport gatherFromMarkup(std::string_view markup) {
    try {
        trackbacks::TextLines lines =
            trackbacks::TextLines::viewing(trackbacks::receivedText(markup));
        trackbacks::ParseTrackbacks(lines);
        return {kExitSuccess, writtenLines(lines), {}};
    } catch (...) {
        return failure(lintwick::kGatherFailedMessage);
    }
}

std::string readingLine(gather::ReadingStep step, int entries) {
    return std::string(lintwick::kGatherProgramName) + ": " +
           std::string(gather::stepDescription(step)) + ": " + std::to_string(entries) +
           (entries == 1 ? " entry\n" : " entries\n");
}

RunReport fromCapturedPage(const CapturedPage& page, std::string_view address, bool verbose) {
    switch (page.kind) {
    case CapturedPage::Kind::Lines: {
        RunReport report{kExitSuccess, page.text, {}};
        if (verbose)
            report.notes += readingLine(page.step, page.entries);
        for (const CapturedPage::Dropped& dropped : page.dropped)
            report.notes += droppedLine(dropped.source, dropped.reason);
        return report;
    }
    case CapturedPage::Kind::Markup:
        return {kExitSuccess, page.text, {}};
    case CapturedPage::Kind::NoDocument:
        return failure(lintwick::noDocumentMessage(address));
    case CapturedPage::Kind::Cancelled:
        return failure(lintwick::cancelledLoadMessage(address));
    case CapturedPage::Kind::LoadFailed:
        return failure(page.message);
    case CapturedPage::Kind::GatherFailed:
        break;
    }
    return failure(lintwick::kGatherFailedMessage);
}

} // namespace cli
