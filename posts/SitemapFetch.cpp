// SPDX-License-Identifier: GPL-3.0-or-later
#include "posts/SitemapFetch.h"

#include "posts/SitemapDocument.h"
#include "texts/ShownText.h"
#include "texts/TimeSpan.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace posts {

namespace {

QUrl withoutUserInfo(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

QNetworkRequest sitemapRequest(const QUrl& url, const SitemapOptions& options) {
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
    // A compressed transfer is bounded by the size bound on what it unpacks to.
    request.setDecompressedSafetyCheckThreshold(options.maxSitemapBytes);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QByteArrayLiteral("Mozilla/5.0 (compatible; Lintwick/0.1; sitemap)"));
    request.setRawHeader("Accept", "application/xml,text/xml;q=0.9,*/*;q=0.1");
    return request;
}

} // namespace

SitemapFetch::SitemapFetch(QNetworkAccessManager* manager, const QUrl& url,
                           const SitemapOptions& options, QObject* parent)
    : QObject(parent), manager_(manager), options_(options), url_(url) {
    bound_.setSingleShot(true);
    connect(&bound_, &QTimer::timeout, this,
            [this] { fail("did not answer within " + lintwick::timeSpan(options_.fetchTimeout)); });
}

SitemapFetch::~SitemapFetch() {
    dropReply();
}

void SitemapFetch::start() {
    bound_.start(options_.fetchTimeout);
    const QUrl first = withoutUserInfo(url_);
    if (!isWebAddress(first)) {
        QTimer::singleShot(0, this, [this] { fail("not an http or https address"); });
        return;
    }
    request(first);
}

void SitemapFetch::request(const QUrl& url) {
    visited_.insert(url.toString(QUrl::FullyEncoded));
    body_.clear();
    headersSeen_ = false;
    reply_ = manager_->get(sitemapRequest(url, options_));
    reply_->setReadBufferSize(1024 * 1024); // what Qt holds before it is read
    connect(reply_, &QNetworkReply::metaDataChanged, this, &SitemapFetch::onHeaders);
    connect(reply_, &QNetworkReply::readyRead, this, &SitemapFetch::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &SitemapFetch::onReplyFinished);
}

void SitemapFetch::onHeaders() {
    if (headersSeen_ || done_ || !reply_)
        return;
    const QVariant statusAttribute = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!statusAttribute.isValid())
        return; // no answer yet (the error follows with finished)
    headersSeen_ = true;
    const int status = statusAttribute.toInt();

    if (isRedirect(status)) {
        const QUrl target = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isEmpty())
            return fail("HTTP status " + std::to_string(status));
        const QUrl next = withoutUserInfo(reply_->url().resolved(target));
        if (!isWebAddress(next))
            return fail("redirected to an address that is not http or https");
        if (visited_.contains(next.toString(QUrl::FullyEncoded)))
            return fail("redirects in a loop");
        if (++redirects_ > options_.maxRedirects)
            return fail("more than " + std::to_string(options_.maxRedirects) + " redirects");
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
        return fail("HTTP status " + std::to_string(status));
    }
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > options_.maxSitemapBytes)
        return fail("larger than " + std::to_string(options_.maxSitemapBytes) + " bytes");
}

void SitemapFetch::onReadyRead() {
    onHeaders();
    if (!done_ && reply_ && headersSeen_)
        readBody();
}

bool SitemapFetch::readBody() {
    // One byte past the bound is enough to know the sitemap is over it.
    body_ += reply_->read(options_.maxSitemapBytes + 1 - body_.size());
    if (body_.size() <= options_.maxSitemapBytes)
        return true;
    fail("larger than " + std::to_string(options_.maxSitemapBytes) + " bytes");
    return false;
}

void SitemapFetch::onReplyFinished() {
    onHeaders();
    if (done_ || !reply_)
        return;
    if (reply_->error() != QNetworkReply::NoError)
        return fail("could not be read: " +
                    lintwick::shownText(reply_->errorString().toStdString()));
    if (readBody())
        finish();
}

void SitemapFetch::fail(const std::string& what) {
    if (done_)
        return;
    error_ = sitemapError(url_, what);
    body_.clear();
    finish();
}

void SitemapFetch::finish() {
    if (done_)
        return;
    done_ = true;
    bound_.stop();
    dropReply();
    emit finished();
}

void SitemapFetch::dropReply() {
    if (!reply_)
        return;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    disconnect(reply, nullptr, this, nullptr);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
}

} // namespace posts
