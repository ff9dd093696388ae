// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/PageCapture.h"

#include "capture/CaptureScript.h"

#include "capture/Address.h"
#include "capture/ClassicMarkup.h"
#include "capture/DisplayText.h"
#include "capture/NoRendering.h"
#include "capture/UnattendedPage.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNavigationRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include <unistd.h>

static void initCaptureResources() {
    Q_INIT_RESOURCE(capture);
}

namespace capture {

namespace {

Q_LOGGING_CATEGORY(lcCapture, "lintwick.capture", QtWarningMsg)

CaptureError error(const QString& message) {
    return CaptureError(message);
}

// An address as the user reads it, safe to show.
QString shown(const QUrl& url) {
    return displayText(url.toDisplayString());
}

// Chromium's net::ERR_ABORTED: the navigation was stopped, or turned into a download.
constexpr int kErrAborted = -3;
// Chromium's net::ERR_UNEXPECTED_PROXY_AUTH: a server that is no proxy answered 407.
constexpr int kErrUnexpectedProxyAuth = -323;
// Chromium's net::ERR_INTERNET_DISCONNECTED: no network interface is up but loopback, so
// the engine tries no address at all (not even a name lookup).
constexpr int kErrInternetDisconnected = -106;

QString span(std::chrono::milliseconds bound) {
    const auto ms = bound.count();
    if (ms % 1000 != 0)
        return QStringLiteral("%1 milliseconds").arg(ms);
    if (ms == 1000)
        return QStringLiteral("1 second");
    return QStringLiteral("%1 seconds").arg(ms / 1000);
}

QString loginMessage(const QUrl& url, int status) {
    return QStringLiteral("The server answered %1 with HTTP status %2 (it asks for a login).")
        .arg(shown(url), QString::number(status));
}

// Pictures, sound and video, and icons: nothing of them is ever shown. (Images are off in
// the settings already; CSS and script fetches of media are caught here.)
class NoMediaInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        switch (info.resourceType()) {
        case QWebEngineUrlRequestInfo::ResourceTypeImage:
        case QWebEngineUrlRequestInfo::ResourceTypeMedia:
        case QWebEngineUrlRequestInfo::ResourceTypeFavicon:
            info.block(true);
            break;
        default:
            break;
        }
    }
};

} // namespace

QString loadTimeoutMessage(std::chrono::milliseconds bound) {
    return QStringLiteral("The page did not finish loading within %1.").arg(span(bound));
}

QString readTimeoutMessage(std::chrono::milliseconds bound) {
    return QStringLiteral("The page could not be read within %1.").arg(span(bound));
}

void prepareEngine() {
    if (geteuid() != 0)
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fputs("Chromium's sandbox is off, because this program runs as root.\n", stderr);
}

struct PageCapture::Wait {
    QEventLoop loop;
    bool cancelled = false;
    bool timedOut = false;
    bool done = false;
    bool engineStopped = false;
};

PageCapture::PageCapture(QWebEngineView* view, QObject* parent) : QObject(parent), view_(view) {
    initCaptureResources();
    probeScript_ = captureScript(QStringLiteral("probe.js"));
    serializeScript_ = captureScript(QStringLiteral("serialize.js"));

    // A profile without a storage name is off the record: cookies, cache and history stay
    // in memory and end with it.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile_->setUrlRequestInterceptor(new NoMediaInterceptor(profile_));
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
    connect(page_, &QWebEnginePage::navigationRequested, this,
            [this](QWebEngineNavigationRequest& request) {
                // Redirects, and the page's own navigations (a refresh, a script), belong to
                // the latest load.
                if (request.isMainFrame()) {
                    navigationUrls_.append(request.url());
                    ++loadStarts_; // (the engine reports its start later)
                }
            });
    connect(page_, &UnattendedPage::refused, this,
            [this](UnattendedPage::Refusal what, const QUrl& url, const QString& detail) {
                onRefused(int(what), url, detail);
            });
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        // The page's process ended (crashed or killed): nothing it held can be read now,
        // and a waiting load ends with an error.
        rendererGone_ = true;
        for (Wait* wait : waits_) {
            wait->engineStopped = true;
            wait->loop.quit();
        }
    });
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

bool PageCapture::isLoading() const {
    return !waits_.empty();
}

void PageCapture::cancel() {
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
    for (QEventLoop* loop : scriptWaits_)
        loop->quit();
    cancel();
}

