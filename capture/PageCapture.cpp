// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The load half and the life of the page: the profile and page set up, load() and the
// document it takes, the waits, cancel(), stop() and discardPage(). The navigation watch
// (what the engine reports of each navigation) is in PageNavigation.cpp, the scripts run on
// the page and the serialize half in PageSerialize.cpp.
#include "capture/PageCapture.h"

#include "capture/CaptureScript.h"
#include "capture/PageCaptureParts.h"

#include "capture/Address.h"
#include "capture/NoRendering.h"
#include "capture/RequestFilter.h"
#include "capture/UnattendedPage.h"
#include "texts/UserMessages.h"

#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <optional>
#include <utility>
#include <vector>

namespace capture {

Q_LOGGING_CATEGORY(lcCapture, "lintwick.capture", QtWarningMsg)

namespace {

// Chromium's net::ERR_ABORTED: the navigation was stopped, or turned into a download.
constexpr int kErrAborted = -3;
// Chromium's net::ERR_UNEXPECTED_PROXY_AUTH: a server that is no proxy answered 407.
constexpr int kErrUnexpectedProxyAuth = -323;
// Chromium's net::ERR_INTERNET_DISCONNECTED: no network interface is up but loopback, so
// the engine tries no address at all (not even a name lookup).
constexpr int kErrInternetDisconnected = -106;

} // namespace

QString loadTimeoutMessage(std::chrono::milliseconds bound) {
    return QString::fromStdString(text::loadTimeout(bound));
}

QString readTimeoutMessage(std::chrono::milliseconds bound) {
    return QString::fromStdString(text::readTimeout(bound));
}

PageCapture::PageCapture(QWebEngineView* view, QObject* parent) : QObject(parent), view_(view) {
    probeScript_ = captureScript(QStringLiteral("probe.js"));

    // A profile without a storage name is off the record: cookies, cache and history stay
    // in memory and end with it.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    filter_ = new RequestFilter(profile_);
    profile_->setUrlRequestInterceptor(filter_);
    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                qCDebug(lcCapture) << "download refused" << download->url() << "engine loading"
                                   << page_->isLoading();
                download->cancel();
            });

    page_ = new UnattendedPage(profile_, this);
    QWebEngineSettings* settings = page_->settings();
    // A failed load yields our error, not an error page the engine made up as a document.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // Only what the document needs is loaded.
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    settings->setAttribute(QWebEngineSettings::TouchIconsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
    keepFromRendering(page_);

    connect(page_, &QWebEnginePage::loadingChanged, this, &PageCapture::onLoadingChanged);
    connect(page_, &QWebEnginePage::navigationRequested, this, &PageCapture::onNavigationRequested);
    connect(page_, &UnattendedPage::localResourceRefused, this,
            &PageCapture::onLocalResourceRefused);
    connect(page_, &UnattendedPage::refused, this,
            [this](UnattendedPage::Refusal what, const QUrl& url, const QString& detail) {
                onRefused(int(what), url, detail);
            });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, &PageCapture::onRendererGone);
    if (view_)
        view_->setPage(page_);
}

PageCapture::~PageCapture() {
    cancel();
    if (view_ && view_->page() == page_)
        view_->setPage(nullptr);
    // The page must go before its profile.
    delete page_;
    delete profile_;
}

QWebEnginePage* PageCapture::page() const {
    return page_;
}

void PageCapture::setTimeout(std::chrono::milliseconds timeout) {
    timeout_ = timeout;
}

void PageCapture::setMarkupLimit(qint64 characters) {
    markupLimit_ = characters;
}

bool PageCapture::isLoading() const {
    return !waits_.empty();
}

bool PageCapture::isReading() const {
    return !scriptWaits_.empty();
}

void PageCapture::discardPage() {
    if (discarded_ || !waits_.empty())
        return;
    discarded_ = true;
    page_->triggerAction(QWebEnginePage::Stop);
    // The engine discards only a page nobody sees (the view's page stays out of sight
    // anyway: it is never painted for show).
    visibleBefore_ = page_->isVisible();
    page_->setVisible(false);
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Discarded);
    qCDebug(lcCapture) << "discarded" << page_->url() << page_->lifecycleState();
}

void PageCapture::cancel() {
    // Also a wait this gather has yet to begin (cancel() may come between two of them).
    cancelledLoad_ = loads_;
    // And the further pages of the same gather (Bound::Continues).
    cancelledGather_ = gathers_;
    for (ScriptWait* wait : scriptWaits_) {
        wait->cancelled = true;
        wait->loop.quit();
    }
    if (waits_.empty())
        return;
    page_->triggerAction(QWebEnginePage::Stop);
    for (Wait* wait : waits_) {
        wait->cancelled = true;
        wait->loop.quit();
    }
}

void PageCapture::stop() {
    stopped_ = true;
    cancel();
}

