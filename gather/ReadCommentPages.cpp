// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gather/ReadCommentPages.h"

#include "capture/CommentsOfPage.h"
#include "gather/CommentPageAddress.h"
#include "gather/CommentPagePlan.h"
#include "gather/GatherPage.h"
#include "texts/UserMessages.h"

#include <QSet>
#include <QWebEnginePage>

#include <algorithm>
#include <map>
#include <utility>

namespace gather {
namespace {

// One comment page as read.
struct Page {
    int number = 0;  // CommentPagePlan::kDefaultPage for the post's address without a number
    int current = 0; // the number the page shows for itself
    QUrl address;
    std::vector<capture::CommentItem> items;
};

// What makes an item the same on two pages: its comment id; a ping without one (Twenty
// Ten's) by its source.
QString keyOf(const capture::CommentItem& item) {
    return item.id.isEmpty() ? QStringLiteral("ping ") + item.source : item.id;
}

PageNumbers numbersOf(const capture::CommentPageLinks& links) {
    return {links.numbers, links.current, links.responses};
}

lintwick::ItemKinds kindsOf(const std::vector<capture::CommentItem>& items) {
    lintwick::ItemKinds kinds;
    for (const capture::CommentItem& item : items) {
        switch (item.kind) {
        case capture::CommentKind::Trackback:
            ++kinds.trackbacks;
            break;
        case capture::CommentKind::Pingback:
            ++kinds.pingbacks;
            break;
        case capture::CommentKind::Ping:
            ++kinds.pings;
            break;
        case capture::CommentKind::Comment:
            ++kinds.comments;
            break;
        }
    }
    return kinds;
}

// Where the post's default page (the address without a number) stands among the numbered
// ones: with the numbered page that holds its items (it is that page), or at the number it
// shows; else first when no page is named 1 (the oldest comments shown by default), last
// otherwise (the newest).
int positionOfDefault(const Page& page, const std::vector<Page>& pages) {
    // (Its keys are gathered only when there is a numbered page to compare it with.)
    QSet<QString> own;
    const auto ownKeys = [&]() -> const QSet<QString>& {
        if (own.isEmpty())
            for (const capture::CommentItem& item : page.items)
                own.insert(keyOf(item));
        return own;
    };
    int best = 0, shared = 0, highest = 0;
    bool one = false;
    for (const Page& other : pages) {
        if (other.number == CommentPagePlan::kDefaultPage)
            continue;
        highest = std::max(highest, other.number);
        one = one || other.number == 1;
        const auto count =
            int(std::count_if(other.items.begin(), other.items.end(),
                              [&](const auto& item) { return ownKeys().contains(keyOf(item)); }));
        if (count > shared) {
            shared = count;
            best = other.number;
        }
    }
    if (best != 0)
        return best;
    if (page.current > 0)
        return page.current;
    return one ? highest + 1 : 1;
}

// Loads page `number` of the post within the gather's bound. False: the page could not be
// had and it was a guess.
bool loadPage(capture::PageCapture& capture, const QUrl& address, int number,
              CommentPagePlan& plan) {
    const std::string shown = address.toString(QUrl::FullyEncoded).toStdString();
    capture::LoadResult loaded;
    try {
        loaded = capture.load(address.toString(QUrl::FullyEncoded),
                              capture::PageCapture::Bound::Continues);
    } catch (const capture::TimeoutError&) {
        throw; // the gather's bound: its own message
    } catch (const capture::CancelledError&) {
        throw;
    } catch (const capture::CaptureError& error) {
        if (plan.failed(number))
            return false;
        throw PageFailed(error.what());
    }
    switch (loaded.kind) {
    case capture::LoadResult::Kind::Cancelled:
        throw capture::CancelledError(lintwick::cancelledLoadMessage(shown));
    case capture::LoadResult::Kind::NoDocument:
        if (plan.failed(number))
            return false;
        throw PageFailed(lintwick::noDocumentMessage(shown));
    case capture::LoadResult::Kind::Body:
        break;
    }
    return true;
}

} // namespace

CommentsRead readCommentPages(capture::PageCapture& capture, const capture::CommentsOfPage& first,
                              const Request& request) {
    const capture::CommentEntries& typed = first.entries;
    const capture::CommentSteps steps = request.reading == EntryReading::WordPress
                                            ? capture::CommentSteps::MarksOnly
                                            : capture::CommentSteps::All;
    const QUrl post = capture.page()->url();
    std::vector<Page> pages{{commentPageNumber(post), 0, post, typed.items}};
    CommentsRead read;
    if (request.everyCommentPage) {
        const capture::CommentPageLinks& links = first.pageLinks;
        pages.front().current = links.current;
        capture::PageNumberForm form = links.form;
        // The items seen so far, gathered once a further page is to be read.
        QSet<QString> seen;
        bool seenTyped = false;
        CommentPagePlan plan(pages.front().number, numbersOf(links), int(typed.items.size()));
        while (const std::optional<int> number = plan.next()) {
            if (!std::exchange(seenTyped, true))
                for (const capture::CommentItem& item : typed.items)
                    seen.insert(keyOf(item));
            const QUrl address = commentPageAddress(post, *number, form);
            if (!loadPage(capture, address, *number, plan))
                continue;
            Page page{*number, 0, capture.page()->url(), {}};
            const capture::CommentsOfPage read = capture::readCommentsOfPage(capture, steps, true);
            const capture::CommentPageLinks& pageLinks = read.pageLinks;
            if (!read.entries.classic)
                page.items = read.entries.items;
            page.current = pageLinks.current;
            if (form == capture::PageNumberForm::Unknown)
                form = pageLinks.form;
            int unseen = 0;
            for (const capture::CommentItem& item : page.items) {
                const qsizetype before = seen.size();
                seen.insert(keyOf(item));
                unseen += seen.size() != before ? 1 : 0;
            }
            plan.read(*number, numbersOf(pageLinks), unseen);
            pages.push_back(std::move(page));
        }
        read.capped = plan.capped();
    }

    // In the order of the comment pages, each item once.
    std::vector<std::pair<int, const Page*>> ordered;
    for (const Page& page : pages)
        ordered.emplace_back(page.number == CommentPagePlan::kDefaultPage
                                 ? positionOfDefault(page, pages)
                                 : page.number,
                             &page);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QSet<QString> taken;
    for (const auto& [position, page] : ordered) {
        read.pages.push_back({page->address.toString(QUrl::FullyEncoded).toStdString(), false,
                              kindsOf(page->items)});
        read.items.reserve(read.items.size() + page->items.size());
        taken.reserve(qsizetype(read.items.capacity()));
        for (const capture::CommentItem& item : page->items) {
            const qsizetype before = taken.size();
            taken.insert(keyOf(item));
            if (taken.size() != before)
                read.items.push_back(item);
        }
    }
    return read;
}

} // namespace gather
