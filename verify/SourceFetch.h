// SPDX-License-Identifier: GPL-3.0-or-later
// One source page fetched for verification: GET over a QNetworkAccessManager, redirects
// followed by hand (bounded, loops found, http and https only), the whole fetch within
// one bound, at most a given number of body bytes read, and only an HTML page accepted.
// No cookie or credential goes with any request (the caller's manager has no cookie jar
// that keeps anything; user information is dropped from every address).
//
//   verify::SourceFetch fetch(&manager, QUrl("http://a.example/on-it/"), options);
//   QObject::connect(&fetch, &verify::SourceFetch::finished, ...);
//   fetch.start();
//   ... fetch.page() (the page, if it came) or fetch.failure() (why it did not)
#pragma once

#include "verify/Verify.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace verify {

struct FetchedPage {
    QUrl url;               // where the page came from, after redirects
    QByteArray contentType; // the Content-Type header as sent
    QByteArray body;        // at most the size limit
    bool truncated = false; // reading stopped at the size limit
};

class SourceFetch : public QObject {
    Q_OBJECT
public:
    SourceFetch(QNetworkAccessManager* manager, const QUrl& url, const VerifyOptions& options,
                QObject* parent = nullptr);
    ~SourceFetch() override;

    // Sends the first request and starts the bound; finished() follows once, later.
    void start();

    // After finished(): the page, or nothing and failure() says why.
    const std::optional<FetchedPage>& page() const { return page_; }
    const SourceVerdict& failure() const { return failure_; }

signals:
    void finished();

private:
    void request(const QUrl& url);
    void onHeaders();
    void onReadyRead();
    void onReplyFinished();
    void readBody();
    void fail(Finding finding, const QString& reason);
    void succeed();
    void dropReply();

    QNetworkAccessManager* manager_;
    VerifyOptions options_;
    QUrl url_;
    QSet<QString> visited_; // the addresses of this fetch's redirect chain
    int redirects_ = 0;
    QPointer<QNetworkReply> reply_;
    bool headersSeen_ = false;
    bool decided_ = false;
    QTimer bound_;
    FetchedPage received_;
    std::optional<FetchedPage> page_;
    SourceVerdict failure_;
};

} // namespace verify
