// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page addresses a sitemap lists: the sitemap is fetched and read, a sitemap index is
// followed to every sitemap it lists (depth first, so the pages come in document order),
// and each address is kept once, where it first comes. As sitemaps.org has it, a sitemap
// lists addresses of its own scheme, host and port only: every other <loc>, a page or a
// sitemap of an index, is left out, with one line saying so (leftOut()), so that a sitemap
// cannot make the engine load another server's pages (a service on 127.0.0.1, say). A
// redirect of a sitemap's own fetch does not change whose addresses it may list: those of
// the address it was listed at. In WordPress's own index
// (wp-sitemap.xml) only the posts' and pages' sitemaps are followed. Sitemaps are fetched
// one after another, each within SitemapOptions' bounds, and any failure ends the reading
// with a one-line error: a run gathers all the pages or none. Needs a QCoreApplication.
//
//   // A batch run, before it loads any page: waits in a nested event loop.
//   try {
//       std::vector<QUrl> pages =
//       posts::readSitemap(QUrl("https://b.example/wp-sitemap.xml")).addresses;
//   } catch (const posts::PostsError& error) {
//       // "sitemap https://b.example/wp-sitemap-posts-post-1.xml: HTTP status 404"
//   }
//
//   // Or without blocking:
//   auto* reader = new posts::SitemapReader(url, options, parent);
//   QObject::connect(reader, &posts::SitemapReader::finished, ...);  // once, later
//   reader->start();
//   ... reader->error() (empty when all went well), reader->addresses()
#pragma once

#include "posts/SitemapOptions.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fetch {
class WebFetch;
}

namespace posts {

struct SitemapDocument;

class SitemapReader : public QObject {
    Q_OBJECT
public:
    SitemapReader(const QUrl& sitemap, const SitemapOptions& options = {},
                  QObject* parent = nullptr);
    ~SitemapReader() override;

    // Starts the first fetch; finished() follows once, from the event loop.
    void start();
    // Ends the reading at once, with no pages and no error (a program told to stop);
    // finished() follows at once. Nothing when it has finished already.
    void stop();
    bool stopped() const { return stopped_; }

    // After finished(): the error, empty when every sitemap was read; and the pages (none
    // after an error).
    const std::string& error() const { return error_; }
    const std::vector<QUrl>& addresses() const { return addresses_; }
    // One line for each address left out (not on its sitemap's scheme, host and port), in
    // the order they came, each address once; also after an error.
    const std::vector<std::string>& leftOut() const { return leftOut_; }

signals:
    void finished();

private:
    struct Pending {
        QUrl url;
        int depth = 0; // indexes above it
    };

    void fetchNext();
    void onFetched();
    void take(const SitemapDocument& document, const Pending& from);
    void fail(const std::string& error);
    bool isOwn(const QUrl& address, const QUrl& sitemap, bool isSitemap);

    SitemapOptions options_;
    QNetworkAccessManager manager_;
    std::deque<Pending> pending_;
    Pending current_;
    std::unique_ptr<fetch::WebFetch> fetch_; // under way
    std::unique_ptr<fetch::WebFetch> spent_; // the last one that ended
    QSet<QString> knownSitemaps_;
    QSet<QString> knownAddresses_;
    QSet<QString> knownLeftOut_;
    std::vector<QUrl> addresses_;
    std::vector<std::string> leftOut_;
    QTimer* deadline_ = nullptr; // SitemapOptions::deadline, once start() was called
    std::string error_;
    bool done_ = false;
    bool stopped_ = false;
};

// What readSitemap() read: the pages, the lines of the addresses left out (leftOut()), and
// whether a stop ended the reading (then no pages).
struct SitemapPages {
    std::vector<QUrl> addresses;
    std::vector<std::string> leftOut;
    bool stopped = false;
};

// Hands the reading's context and its stop to whoever may end it early (a program's stop
// signals: process::StopSignals::whenCaught(context, stop)).
using SitemapStop = std::function<void(QObject* context, std::function<void()> stop)>;

// Reads the sitemap at `sitemap` as SitemapReader does, waiting for it in a nested event
// loop, the one way the program reads a sitemap; throws PostsError with the one-line error
// (ListTimeoutError past the deadline) (and std::logic_error when there is no
// QCoreApplication to run that loop).
SitemapPages readSitemap(const QUrl& sitemap, const SitemapOptions& options = {},
                         const SitemapStop& stopWhen = {});

} // namespace posts
