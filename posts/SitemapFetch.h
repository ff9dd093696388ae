// SPDX-License-Identifier: GPL-3.0-or-later
// One sitemap fetched: GET over a QNetworkAccessManager, redirects followed by hand
// (bounded, loops found, http and https only), the whole fetch within one bound, at most
// the size bound read. No cookie, credential or cache goes with any request or is kept,
// and user information is dropped from every address.
//
//   posts::SitemapFetch fetch(&manager, QUrl("http://b.example/wp-sitemap.xml"), options);
//   QObject::connect(&fetch, &posts::SitemapFetch::finished, ...);
//   fetch.start();
//   ... fetch.body() (the whole sitemap) or fetch.error() ("sitemap ...: HTTP status 404")
#pragma once

#include "posts/SitemapOptions.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace posts {

class SitemapFetch : public QObject {
    Q_OBJECT
public:
    SitemapFetch(QNetworkAccessManager* manager, const QUrl& url, const SitemapOptions& options,
                 QObject* parent = nullptr);
    ~SitemapFetch() override;

    // Sends the first request and starts the bound; finished() follows once, from the
    // event loop.
    void start();

    // After finished(): the error, empty when the body came whole.
    const std::string& error() const { return error_; }
    const QByteArray& body() const { return body_; }

signals:
    void finished();

private:
    void request(const QUrl& url);
    void onHeaders();
    void onReadyRead();
    void onReplyFinished();
    bool readBody();
    void fail(const std::string& what);
    void finish();
    void dropReply();

    QNetworkAccessManager* manager_;
    SitemapOptions options_;
    QUrl url_; // as given, for the errors
    QSet<QString> visited_;
    int redirects_ = 0;
    QPointer<QNetworkReply> reply_;
    bool headersSeen_ = false;
    bool done_ = false;
    QTimer bound_;
    QByteArray body_;
    std::string error_;
};

} // namespace posts