PageCapture::WaitEnd PageCapture::waitUntilComplete() {
    Wait wait;
    const BoundOnWait bound(deadline_, wait.loop);
    wait.cancelled = loads_ != 0 && cancelledLoad_ == loads_;
    waits_.push_back(&wait);
    if (waits_.size() == 1)
        emit loadingChanged(true);
    if (!engineComplete() && !bound.expired() && !wait.cancelled)
        wait.loop.exec();
    std::erase(waits_, &wait);
    if (waits_.empty())
        emit loadingChanged(false);

    if (wait.cancelled)
        return WaitEnd::Cancelled;
    // The engine reports the navigation of a killed page process as ended too: nothing
    // of it can be read, whatever else came meanwhile.
    if (wait.engineStopped || rendererGone_)
        return WaitEnd::EngineStopped;
    if (wait.done || engineComplete())
        return WaitEnd::Complete;
    return WaitEnd::TimedOut;
}

void PageCapture::throwUnlessComplete(WaitEnd end, const QUrl& url) {
    switch (end) {
    case WaitEnd::Complete:
        return;
    case WaitEnd::Cancelled:
        throw CancelledError(lintwick::cancelledLoadMessage(shown(url)));
    case WaitEnd::EngineStopped:
        throw error(text::engineStoppedLoading(shown(url)));
    case WaitEnd::TimedOut:
        page_->triggerAction(QWebEnginePage::Stop);
        throw TimeoutError(loadTimeoutMessage(timeout_));
    }
}

LoadResult PageCapture::load(const QString& address, Bound bound) {
    const QUrl url = readAddress(address);
    if (!RequestFilter::engineCanRequest(url))
        throw error(text::cannotRequest(shown(url)));
    // Opening a pipe or a device would wait for a writer, a folder would be listed.
    if (url.isLocalFile()) {
        const QFileInfo file(url.toLocalFile());
        if (file.exists() && !file.isFile())
            throw error(text::notARegularFile(shown(url)));
    }
    if (stopped_)
        return {LoadResult::Kind::Cancelled, {}};
    if (bound == Bound::Starts)
        ++gathers_;
    else if (gathers_ != 0 && cancelledGather_ == gathers_)
        return {LoadResult::Kind::Cancelled, {}}; // a further page of a cancelled gather

    // A discarded page holds no document: the load makes it active again, with the new
    // address (shown again only then: shown first, it would load its old address anew).
    const bool wasDiscarded = std::exchange(discarded_, false);
    // One bound for the whole gather, from its first load.
    if (bound == Bound::Starts)
        deadline_ = QDeadlineTimer(timeout_);
    ++loads_;
    // A navigation still under way (one the page held started by itself, or one an
    // earlier load gave up on at its bound) is stopped, and its end awaited: a stop still
    // pending in the engine would swallow this load without a word.
    if (page_->isLoading() && waits_.empty())
        stopAndWaitUntilIdle();
    // A new navigation (in a new page process, if the last one ended): what an earlier
    // one left counts no more.
    rendererGone_ = false;
    started_ = false;
    navigationEnd_.reset();
    refusal_.reset();
    refusedRedirect_.reset();
    clientCertificateAsked_ = false;
    requested_ = url;
    earlierNavigationUrls_ = std::exchange(navigationUrls_, {url});
    filter_->setDocument(url);
    // To another anchor of the document held (the same address up to a different
    // fragment), the engine moves within that document and reports no load at all: it is
    // complete at once. (To the very same address it loads the document anew.)
    const bool withinDocument =
        !wasDiscarded && url.hasFragment() && !page_->isLoading() && page_->url() != url &&
        page_->url().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    // (Until this load starts: the engine may ask for the reload later.)
    reviving_ = wasDiscarded;
    page_->load(url);
    if (wasDiscarded)
        page_->setVisible(visibleBefore_);
    qCDebug(lcCapture) << "load" << url << "engine loading" << page_->isLoading()
                       << "within the document" << withinDocument;
    if (withinDocument) {
        started_ = true;
        navigationEnd_ = NavigationEnd{QWebEngineLoadingInfo::LoadSucceededStatus, url, {}, 0, 0};
    }

    WaitEnd end = waitUntilComplete();
    // A navigation the page held started just before this one can make the engine drop
    // this one without a reason (a failure with no error): it is started again.
    for (int again = 0; again < 3 && end == WaitEnd::Complete && displaced(); ++again) {
        qCDebug(lcCapture) << "displaced; loading again" << url;
        started_ = false;
        navigationEnd_.reset();
        page_->load(url);
        end = waitUntilComplete();
    }
    if (end == WaitEnd::Cancelled)
        return {LoadResult::Kind::Cancelled, {}};
    throwUnlessComplete(end, url);
    try {
        return takeDocument();
    } catch (const CancelledError&) {
        return {LoadResult::Kind::Cancelled, {}}; // cancelled while the page was looked at
    }
}

