#include "capture/PageCapture.h"

#include "capture/ClassicMarkup.h"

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

QString loadScript(const QString& name) {
    QFile file(QStringLiteral(":/capture/") + name);
    if (!file.open(QIODevice::ReadOnly))
        throw CaptureError("The page capture script " + name.toStdString() + " is missing.");
    return QString::fromUtf8(file.readAll());
}

CaptureError error(const QString& message) {
    return CaptureError(message.toStdString());
}

// Chromium's net::ERR_ABORTED: the navigation was stopped, or turned into a download.
constexpr int kErrAborted = -3;

} // namespace

QString loadTimeoutMessage(std::chrono::milliseconds bound) {
    const auto ms = bound.count();
    QString span;
    if (ms % 1000 != 0)
        span = QStringLiteral("%1 milliseconds").arg(ms);
    else if (ms == 1000)
        span = QStringLiteral("1 second");
    else
        span = QStringLiteral("%1 seconds").arg(ms / 1000);
    return QStringLiteral("The page did not finish loading within %1.").arg(span);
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
    probeScript_ = loadScript(QStringLiteral("probe.js"));
    serializeScript_ = loadScript(QStringLiteral("serialize.js"));

    // A profile without a storage name is off the record: cookies, cache and history stay
    // in memory and end with it.
    profile_ = new QWebEngineProfile(this);
    profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    connect(profile_, &QWebEngineProfile::downloadRequested, this,
            [this](QWebEngineDownloadRequest* download) {
                qCDebug(lcCapture) << "download refused" << download->url() << "engine loading"
                                   << page_->isLoading();
                download->cancel();
            });

    page_ = new QWebEnginePage(profile_, this);
    // A failed load yields our error, not an error page the engine made up as a document.
    page_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(page_, &QWebEnginePage::loadingChanged, this, &PageCapture::onLoadingChanged);
    connect(page_, &QWebEnginePage::navigationRequested, this,
            [this](QWebEngineNavigationRequest& request) {
                if (request.isMainFrame() &&
                    request.navigationType() == QWebEngineNavigationRequest::RedirectNavigation)
                    navigationUrls_.append(request.url());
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

void PageCapture::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    qCDebug(lcCapture) << "loading" << info.status() << info.url() << info.errorCode()
                       << info.errorDomain() << info.errorString() << "engine loading"
                       << page_->isLoading();
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        started_ = true;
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

LoadResult PageCapture::load(const QString& address) {
    const QString typed = address.trimmed();
    if (typed.isEmpty())
        throw error(QStringLiteral("No address was given."));
    const QUrl url = QUrl::fromUserInput(typed);
    if (!url.isValid() || url.isEmpty())
        throw error(QStringLiteral("\"%1\" is not a valid address.").arg(typed));

    // A new navigation (in a new page process, if the last one ended): what an earlier
    // one left counts no more.
    rendererGone_ = false;
    started_ = false;
    outcome_.reset();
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

    Wait wait;
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &wait.loop, [&wait] {
        wait.timedOut = true;
        wait.loop.quit();
    });
    bound.start(timeout_);
    waits_.push_back(&wait);
    if (waits_.size() == 1)
        emit loadingChanged(true);
    if (!engineComplete())
        wait.loop.exec();
    std::erase(waits_, &wait);
    if (waits_.empty())
        emit loadingChanged(false);

    if (wait.cancelled)
        return {LoadResult::Kind::Cancelled, {}};
    if (wait.engineStopped && !wait.done)
        throw error(QStringLiteral("The browser engine stopped while loading %1.")
                        .arg(url.toDisplayString()));
    if (!wait.done && wait.timedOut) {
        page_->triggerAction(QWebEnginePage::Stop);
        throw error(loadTimeoutMessage(timeout_));
    }
    return takeDocument();
}

LoadResult PageCapture::takeDocument() {
    // The engine is complete: take whatever its last navigation produced.
    const Outcome outcome = *outcome_;
    const QString where =
        outcome.url.isEmpty() ? requested_.toDisplayString() : outcome.url.toDisplayString();
    if (outcome.status == QWebEngineLoadingInfo::LoadStoppedStatus)
        return {LoadResult::Kind::NoDocument, {}};
    if (outcome.status == QWebEngineLoadingInfo::LoadFailedStatus) {
        if (outcome.errorCode == kErrAborted &&
            outcome.errorDomain == int(QWebEngineLoadingInfo::InternalErrorDomain))
            return {LoadResult::Kind::NoDocument, {}};
        if (outcome.errorDomain == int(QWebEngineLoadingInfo::HttpStatusCodeDomain))
            // (The engine's error text there is the template of its own error page.)
            throw error(QStringLiteral("The server answered %1 with HTTP status %2.")
                            .arg(where)
                            .arg(outcome.errorCode));
        throw error(QStringLiteral("The page %1 could not be loaded: %2")
                        .arg(where, outcome.errorString.isEmpty()
                                        ? QStringLiteral("error %1").arg(outcome.errorCode)
                                        : outcome.errorString));
    }

    const QVariant probed = runScript(probeScript_.arg(nextStamp_));
    const QVariantMap facts = probed.toMap();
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
                        .arg(where, type));
    return {LoadResult::Kind::Body, {stamp}};
}

QVariant PageCapture::runScript(const QString& script) {
    // Waits for the result without dispatching user input: no nested gather can start now.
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
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    connect(page_, &QWebEnginePage::renderProcessTerminated, &loop, [&] {
        ended = true;
        loop.quit();
    });
    bound.start(timeout_);
    if (!result)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!result)
        throw error(ended ? QStringLiteral("The browser engine stopped while reading the page.")
                          : QStringLiteral("The browser engine did not answer in time."));
    return *result;
}

QByteArray PageCapture::serialize(const BodyElement& body) {
    const bool scripting = page_->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
    // One arg() call: the script's own text is never read for placeholders a second time.
    const QVariantMap reply =
        runScript(serializeScript_.arg(QString::number(body.document),
                                       scripting ? QStringLiteral("true") : QStringLiteral("false"),
                                       QStringLiteral("true")))
            .toMap();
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
