// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/GatherPost.h"

#include "capture/Address.h"
#include "capture/PageCapture.h"
#include "capture/WordPressEntries.h"
#include "gather/EntryLines.h"
#include "gather/ReadCommentPages.h"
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

void PlainResultLines::receiveAddresses(const std::vector<std::string>& addresses) {
    markup_.clear();
    lines_ = trackbacks::TextLines();
    gather::receiveAddresses(lines_, addresses);
    addresses_ = int(addresses.size());
}

namespace {

// The classic rule on the loaded page. Without the sources fetched the list receives the
// markup and the builder edits it in place; with them, the link targets pass 1 finds.
std::optional<std::vector<std::string>> readClassic(capture::PageCapture& capture,
                                                    const capture::BodyElement& body,
                                                    const Request& request, ResultLines& lines,
                                                    Result& result) {
    result.pages = {{capture.page()->url().toString(QUrl::FullyEncoded).toStdString(), true, {}}};
    if (!request.verify.fetchesSources()) {
        readMarkup(capture, body, lines);
        result.entries = lines.addresses();
        return std::nullopt;
    }
    PlainResultLines classic;
    classic.receive(capture.serialize(body));
    return trackbacks::trackbackTargets(classic.lines());
}

// Each comment item judged on its own (or by WordPress's marks alone), on every comment
// page of the post; a typed page without comment items is read by readClassic().
std::optional<std::vector<std::string>> readComments(capture::PageCapture& capture,
                                                     const capture::BodyElement& body,
                                                     const Request& request, ResultLines& lines,
                                                     Result& result) {
    const capture::CommentsOfPage typed = capture::readCommentsOfPage(
        capture,
        request.reading == EntryReading::WordPress ? capture::CommentSteps::MarksOnly
                                                   : capture::CommentSteps::All,
        request.everyCommentPage);
    if (typed.entries.classic)
        return readClassic(capture, body, request, lines, result);
    const CommentsRead read = readCommentPages(capture, typed, request);
    result.pages = read.pages;
    result.pagesCapped = read.capped;
    std::vector<std::string> targets;
    for (const capture::CommentItem& item : read.items)
        if (capture::isEntry(item, request.pingbacks))
            targets.push_back(item.source.toStdString());
    return targets;
}

} // namespace

Result gatherPost(capture::PageCapture& capture, const Request& request, ResultLines& lines) {
    Result result;
    result.gathered = gatherWith(capture, request.address, [&](const capture::BodyElement& body) {
        // The post as loaded, after redirects (other comment pages may be loaded after it).
        const QUrl loaded = capture.page()->url();
        std::optional<std::vector<std::string>> targets =
            request.reading == EntryReading::Classic
                ? readClassic(capture, body, request, lines, result)
                : readComments(capture, body, request, lines, result);
        if (!targets)
            return; // the builder has edited the classic markup in place
        result.entries = int(targets->size());
        if (!request.verify.fetchesSources())
            return lines.receiveTargets(*targets);
        // The post as given and as loaded, after redirects. The page has given all it had
        // to give: it ends before the sources are fetched.
        capture.discardPage();
        CheckedEntries checked =
            checkEntries(*targets, {capture::readAddress(request.address), loaded}, request.verify,
                         result.dropped);
        if (!request.verify.endpoints)
            return lines.receiveTargets(checked.targets);
        std::vector<std::string> addresses;
        addresses.reserve(checked.endpoints.size());
        for (const EntryEndpoint& endpoint : checked.endpoints)
            addresses.push_back(endpoint.address);
        lines.receiveAddresses(addresses);
        result.endpoints = std::move(checked.endpoints);
    });
    return result;
}

void receiveResult(const Result& result, ResultLines& lines) {
    switch (result.content.kind) {
    case LinesContent::Kind::None:
        return;
    case LinesContent::Kind::Markup:
        lines.receive(result.content.markup);
        return lines.parseTrackbacks();
    case LinesContent::Kind::Targets:
        return lines.receiveTargets(result.content.items);
    case LinesContent::Kind::Addresses:
        return lines.receiveAddresses(result.content.items);
    }
}

} // namespace gather
