// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Page capture: loads a page in the embedded engine and yields the classic markup of its
// whole document. Two halves, which the gather command calls on either side of its
// failure guard:
//
//   capture::PageCapture capture(webBrowser1);          // a QWebEngineView
//   capture::LoadResult loaded = capture.load(address);  // throws capture::CaptureError
//   if (loaded.kind != capture::LoadResult::Kind::Body) return;   // no document / cancelled
//   QByteArray markup = capture.serialize(loaded.body);  // throws capture::CaptureError
#pragma once

#include "capture/CaptureError.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <QPointer>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class QWebEngineLoadingInfo;
class QWebEngineNavigationRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace capture {

class RequestFilter;
class UnattendedPage;

// Which loaded document a body element belongs to (DOM nodes stay inside the engine), and
// the load() that took it.
struct BodyElement {
    quint64 document = 0;
    quint64 load = 0;
};

struct LoadResult {
    enum class Kind { Body, NoDocument, Cancelled };
    Kind kind = Kind::NoDocument;
    BodyElement body;
};

// The message of a load that outlasted its bound: "The page did not finish loading within
// 60 seconds." for the default bound (whole seconds as seconds, others in milliseconds).
QString loadTimeoutMessage(std::chrono::milliseconds bound);
// The message of a gather whose bound ran out while the page was being read.
QString readTimeoutMessage(std::chrono::milliseconds bound);

// The view's page is ours: an UnattendedPage (no dialog ever shows or waits, logins and
// untrusted certificates are refused) in an off-the-record profile of its own (no cookies,
// cache or history on disk), downloads refused, no error pages, no images, media or
// icons loaded (scripts, and what they fetch, run as usual). Each navigation replaces the
// page's history (it is cleared once the navigation ends), so loads leave no history
// entries. The page is never laid out or painted for show (see NoRendering.h); the view
// never needs to be shown. Destroy the PageCapture only while no load() waits.
//
// One bound (setTimeout) covers a whole gather: load() starts it, and the waits of load()
// and serialize() together end when it runs out.
class PageCapture : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{60'000};
    // The most characters of markup serialize() takes from the engine. Its hand-over costs
    // a few times that in memory; the engine's strings end not far beyond (2^29 - 24).
    static constexpr qint64 kDefaultMarkupLimit = 256'000'000;

    // Gives the view an off-the-record page of its own.
    explicit PageCapture(QWebEngineView* view, QObject* parent = nullptr);
    ~PageCapture() override;

    // Whether a load() starts the gather's bound afresh, or loads a further page of the same
    // gather (another comment page of the post) within what is left of it.
    enum class Bound { Starts, Continues };

    // Load half: navigate without a history entry, wait (dispatching events) until the
    // engine is complete, and give back the body element of the document it produced.
    // The address is read by readAddress() (Address.h). A page that navigates itself once
    // it is complete (a refresh, a script) is followed: the document taken is the one the
    // engine holds once it is complete again, within the same bound.
    // Throws CaptureError: empty, invalid or refused address, load failure (with the
    // engine's reason and the address), HTTP error status, a login or certificate refused,
    // a document that is not HTML or malformed XHTML; TimeoutError (a CaptureError) when
    // the bound runs out.
    // Waits on a fiber (wait/Wait.h), one load() at a time on a capture: one
    // gather::GatherJob at a time runs on it.
    LoadResult load(const QString& address, Bound bound = Bound::Starts);
    // Serialize half: the root element's classic markup as UTF-8.
    // When the page replaced its document by itself since load() took it, the document
    // the engine holds once complete again is serialized, within what is left of the bound.
    // Throws CaptureError: no body element, a later load() took another document, script
    // or engine failure; TimeoutError (a CaptureError) when the bound runs out;
    // CancelledError (a CaptureError) when cancel() ends it; TooLargeError (a CaptureError) for
    // markup longer than the limit (setMarkupLimit); EngineStoppedError (a CaptureError) when the
    // page's process ends meanwhile.
    QByteArray serialize(const BodyElement& body);
    // A script of ours run in the isolated world on the document the engine holds, after
    // load(): its result, within what is left of the gather's bound. Throws CaptureError:
    // the engine gave no answer; EngineStoppedError when the page's process ended;
    // TimeoutError when the bound runs out; CancelledError when cancel() ends it.
    QVariant runScript(const QString& script);