void PageCapture::stopAndWaitUntilIdle() {
    wait::Wait loop;
    const QMetaObject::Connection idle =
        connect(page_, &QWebEnginePage::loadingChanged, &loop, [this, &loop] {
            if (!page_->isLoading())
                loop.quit();
        });
    const BoundOnWait bound(deadline_, loop);
    page_->triggerAction(QWebEnginePage::Stop);
    if (page_->isLoading())
        loop.exec();
    disconnect(idle);
}

LoadResult PageCapture::takeDocument() {
    // The engine is complete: take whatever its last navigation produced. When the page
    // starts a navigation of its own meanwhile, wait for that one, and so on.
    bool followingPage = false;
    for (;;) {
        const NavigationEnd ended = *navigationEnd_;
        const QUrl at = ended.url.isEmpty() ? requested_ : ended.url;
        const std::string where = shown(at);
        if (refusal_)
            throw error(*refusal_);
        const bool stopped = ended.status == QWebEngineLoadingInfo::LoadStoppedStatus ||
                             (ended.status == QWebEngineLoadingInfo::LoadFailedStatus &&
                              ended.errorCode == kErrAborted &&
                              ended.errorDomain == int(QWebEngineLoadingInfo::InternalErrorDomain));
        // A stopped load (a download, an answer without content) has no document of its
        // own: the engine holds the one it held before. But a page that stops its own
        // load (window.stop(), window.close() on the page a script may close) keeps the
        // document it made; so does a stopped navigation of the page's own.
        if (stopped && !followingPage && !holdsNewDocument()) {
            // (A redirect refused leaves no document: the load led nowhere it may go.)
            if (refusedRedirect_)
                throw error(text::redirectRefused(shown(requested_), shown(*refusedRedirect_),
                                                  loadableSchemeNames()));
            return {LoadResult::Kind::NoDocument, {}};
        }
        if (!stopped && ended.status == QWebEngineLoadingInfo::LoadFailedStatus) {
            if (ended.errorDomain == int(QWebEngineLoadingInfo::HttpStatusCodeDomain)) {
                if (ended.errorCode == 401 || ended.errorCode == 407)
                    throw error(text::loginAsked(where, ended.errorCode));
                // (The engine's error text there is the template of its own error page.)
                throw error(text::httpStatus(where, ended.errorCode));
            }
            if (ended.errorCode == kErrUnexpectedProxyAuth)
                throw error(text::loginAsked(where, 407));
            if (ended.errorCode == kErrInternetDisconnected)
                throw error(text::notConnected(where, utf8(ended.errorString)));
            if (clientCertificateAsked_)
                throw error(text::clientCertificateAsked(where, utf8(ended.errorString)));
            throw error(text::loadFailed(where, utf8(ended.errorString), ended.errorCode));
        }

        const quint64 startsBefore = loadStarts_;
        const QVariant probed = runScript(probeScript_.arg(nextStamp_));
        const QVariantMap facts = probed.toMap();
        if (loadStarts_ != startsBefore || page_->isLoading() ||
            (!facts.isEmpty() &&
             facts.value(QStringLiteral("readyState")).toString() != u"complete")) {
            // The page navigated itself (or is about to): take the next document.
            qCDebug(lcCapture) << "the page navigates itself; waiting again";
            followingPage = true;
            const WaitEnd end = waitUntilComplete();
            if (end == WaitEnd::Cancelled)
                return {LoadResult::Kind::Cancelled, {}};
            throwUnlessComplete(end, at);
            continue;
        }
        if (facts.isEmpty())
            throw error(text::notReadableAt(where));
        const quint64 stamp = facts.value(QStringLiteral("document")).toULongLong();
        // A navigation within the document (to an anchor of it) keeps the document and its
        // stamp; a new document takes the next stamp.
        if (stamp == nextStamp_)
            ++nextStamp_;
        const QString type = facts.value(QStringLiteral("contentType")).toString();
        if (type != u"text/html" && type != u"application/xhtml+xml")
            throw error(text::notHtml(where, utf8(type)));
        const QVariant parserError = facts.value(QStringLiteral("parserError"));
        if (parserError.isValid() && !parserError.isNull())
            throw error(text::malformedXhtmlAt(where, utf8(parserError.toString())));
        return {LoadResult::Kind::Body, {stamp, loads_}};
    }
}

bool PageCapture::holdsNewDocument() {
    // A document never stamped, at the address loaded (or one it was redirected to).
    const QVariantMap facts = runScript(probeScript_.arg(nextStamp_)).toMap();
    if (facts.value(QStringLiteral("document")).toULongLong() != nextStamp_)
        return false;
    ++nextStamp_; // (stamped now: a later probe sees the same number)
    const QUrl address(facts.value(QStringLiteral("address")).toString());
    return navigationUrls_.contains(address) ||
           navigationUrls_.contains(address.adjusted(QUrl::RemoveFragment));
}

} // namespace capture
