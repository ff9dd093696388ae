// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/GatherPost.h"

#include "capture/Address.h"
#include "capture/PageCapture.h"
#include "capture/WordPressEntries.h"
#include "gather/EntryLines.h"
#include "gather/VerifyEntries.h"
#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/TextAreaText.h"

#include <QWebEnginePage>

#include <optional>

namespace gather {

void PlainResultLines::receive(const QByteArray& markup) {
    markup_ = markup;
    lines_ = trackbacks::TextLines::viewing(
        trackbacks::receivedText({markup_.constData(), static_cast<std::size_t>(markup_.size())}));
    addresses_ = 0;
}

void PlainResultLines::parseTrackbacks() {
    addresses_ = trackbacks::ParseTrackbacks(lines_);
}

void PlainResultLines::receiveTargets(const std::vector<std::string>& targets) {
    markup_.clear();
    lines_ = trackbacks::TextLines();
    gather::receiveTargets(lines_, targets);
    addresses_ = int(targets.size());
}

namespace {

// The classic rule on the loaded page. Without verification the list receives the markup
// and the builder edits it in place; with it, the link targets pass 1 finds.
std::optional<std::vector<std::string>> readClassic(capture::PageCapture& capture,
                                                    const capture::BodyElement& body,
                                                    const Request& request, ResultLines& lines,
                                                    Result& result) {
    result.step = ReadingStep::Classic;
    if (!request.verify.enabled) {
        readMarkup(capture, body, lines);
        result.entries = lines.addresses();
        return std::nullopt;
    }
    PlainResultLines classic;
    classic.receive(capture.serialize(body));
    return trackbacks::trackbackTargets(classic.lines());
}

// The comment items' entries (or, on a page without comment items, what readClassic()
// makes of it). Every item is judged on its own: the step named is that of the marks, or
// of the pings without their kind when every entry is one.
std::optional<std::vector<std::string>> readComments(capture::PageCapture& capture,
                                                     const capture::BodyElement& body,
                                                     const Request& request, ResultLines& lines,
                                                     Result& result) {
    const capture::CommentEntries read = capture::readCommentEntries(
        capture, request.reading == EntryReading::WordPress ? capture::CommentSteps::MarksOnly
                                                            : capture::CommentSteps::All);
    if (read.classic)
        return readClassic(capture, body, request, lines, result);
    std::vector<std::string> targets;
    bool allPings = true;
    for (const capture::CommentItem& item : read.items) {
        if (!capture::isEntry(item, request.pingbacks))
            continue;
        targets.push_back(item.source.toStdString());
        allPings = allPings && item.kind == capture::CommentKind::Ping;
    }
    result.step = !targets.empty() && allPings ? ReadingStep::Pings : ReadingStep::Marks;
    return targets;
}

} // namespace

Result gatherPost(capture::PageCapture& capture, const Request& request, ResultLines& lines) {
    Result result;
    result.gathered = gatherWith(capture, request.address, [&](const capture::BodyElement& body) {
        std::optional<std::vector<std::string>> targets =
            request.reading == EntryReading::Classic
                ? readClassic(capture, body, request, lines, result)
                : readComments(capture, body, request, lines, result);
        if (!targets)
            return; // the builder has edited the classic markup in place
        result.entries = int(targets->size());
        if (request.verify.enabled) {
            // The post as given and as loaded, after redirects. The page has given all it
            // had to give: it ends before the sources are fetched.
            const QUrl loaded = capture.page()->url();
            capture.discardPage();
            *targets = keepLinkingBack(*targets, {capture::readAddress(request.address), loaded},
                                       request.verify, result.dropped);
        }
        lines.receiveTargets(*targets);
    });
    return result;
}

} // namespace gather