void PageCapture::onRefused(int what, const QUrl& url, const QString& detail) {
    if (UnattendedPage::Refusal(what) == UnattendedPage::Refusal::ClientCertificate) {
        // Only an explanation, should the load fail: the server may well serve the page
        // without one. (The engine names the server only.)
        for (const QUrl& navigation : std::as_const(navigationUrls_))
            if (navigation.host() == url.host())
                clientCertificateAsked_ = true;
        return;
    }
    // Only what the page's own address (or where it led) asks matters: a picture or a
    // script of the page that asks for a login is simply not loaded.
    if (!navigationUrls_.contains(url) &&
        !navigationUrls_.contains(url.adjusted(QUrl::RemoveFragment)))
        return;
    switch (UnattendedPage::Refusal(what)) {
    case UnattendedPage::Refusal::Login:
        refusal_ = loginMessage(url, 401);
        break;
    case UnattendedPage::Refusal::ProxyLogin:
        refusal_ = QStringLiteral("The proxy %1 answered %2 with HTTP status 407 (it asks for a "
                                  "login).")
                       .arg(displayText(detail), shown(url));
        break;
    case UnattendedPage::Refusal::ClientCertificate:
        break;
    case UnattendedPage::Refusal::Certificate:
        refusal_ = QStringLiteral("The page %1 could not be loaded: its server's certificate is "
                                  "not trusted (%2).")
                       .arg(shown(url), displayText(detail));
        break;
    }
    qCDebug(lcCapture) << "refused" << what << url << detail;
}

void PageCapture::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    qCDebug(lcCapture) << "loading" << info.status() << info.url() << info.errorCode()
                       << info.errorDomain() << info.errorString() << "engine loading"
                       << page_->isLoading();
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        started_ = true;
        ++loadStarts_;
        break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        outcome_ = Outcome{info.status(), info.url(), info.errorString(), info.errorCode(),
                           int(info.errorDomain())};
        page_->history()->clear(); // keeps only the current entry
        break;
    }
    onEngineEvent();
}

bool PageCapture::engineComplete() const {
    // The engine reports the start of a navigation later than load() returns, and after a
    // stopped navigation it may report only the end of the next one: an end counts once
    // the latest navigation started, or when it is at that navigation's address (or at an
    // address it was redirected to).
    return outcome_.has_value() && !page_->isLoading() &&
           (started_ || navigationUrls_.contains(outcome_->url));
}

void PageCapture::onEngineEvent() {
    if (!engineComplete())
        return;
    for (Wait* wait : waits_) {
        wait->done = true;
        wait->loop.quit();
    }
}

PageCapture::WaitEnd PageCapture::waitUntilComplete(bool userInput) {
    Wait wait;
    wait.timedOut = deadline_.hasExpired();
    QTimer bound;
    bound.setSingleShot(true);
    bound.setTimerType(Qt::PreciseTimer);
    connect(&bound, &QTimer::timeout, &wait.loop, [&wait] {
        wait.timedOut = true;
        wait.loop.quit();
    });
    bound.start(std::chrono::milliseconds(deadline_.remainingTime()));
    waits_.push_back(&wait);
    if (waits_.size() == 1)
        emit loadingChanged(true);
    if (!engineComplete() && !wait.timedOut)
        wait.loop.exec(userInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    std::erase(waits_, &wait);
    if (waits_.empty())
        emit loadingChanged(false);

    if (wait.cancelled)
        return WaitEnd::Cancelled;
    if (wait.engineStopped && !wait.done)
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
        throw error(QStringLiteral("The load of %1 was cancelled.").arg(shown(url)));
    case WaitEnd::EngineStopped:
        throw error(QStringLiteral("The browser engine stopped while loading %1.").arg(shown(url)));
    case WaitEnd::TimedOut:
        page_->triggerAction(QWebEnginePage::Stop);
        throw TimeoutError(loadTimeoutMessage(timeout_));
    }
}

LoadResult PageCapture::load(const QString& address) {
    const QUrl url = readAddress(address);
    if (stopped_)
        return {LoadResult::Kind::Cancelled, {}};

    // One bound for the whole gather, from here.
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
    outcome_.reset();
    refusal_.reset();
    clientCertificateAsked_ = false;
    requested_ = url;
    navigationUrls_ = {url};
    // To another anchor of the document held (the same address up to a different
    // fragment), the engine moves within that document and reports no load at all: it is
    // complete at once. (To the very same address it loads the document anew.)
    const bool withinDocument =
        url.hasFragment() && !page_->isLoading() && page_->url() != url &&
        page_->url().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment);
    page_->load(url);
    qCDebug(lcCapture) << "load" << url << "engine loading" << page_->isLoading()
                       << "within the document" << withinDocument;
    if (withinDocument) {
        started_ = true;
        outcome_ = Outcome{QWebEngineLoadingInfo::LoadSucceededStatus, url, {}, 0, 0};
    }

    WaitEnd end = waitUntilComplete(true);
    // A navigation the page held started just before this one can make the engine drop
    // this one without a reason (a failure with no error): it is started again.
    for (int again = 0; again < 3 && end == WaitEnd::Complete && displaced(); ++again) {
        qCDebug(lcCapture) << "displaced; loading again" << url;
        started_ = false;
        outcome_.reset();
        page_->load(url);
        end = waitUntilComplete(true);
    }
    if (end == WaitEnd::Cancelled)
        return {LoadResult::Kind::Cancelled, {}};
    throwUnlessComplete(end, url);
    return takeDocument();
}