    // Ends the page held, once what is wanted of it is read: no script of it runs any more,
    // no request leaves, and its page process is given up (its memory with it); the address
    // it was at stays. The next load() works as usual. Call while no load() waits.
    void discardPage();
    // Stops the load; every waiting load() returns Kind::Cancelled at once, and every
    // script of ours waited for (serialize(), runScript()) throws CancelledError at once.
    // So do those of the same gather yet to begin, its further pages (Bound::Continues)
    // included; the next gather (Bound::Starts) works as usual.
    void cancel();
    // For a program that ends: cancel(), a serialize() under way throws CaptureError (the
    // program ends), and every later load() returns Kind::Cancelled at once.
    void stop();
    // The bound on the wait of load() (kDefaultTimeout unless set).
    void setTimeout(std::chrono::milliseconds timeout);
    // The limit of serialize() (kDefaultMarkupLimit unless set).
    void setMarkupLimit(qint64 characters);
    // Whether a gather leaves the page it read running until the next load() replaces it
    // (a run of many posts, whose next load follows at once: a new page process for each
    // post would cost more than the page runs meanwhile). Off unless set: a gather ends
    // the page it read (discardPage()).
    void setKeepsPageBetweenGathers(bool keep) { keepsPageBetweenGathers_ = keep; }
    bool keepsPageBetweenGathers() const { return keepsPageBetweenGathers_; }
    // True while a load() waits.
    bool isLoading() const;
    // True while a script of ours on the page is waited for.
    bool isReading() const;

    // The page loaded into the view (its settings decide, for instance, whether the page's
    // own JavaScript runs).
    QWebEnginePage* page() const;

signals:
    void loadingChanged(bool loading);

private:
    struct Wait;
    struct ScriptWait;
    enum class WaitEnd { Complete, Cancelled, TimedOut, EngineStopped };
    // How the engine reported the end of the latest navigation.
    struct NavigationEnd {
        int status = 0; // QWebEngineLoadingInfo::LoadStatus
        QUrl url;
        QString errorString;
        int errorCode = 0;
        int errorDomain = 0;
    };

    // The navigation watch (PageNavigation.cpp).
    void onNavigationRequested(QWebEngineNavigationRequest& request);
    void onLocalResourceRefused();
    void onRendererGone();
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onEngineEvent();
    void onRefused(int what, const QUrl& url, const QString& detail);
    bool engineComplete() const;
    bool displaced() const;
    void stopAndWaitUntilIdle();
    WaitEnd waitUntilComplete();
    void throwUnlessComplete(WaitEnd end, const QUrl& url);
    LoadResult takeDocument();
    bool holdsNewDocument();
    QVariantMap runSerializeScript(const BodyElement& body);

    QPointer<QWebEngineView> view_;
    QWebEngineProfile* profile_ = nullptr;
    RequestFilter* filter_ = nullptr;
    UnattendedPage* page_ = nullptr;
    QString probeScript_;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
    qint64 markupLimit_ = kDefaultMarkupLimit;
    QDeadlineTimer deadline_{QDeadlineTimer::Forever}; // of the latest load()
    std::vector<Wait*> waits_;
    std::vector<ScriptWait*> scriptWaits_;
    bool keepsPageBetweenGathers_ = false;
    bool stopped_ = false;
    quint64 loads_ = 0;                 // load() calls so far
    QList<QUrl> earlierNavigationUrls_; // the previous load's: a stop of one comes late
    quint64 cancelledLoad_ = 0;   // the load() that cancel() ended: its later waits end at once
    quint64 gathers_ = 0;         // load() calls with Bound::Starts so far
    quint64 cancelledGather_ = 0; // the gather that cancel() ended: its further pages too
    quint64 loadStarts_ = 0;      // navigations requested or started so far
    std::optional<std::string> refusal_;
    std::optional<QUrl> refusedRedirect_; // a redirect of the latest navigation, refused // why the
                                          // latest navigation cannot give a document
    bool clientCertificateAsked_ = false;
    bool started_ = false;
    bool discarded_ = false;     // discardPage() since the latest load()
    bool visibleBefore_ = false; // the page's visibility when it was discarded
    bool reviving_ = false;     // a load() is making a discarded page active again, not started yet
    bool rendererGone_ = false; // the page's process ended since the last load()
    std::optional<NavigationEnd> navigationEnd_;
    QUrl requested_;
    QList<QUrl> navigationUrls_; // the latest navigation's address and redirects
    quint64 nextStamp_ = 1;
};

} // namespace capture
