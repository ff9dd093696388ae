// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One page fetched by the program itself: GET over a QNetworkAccessManager, redirects
// followed by hand (bounded, loops found, http and https only), the whole fetch within
// one bound, at most a given number of body bytes read (after the transfer's own
// decompression, gzip or deflate, done as the body comes: a body that unpacks past the
// bound fails at once). No cookie, credential or cache goes with any request or is kept, and
// user information is dropped from every address. What a failure means to the user is
// the caller's to word: a failure says what went wrong in words both callers share
// (texts/SourceMessages.h).
//
//   QNetworkAccessManager manager;
//   fetch::prepareManager(manager);
//   fetch::FetchOptions options;
//   options.mediaTypes = {"text/html"};
//   fetch::WebFetch job(&manager, QUrl("http://a.example/on-it/"), options);
//   QObject::connect(&job, &fetch::WebFetch::finished, ...);
//   job.start();
//   ... job.response() (the page, if it came) or job.failure() ("HTTP status 404")
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace fetch {

struct FetchOptions {
    // The whole fetch, from the first request to the end of the body, redirects included.
    std::chrono::milliseconds timeout{15'000};
    // Redirects followed.
    int maxRedirects = 10;
    // Body bytes read, after a compressed transfer is unpacked (BodyDecoder.h).
    qint64 maxBytes = 10 * 1024 * 1024;
    // A body larger than maxBytes: Truncate keeps its first maxBytes (Response::truncated),
    // Fail fails the fetch ("larger than 4096 bytes"), at once when its length says so.
    // A compressed body that unpacks past maxBytes fails either way, at once ("unpacks to
    // more than 4096 bytes").
    enum class Oversize { Truncate, Fail };
    Oversize oversize = Oversize::Truncate;
    QByteArray userAgent;
    QByteArray accept; // the Accept header
    // The media types accepted, in lower case, without parameters; none: any. An answer
    // without a Content-Type is accepted, as a browser sniffs most of them.
    QList<QByteArray> mediaTypes;
};

struct Response {
    QUrl url;               // where the body came from, after redirects
    QByteArray contentType; // the Content-Type header as sent
    QByteArray body;        // at most maxBytes
    bool truncated = false; // there was more (Oversize::Truncate)
};

struct FetchFailure {
    enum class Kind {
        NotWebAddress, // "not an http or https address"
        Unreachable,   // the network's own words ("Connection refused")
        TimedOut,      // "did not answer within 15 seconds"
        HttpStatus,    // "HTTP status 404" (a redirect without a target included)
        BadRedirect,   // "redirects in a loop", "more than 10 redirects",
                       // "redirected to an address that is not http or https"
        TooLarge,      // "larger than 4096 bytes" (Oversize::Fail), "unpacks to more
                       // than 4096 bytes"
        WrongType,     // the Content-Type as sent, trimmed ("text/plain; charset=utf-8")
    };
    Kind kind = Kind::Unreachable;
    // As above: outside text in it (the network's words, a server's type) is as it came,
    // for the caller to show through its own escaping.
    QString what;
};

// Readies a manager for WebFetch: a cookie jar that keeps and offers nothing, and
// redirects left to the fetch. No handler gives credentials: a request that asks for them
// fails with its status.
void prepareManager(QNetworkAccessManager& manager);

class BodyDecoder;

class WebFetch : public QObject {
    Q_OBJECT
public:
    WebFetch(QNetworkAccessManager* manager, const QUrl& url, const FetchOptions& options,
             QObject* parent = nullptr);
    ~WebFetch() override;

    // Sends the first request and starts the bound; finished() follows once, from the
    // event loop.
    void start();

    // After finished(): the response, or nothing and failure() says why.
    const std::optional<Response>& response() const { return response_; }
    const FetchFailure& failure() const { return failure_; }

signals:
    void finished();

private:
    void request(const QUrl& url);
    void onHeaders();
    void onReadyRead();
    void onReplyFinished();
    void readBody();
    void fail(FetchFailure::Kind kind, const QString& what);
    void succeed();
    void decide();
    void dropReply();

    QNetworkAccessManager* manager_;
    FetchOptions options_;
    QUrl url_;
    QSet<QString> visited_; // the request keys of this fetch's redirect chain
    int redirects_ = 0;
    QPointer<QNetworkReply> reply_;
    bool headersSeen_ = false;
    bool decided_ = false;
    QTimer bound_;
    std::unique_ptr<BodyDecoder> decoder_; // of the answer under way, once its headers came
    Response received_;
    std::optional<Response> response_;
    FetchFailure failure_;
};

} // namespace fetch
