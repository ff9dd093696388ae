// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "fetch/WebFetch.h"

#include "fetch/BodyDecoder.h"
#include "fetch/WebAddress.h"

#include "texts/SourceMessages.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace fetch {

namespace {

// Keeps no cookie and offers none.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

// Used on the first address and on each redirect target, so a name and password in either never
// reach a request.
QUrl withoutUserInfo(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

// Other 3xx statuses, such as 304, are no redirects here and end as an HTTP status failure.
bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The media type of a Content-Type value, in lower case, without its parameters.
QByteArray mediaType(const QByteArray& contentType) {
    // "Text/HTML; charset=utf-8" gives "text/html", the form FetchOptions::mediaTypes is written
    // in. An empty value stays empty.
    const qsizetype semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

QNetworkRequest webRequest(const QUrl& url, const FetchOptions& options) {
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    // Nothing stored goes with a request, and nothing received is kept.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Asked for by hand, a compressed body is left to BodyDecoder, which unpacks it
    // within maxBytes (Qt would unpack it ahead, and a bomb held up the reply).
    request.setRawHeader("Accept-Encoding", BodyDecoder::kAccepted);
    request.setHeader(QNetworkRequest::UserAgentHeader, options.userAgent);
    request.setRawHeader("Accept", options.accept);
    return request;
}

QString tooLarge(qint64 maxBytes) {
    return QString::fromStdString(lintwick::source_messages::largerThan(maxBytes));
}

} // namespace

void prepareManager(QNetworkAccessManager& manager) {
    // The manager takes ownership of the jar and deletes it.
    manager.setCookieJar(new NoCookieJar(&manager));
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

WebFetch::WebFetch(QNetworkAccessManager* manager, const QUrl& url, const FetchOptions& options,
                   QObject* parent)
    : QObject(parent), manager_(manager), options_(options), url_(withoutUserInfo(url)) {
    bound_.setSingleShot(true);
    connect(&bound_, &QTimer::timeout, this, [this] {
        fail(FetchFailure::Kind::TimedOut,
             QString::fromStdString(lintwick::source_messages::noAnswerWithin(options_.timeout)));
    });
}

WebFetch::~WebFetch() {
    dropReply();
}

// Meant to be called once for an object: decided_, visited_ and redirects_ are never reset. The
// bound is started here and not again in request(), so the redirects share it: of 15 seconds, a
// chain that has used 14 leaves one for the last page.
void WebFetch::start() {
    bound_.start(options_.timeout);
    if (!isWebAddress(url_)) {
        // Decided at once, but reported from the event loop like every other outcome.
        QTimer::singleShot(0, this, [this] {
            fail(FetchFailure::Kind::NotWebAddress,
                 QString::fromStdString(lintwick::source_messages::notWebAddress()));
        });
        return;
    }
    request(url_);
}

void WebFetch::request(const QUrl& url) {
    visited_.insert(requestKey(url));
    received_ = Response{};
    received_.url = url;
    headersSeen_ = false;
    decoder_.reset();
    reply_ = manager_->get(webRequest(url, options_));
    reply_->setReadBufferSize(1024 * 1024); // what Qt holds before it is read
    connect(reply_, &QNetworkReply::metaDataChanged, this, &WebFetch::onHeaders);
    connect(reply_, &QNetworkReply::readyRead, this, &WebFetch::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &WebFetch::onReplyFinished);
}

void WebFetch::onHeaders() {
    using Kind = FetchFailure::Kind;
    if (headersSeen_ || decided_ || !reply_)
        return;
    const QVariant statusAttribute = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        return; // no answer yet (the error follows with finished)
    headersSeen_ = true;
    const int status = statusAttribute.toInt();
    const QString statusText =
        QString::fromStdString(lintwick::source_messages::httpStatus(status));

    if (isRedirect(status)) {
        const QUrl target = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isEmpty())
            return fail(Kind::HttpStatus, statusText);
        const QUrl next = withoutUserInfo(received_.url.resolved(target));
        if (!isWebAddress(next))
            return fail(Kind::BadRedirect,
                        QString::fromStdString(lintwick::source_messages::redirectedOffWeb()));
        if (visited_.contains(requestKey(next)))
            return fail(Kind::BadRedirect,
                        QString::fromStdString(lintwick::source_messages::redirectLoop()));
        if (++redirects_ > options_.maxRedirects)
            return fail(Kind::BadRedirect,
                        QString::fromStdString(
                            lintwick::source_messages::tooManyRedirects(options_.maxRedirects)));
        dropReply();
        request(next);
        return;
    }
    if (status < 200 || status > 299) {
        // Qt reports this status as the reply's error next; aborting the reply before that
        // makes it complain, deleting it does not.
        QNetworkReply* reply = reply_;
        reply_ = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->deleteLater();
        return fail(Kind::HttpStatus, statusText);
    }

    received_.contentType = reply_->rawHeader("Content-Type");
    const QByteArray type = mediaType(received_.contentType);
    if (!type.isEmpty() && !options_.mediaTypes.isEmpty() && !options_.mediaTypes.contains(type))
        return fail(Kind::WrongType, QString::fromLatin1(received_.contentType.trimmed()));
    decoder_ = std::make_unique<BodyDecoder>(reply_->rawHeader("Content-Encoding"));
    if (!decoder_->known())
        return fail(Kind::Unreachable,
                    QString::fromStdString(lintwick::source_messages::unknownEncoding(
                        reply_->rawHeader("Content-Encoding").toStdString())));
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (options_.oversize == FetchOptions::Oversize::Fail && length.isValid() &&
        length.toLongLong() > options_.maxBytes)
        return fail(Kind::TooLarge, tooLarge(options_.maxBytes));
}

void WebFetch::onReadyRead() {
    onHeaders();
    // onHeaders() may have ended the fetch or put the next request's reply in place, whose headers
    // are still to come; neither may be read here.
    if (!decided_ && reply_ && headersSeen_)
        readBody();
}

void WebFetch::readBody() {
    if (!decoder_)
        decoder_ = std::make_unique<BodyDecoder>(QByteArrayView());
    // One byte past the bound is enough to know the body is over it.
    decoder_->decode(reply_->readAll(), received_.body, options_.maxBytes + 1);
    if (decoder_->failed())
        return fail(FetchFailure::Kind::Unreachable,
                    QString::fromStdString(lintwick::source_messages::notUnpacked()));
    if (received_.body.size() <= options_.maxBytes)
        return;
    // A compressed answer that unpacks past the bound fails in either case, saying so: its
    // size says nothing of what a page it stands for would be (a gzip bomb).
    if (decoder_->unpacks())
        return fail(
            FetchFailure::Kind::TooLarge,
            QString::fromStdString(lintwick::source_messages::unpacksPast(options_.maxBytes)));
    if (options_.oversize == FetchOptions::Oversize::Fail)
        return fail(FetchFailure::Kind::TooLarge, tooLarge(options_.maxBytes));
    received_.body.truncate(options_.maxBytes);
    received_.truncated = true;
    succeed();
}

void WebFetch::onReplyFinished() {
    onHeaders();
    if (decided_ || !reply_)
        return;
    if (reply_->error() != QNetworkReply::NoError)
        return fail(FetchFailure::Kind::Unreachable, reply_->errorString());
    readBody();
    // A compressed body cut short is no whole body.
    if (!decided_ && decoder_->unpacks() && !decoder_->ended())
        return fail(FetchFailure::Kind::Unreachable,
                    QString::fromStdString(lintwick::source_messages::notUnpacked()));
    succeed();
}

// The first outcome wins: a later failure or success is ignored once decided_ is set.
void WebFetch::fail(FetchFailure::Kind kind, const QString& what) {
    if (decided_)
        return;
    failure_ = FetchFailure{kind, what};
    decide();
}

void WebFetch::succeed() {
    if (decided_)
        return;
    response_ = std::move(received_);
    decide();
}

// The result must be stored before this runs, and the signal comes last, so that a slot on
// finished() sees the final response or failure with the timer stopped and the reply released.
void WebFetch::decide() {
    decided_ = true;
    bound_.stop();
    dropReply();
    emit finished();
}

// The order matters: abort() emits finished at once, which would run onReplyFinished() if the
// reply were still connected. deleteLater() is used because this can run inside one of the reply's
// own signals.
void WebFetch::dropReply() {
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

} // namespace fetch
