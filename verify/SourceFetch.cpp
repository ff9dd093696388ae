// SPDX-License-Identifier: GPL-3.0-or-later
#include "verify/SourceFetch.h"

#include "verify/ReasonText.h"
#include "verify/SameAddress.h"

#include "texts/Version.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace verify {

namespace {

bool isWebAddress(const QUrl& url) {
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The media type of a Content-Type value, in lower case, without its parameters.
QByteArray mediaType(const QByteArray& contentType) {
    const qsizetype semicolon = contentType.indexOf(';');
    return (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
}

QNetworkRequest sourceRequest(const QUrl& url) {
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
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(lintwick::kUserAgent));
    request.setRawHeader("Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.1");
    return request;
}

} // namespace

SourceFetch::SourceFetch(QNetworkAccessManager* manager, const QUrl& url,
                         const VerifyOptions& options, QObject* parent)
    : QObject(parent), manager_(manager), options_(options),
      url_(url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment)) {
    bound_.setSingleShot(true);
    connect(&bound_, &QTimer::timeout, this,
            [this] { fail(Finding::TimedOut, timeoutReason(options_.sourceTimeout)); });
}

SourceFetch::~SourceFetch() {
    dropReply();
}

void SourceFetch::start() {
    bound_.start(options_.sourceTimeout);
    if (!isWebAddress(url_)) {
        // Decided at once, but reported from the event loop like every other outcome.
        QTimer::singleShot(0, this, [this] {
            fail(Finding::Unreachable,
                 QStringLiteral("could not be reached: not an http or https address"));
        });
        return;
    }
    request(url_);
}

void SourceFetch::request(const QUrl& url) {
    visited_.insert(fetchKey(url));
    received_ = FetchedPage{};
    received_.url = url;
    headersSeen_ = false;
    reply_ = manager_->get(sourceRequest(url));
    reply_->setReadBufferSize(1024 * 1024); // what Qt holds before we read it
    connect(reply_, &QNetworkReply::metaDataChanged, this, &SourceFetch::onHeaders);
    connect(reply_, &QNetworkReply::readyRead, this, &SourceFetch::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &SourceFetch::onReplyFinished);
}

void SourceFetch::onHeaders() {
    if (headersSeen_ || decided_ || !reply_)
        return;
    const QVariant statusAttribute = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        return; // no answer yet (the error follows with finished)
    headersSeen_ = true;
    const int status = statusAttribute.toInt();

    if (isRedirect(status)) {
        const QUrl target = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isEmpty())
            return fail(Finding::HttpStatus, QStringLiteral("HTTP status %1").arg(status));
        const QUrl next =
            received_.url.resolved(target).adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
        if (!isWebAddress(next))
            return fail(Finding::BadRedirect,
                        QStringLiteral("redirected to an address that is not http or https"));
        if (visited_.contains(fetchKey(next)))
            return fail(Finding::BadRedirect, QStringLiteral("redirects in a loop"));
        if (++redirects_ > options_.maxRedirects)
            return fail(Finding::BadRedirect,
                        QStringLiteral("more than %1 redirects").arg(options_.maxRedirects));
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
        return fail(Finding::HttpStatus, QStringLiteral("HTTP status %1").arg(status));
    }

    received_.contentType = reply_->rawHeader("Content-Type");
    const QByteArray type = mediaType(received_.contentType);
    // A page without a type is read as HTML, as a browser would sniff most of them.
    if (!type.isEmpty() && type != "text/html" && type != "application/xhtml+xml")
        return fail(Finding::NotHtml,
                    QStringLiteral("not an HTML page (its type is %1)")
                        .arg(QString::fromLatin1(received_.contentType.trimmed())));
}

void SourceFetch::onReadyRead() {
    onHeaders();
    if (decided_ || !reply_ || !headersSeen_)
        return;
    readBody();
}

void SourceFetch::readBody() {
    const qint64 room = options_.sizeLimit - received_.body.size();
    if (room > 0)
        received_.body += reply_->read(room);
    if (received_.body.size() >= options_.sizeLimit &&
        (reply_->bytesAvailable() > 0 || !reply_->isFinished())) {
        received_.truncated = true;
        succeed();
    }
}

void SourceFetch::onReplyFinished() {
    onHeaders();
    if (decided_ || !reply_)
        return;
    if (reply_->error() != QNetworkReply::NoError)
        return fail(Finding::Unreachable,
                    QStringLiteral("could not be reached: %1").arg(reply_->errorString()));
    readBody();
    if (!decided_)
        succeed();
}

void SourceFetch::fail(Finding finding, const QString& reason) {
    if (decided_)
        return;
    decided_ = true;
    bound_.stop();
    dropReply();
    failure_ = SourceVerdict{finding, oneLine(reason)};
    emit finished();
}

void SourceFetch::succeed() {
    if (decided_)
        return;
    decided_ = true;
    bound_.stop();
    dropReply();
    page_ = std::move(received_);
    emit finished();
}

void SourceFetch::dropReply() {
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

} // namespace verify
