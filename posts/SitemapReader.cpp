// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "posts/SitemapReader.h"

#include "posts/PostsError.h"
#include "posts/SitemapDocument.h"
#include "posts/SitemapFetch.h"
#include "posts/WordPressSitemaps.h"

#include "fetch/WebAddress.h"
#include "fetch/WebFetch.h"
#include "texts/PostsMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace posts {

namespace {

// Walks a sitemap and the indexes below it, one fetch at a time, and collects the page addresses.
// fetchNext() takes the front of the queue, onFetched() parses the answer, and take() either adds
// pages or puts more sitemaps in the queue; an empty queue or a failure ends the walk with
// finished(). Addresses are compared by their fully encoded text. readSitemap() wraps the walk in
// a nested event loop.
QString key(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

SitemapReader::SitemapReader(const QUrl& sitemap, const SitemapOptions& options, QObject* parent)
    : QObject(parent), options_(options) {
    fetch::prepareManager(manager_);
    pending_.push_back(Pending{sitemap, 0});
    // The first sitemap counts as known, so an index that lists itself is not fetched again, and
    // it takes one place of maxSitemaps.
    knownSitemaps_.insert(key(sitemap));
}

SitemapReader::~SitemapReader() = default;

void SitemapReader::start() {
    if (options_.deadline != std::chrono::steady_clock::time_point::max()) {
        deadline_ = new QTimer(this);
        deadline_->setSingleShot(true);
        connect(deadline_, &QTimer::timeout, this,
                [this] { fail(lintwick::posts_messages::listTimeout(options_.listTimeout)); });
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            options_.deadline - std::chrono::steady_clock::now());
        // A deadline already past gives 0, so the failure still comes from the event loop and not
        // from inside start().
        deadline_->start(std::max(left, std::chrono::milliseconds(0)));
    }
    QTimer::singleShot(0, this, &SitemapReader::fetchNext);
}

// Not a plain test: a foreign address is also noted in leftOut_, once, however many sitemaps list
// it.
bool SitemapReader::isOwn(const QUrl& address, const QUrl& sitemap, bool isSitemap) {
    if (fetch::sameOrigin(address, sitemap))
        return true;
    if (!knownLeftOut_.contains(key(address))) {
        knownLeftOut_.insert(key(address));
        const std::string where = sitemap.toString().toStdString();
        const std::string what = address.toString().toStdString();
        leftOut_.push_back(isSitemap ? lintwick::posts_messages::sitemapLeftOut(where, what)
                                     : lintwick::posts_messages::pageLeftOut(where, what));
    }
    return false;
}

void SitemapReader::fetchNext() {
    // A stop or the deadline may have ended the reading before the call queued by start() runs.
    if (done_)
        return;
    if (pending_.empty()) {
        done_ = true;
        if (deadline_)
            deadline_->stop();
        emit finished();
        return;
    }
    current_ = pending_.front();
    pending_.pop_front();
    fetch_ =
        std::make_unique<fetch::WebFetch>(&manager_, current_.url, sitemapFetchOptions(options_));
    connect(fetch_.get(), &fetch::WebFetch::finished, this, &SitemapReader::onFetched);
    fetch_->start();
}

void SitemapReader::onFetched() {
    // The fetch sent this signal: it is kept until the next one ends, or the reader does.
    spent_ = std::move(fetch_);
    if (!spent_->response())
        return fail(failedFetchError(current_.url, spent_->failure()));
    try {
        // take() may throw after adding some pages; fail() clears them, so no partial list gets
        // out.
        take(parseSitemap(spent_->response()->body, current_.url), current_);
    } catch (const PostsError& error) {
        return fail(error.what());
    }
    fetchNext();
}

void SitemapReader::take(const SitemapDocument& document, const Pending& from) {
    if (document.kind == SitemapKind::Pages) {
        for (const QUrl& page : document.locations) {
            // Known pages are passed over before the bound is looked at: with the list full, a
            // duplicate is harmless and only a new address throws.
            if (knownAddresses_.contains(key(page)) || !isOwn(page, from.url, false))
                continue;
            if (static_cast<int>(addresses_.size()) >= options_.maxAddresses)
                throw PostsError(lintwick::posts_messages::tooManySitemapAddresses(
                    from.url.toString().toStdString(), options_.maxAddresses));
            knownAddresses_.insert(key(page));
            addresses_.push_back(page);
        }
        return;
    }

    // With a bound of 3, indexes at depths 0, 1 and 2 are followed and one at depth 3 throws. A
    // sitemap of pages at depth 3 has returned above and is still read.
    if (from.depth >= options_.maxIndexDepth)
        throw PostsError(lintwick::posts_messages::indexesTooDeep(from.url.toString().toStdString(),
                                                                  options_.maxIndexDepth));
    // Depth first: the sitemaps this index lists come next, in its order.
    std::vector<Pending> listed;
    for (const QUrl& sitemap : document.locations) {
        if (isWordPressSitemapWithoutPosts(sitemap) || knownSitemaps_.contains(key(sitemap)) ||
            !isOwn(sitemap, from.url, true))
            continue;
        // Sitemaps are counted when listed, not when fetched, and the first is among them: a bound
        // of 1,000 leaves room for 999 more.
        if (knownSitemaps_.size() >= options_.maxSitemaps)
            throw PostsError(lintwick::posts_messages::tooManySitemaps(
                from.url.toString().toStdString(), options_.maxSitemaps));
        knownSitemaps_.insert(key(sitemap));
        listed.push_back(Pending{sitemap, from.depth + 1});
    }
    // Put in as one block to keep the order: with C waiting, an index listing A and B makes the
    // queue A, B, C.
    pending_.insert(pending_.begin(), listed.begin(), listed.end());
}

void SitemapReader::fail(const std::string& error) {
    if (done_)
        return;
    // Set before finished() goes out, so a slot that calls stop() changes nothing and the signal
    // is not sent twice.
    done_ = true;
    error_ = error;
    addresses_.clear();
    pending_.clear();
    fetch_.reset(); // (a fetch under way when the deadline passed)
    if (deadline_)
        deadline_->stop();
    emit finished();
}

void SitemapReader::stop() {
    if (done_)
        return;
    // Set before fail(), which emits finished() at once: its slots must already see stopped(). The
    // empty error alone would look like success.
    stopped_ = true;
    fail({});
}

SitemapPages readSitemap(const QUrl& sitemap, const SitemapOptions& options,
                         const SitemapStop& stopWhen) {
    // Without one the loop below would return at once, and no pages read as success.
    if (!QCoreApplication::instance())
        throw std::logic_error("posts::readSitemap needs a QCoreApplication");
    SitemapReader reader(sitemap, options);
    QEventLoop loop;
    QObject::connect(&reader, &SitemapReader::finished, &loop, &QEventLoop::quit);
    // The reader is a local of this function, so the stop must not be called after it returns; the
    // reader goes along as the context to tie it to.
    if (stopWhen)
        stopWhen(&reader, [&reader] { reader.stop(); });
    reader.start();
    // stopWhen may have called the stop already. finished() then came before the loop ran, its
    // quit() had no effect, and exec() would wait for a signal that does not come again.
    if (!reader.stopped())
        loop.exec();
    // Looked at before the error, which a stop leaves empty: otherwise a stopped reading would
    // pass for a sitemap without pages.
    if (reader.stopped())
        return {{}, reader.leftOut(), true};
    if (!reader.error().empty())
        throw PostsError(reader.error());
    return {reader.addresses(), reader.leftOut(), false};
}

} // namespace posts