void PageCapture::stopAndWaitUntilIdle() {
    QEventLoop loop;
    const QMetaObject::Connection idle =
        connect(page_, &QWebEnginePage::loadingChanged, &loop, [this, &loop] {
            if (!page_->isLoading())
                loop.quit();
        });
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(std::chrono::milliseconds(deadline_.remainingTime()));
    page_->triggerAction(QWebEnginePage::Stop);
    if (page_->isLoading())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    disconnect(idle);
}

bool PageCapture::displaced() const {
    return outcome_ && outcome_->status == QWebEngineLoadingInfo::LoadFailedStatus &&
           outcome_->errorCode == 0 &&
           outcome_->errorDomain == int(QWebEngineLoadingInfo::NoErrorDomain);
}

LoadResult PageCapture::takeDocument() {
    // The engine is complete: take whatever its last navigation produced. When the page
    // starts a navigation of its own meanwhile, wait for that one, and so on.
    bool followingPage = false;
    for (;;) {
        const Outcome outcome = *outcome_;
        const QUrl at = outcome.url.isEmpty() ? requested_ : outcome.url;
        const QString where = shown(at);
        if (refusal_)
            throw error(*refusal_);
        const bool stopped =
            outcome.status == QWebEngineLoadingInfo::LoadStoppedStatus ||
            (outcome.status == QWebEngineLoadingInfo::LoadFailedStatus &&
             outcome.errorCode == kErrAborted &&
             outcome.errorDomain == int(QWebEngineLoadingInfo::InternalErrorDomain));
        // A stopped load (a download, an answer without content) has no document of its
        // own: the engine holds the one it held before. But a page that stops its own
        // load (window.stop(), window.close() on the page a script may close) keeps the
        // document it made; so does a stopped navigation of the page's own.
        if (stopped && !followingPage && !holdsNewDocument())
            return {LoadResult::Kind::NoDocument, {}};
        if (!stopped && outcome.status == QWebEngineLoadingInfo::LoadFailedStatus) {
            if (outcome.errorDomain == int(QWebEngineLoadingInfo::HttpStatusCodeDomain)) {
                if (outcome.errorCode == 401 || outcome.errorCode == 407)
                    throw error(loginMessage(at, outcome.errorCode));
                // (The engine's error text there is the template of its own error page.)
                throw error(QStringLiteral("The server answered %1 with HTTP status %2.")
                                .arg(where, QString::number(outcome.errorCode)));
            }
            if (outcome.errorCode == kErrUnexpectedProxyAuth)
                throw error(loginMessage(at, 407));
            if (outcome.errorCode == kErrInternetDisconnected)
                throw error(QStringLiteral("The page %1 could not be loaded: this computer is not "
                                           "connected to any network (%2).")
                                .arg(where, displayText(outcome.errorString)));
            if (clientCertificateAsked_)
                throw error(QStringLiteral("The page %1 could not be loaded: its server asks "
                                           "for a client certificate, and none is sent (%2).")
                                .arg(where, displayText(outcome.errorString)));
            throw error(QStringLiteral("The page %1 could not be loaded: %2")
                            .arg(where, displayText(outcome.errorString.isEmpty()
                                                        ? QStringLiteral("error %1")
                                                              .arg(outcome.errorCode)
                                                        : outcome.errorString)));
        }

        const quint64 startsBefore = loadStarts_;
        const QVariant probed = runScript(probeScript_.arg(nextStamp_));
        const QVariantMap facts = probed.toMap();
        if (loadStarts_ != startsBefore || page_->isLoading() ||
            (!facts.isEmpty() && facts.value(QStringLiteral("readyState")).toString() != u"complete")) {
            // The page navigated itself (or is about to): take the next document.
            qCDebug(lcCapture) << "the page navigates itself; waiting again";
            followingPage = true;
            const WaitEnd end = waitUntilComplete(true);
            if (end == WaitEnd::Cancelled)
                return {LoadResult::Kind::Cancelled, {}};
            throwUnlessComplete(end, at);
            continue;
        }
        if (facts.isEmpty())
            throw error(QStringLiteral("The page %1 could not be read.").arg(where));
        const quint64 stamp = facts.value(QStringLiteral("document")).toULongLong();
        // A navigation within the document (to an anchor of it) keeps the document and its
        // stamp; a new document takes the next stamp.
        if (stamp == nextStamp_)
            ++nextStamp_;
        const QString type = facts.value(QStringLiteral("contentType")).toString();
        if (type != u"text/html" && type != u"application/xhtml+xml")
            throw error(QStringLiteral("The page %1 is not an HTML document: its type is %2.")
                            .arg(where, displayText(type)));
        const QVariant parserError = facts.value(QStringLiteral("parserError"));
        if (parserError.isValid() && !parserError.isNull())
            throw error(QStringLiteral("The page %1 is malformed XHTML: %2")
                            .arg(where, displayText(parserError.toString())));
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

QVariant PageCapture::runScript(const QString& script) {
    // Waits for the result without dispatching user input: no nested gather can start now.
    // The wait ends with the gather's bound.
    if (rendererGone_)
        throw error(QStringLiteral("The browser engine stopped; the page cannot be read."));
    QEventLoop loop;
    std::optional<QVariant> result;
    bool ended = false;
    QPointer<QEventLoop> guard(&loop);
    page_->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                         [&result, guard](const QVariant& value) {
                             if (!guard)
                                 return;
                             result = value;
                             guard->quit();
                         });
    bool timedOut = deadline_.hasExpired();
    QTimer bound;
    bound.setSingleShot(true);
    bound.setTimerType(Qt::PreciseTimer);
    connect(&bound, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    connect(page_, &QWebEnginePage::renderProcessTerminated, &loop, [&] {
        ended = true;
        loop.quit();
    });
    bound.start(std::chrono::milliseconds(deadline_.remainingTime()));
    scriptWaits_.push_back(&loop);
    if (!result && !timedOut && !stopped_)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    std::erase(scriptWaits_, &loop);
    if (!result) {
        if (ended)
            throw error(QStringLiteral("The browser engine stopped while reading the page."));
        if (timedOut)
            throw TimeoutError(readTimeoutMessage(timeout_));
        throw error(QStringLiteral("The page was not read: the program is ending."));
    }
    return *result;
}

QVariantMap PageCapture::runSerializeScript(const BodyElement& body) {
    BodyElement current = body;
    for (;;) {
        const quint64 startsBefore = loadStarts_;
        const bool scripting =
            page_->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
        // One arg() call: the script's own text is never read for placeholders a second time.
        QVariantMap reply =
            runScript(serializeScript_.arg(QString::number(current.document),
                                           scripting ? QStringLiteral("true") : QStringLiteral("false"),
                                           QStringLiteral("true")))
                .toMap();
        // A document the page put in place by itself since the latest load() took its
        // document, or one on its way out (the page started a navigation meanwhile):
        // serialize the one the engine holds once complete again.
        const bool replaced = reply.value(QStringLiteral("error")).toString() == u"changed" ||
                              loadStarts_ != startsBefore || page_->isLoading();
        if (!replaced || current.load != loads_)
            return reply;
        qCDebug(lcCapture) << "the page replaced its document; waiting again";
        throwUnlessComplete(waitUntilComplete(false), requested_);
        const LoadResult again = takeDocument();
        if (again.kind != LoadResult::Kind::Body)
            throw error(QStringLiteral("The page changed before it could be read."));
        current = again.body;
    }
}

QByteArray PageCapture::serialize(const BodyElement& body) {
    const QVariantMap reply = runSerializeScript(body);
    if (reply.isEmpty())
        throw error(QStringLiteral("The page could not be serialized."));
    const QString failure = reply.value(QStringLiteral("error")).toString();
    if (failure == u"nobody")
        throw error(QStringLiteral("The page has no body element."));
    if (failure == u"changed")
        throw error(QStringLiteral("The page changed before it could be read."));
    if (failure == u"malformed") {
        const QString reason = reply.value(QStringLiteral("reason")).toString();
        throw error(reason.isEmpty()
                        ? QStringLiteral("The page is not well-formed XHTML.")
                        : QStringLiteral("The page is not well-formed XHTML: %1").arg(reason));
    }
    const QVariant markup = reply.value(QStringLiteral("markup"));
    if (markup.typeId() != QMetaType::QString)
        throw error(QStringLiteral("The page could not be serialized."));
    try {
        return writeClassicMarkup(markup.toString());
    } catch (const ClassicMarkupError& e) {
        throw error(QStringLiteral("The page could not be serialized: %1")
                        .arg(QString::fromUtf8(e.what())));
    }
}

} // namespace capture
