// Page capture: loads a page in the embedded engine and yields the classic markup of its
// whole document. Two halves, which the gather command calls on either side of its
// failure guard:
//
//   capture::PageCapture capture(webBrowser1);          // a QWebEngineView
//   capture::LoadResult loaded = capture.load(address);  // throws capture::CaptureError
//   if (loaded.kind != capture::LoadResult::Kind::Body) return;   // no document / cancelled
//   QByteArray markup = capture.serialize(loaded.body);  // throws capture::CaptureError
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <QPointer>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <vector>

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

namespace capture {

// A failure of page capture, with a message meant for the user.
class CaptureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Which loaded document a body element belongs to (DOM nodes stay inside the engine).
struct BodyElement {
    quint64 document = 0;
};

struct LoadResult {
    enum class Kind { Body, NoDocument, Cancelled };
    Kind kind = Kind::NoDocument;
    BodyElement body;
};

// Call first thing in main(), before the QApplication exists: as root, and only as root,
// it switches Chromium's sandbox off and says so on stderr.
void prepareEngine();

// The message of a load that outlasted its bound: "The page did not finish loading within
// 60 seconds." for the default bound (whole seconds as seconds, others in milliseconds).
QString loadTimeoutMessage(std::chrono::milliseconds bound);

// The view's page is ours: an off-the-record profile of its own (no cookies, cache or
// history on disk), downloads refused, no error pages. Each navigation replaces the page's
// history (it is cleared once the navigation ends), so loads leave no history entries.
// The view never needs to be shown. Destroy the PageCapture only while no load() waits.
class PageCapture : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{60'000};

    // Gives the view an off-the-record page of its own.
    explicit PageCapture(QWebEngineView* view, QObject* parent = nullptr);
    ~PageCapture() override;

    // Load half: navigate without a history entry, wait (dispatching events) until the
    // engine is complete, and give back the body element of the document it produced.
    // The address is read as a browser's address bar reads it (QUrl::fromUserInput).
    // Throws CaptureError: empty or invalid address, load failure (with the engine's
    // reason and the address), HTTP error status, a document that is not HTML, the bound.
    // A load started while another waits (a nested call) makes both end once the engine
    // is complete; both take the document the engine holds then.
    LoadResult load(const QString& address);
    // Serialize half: the root element's classic markup as UTF-8. Dispatches no user input.
    // Throws CaptureError: no body element, the document changed, script or engine failure.
    QByteArray serialize(const BodyElement& body);

    // Stops the load; every waiting load() returns Kind::Cancelled at once. Later loads
    // work as usual.
    void cancel();
    // The bound on the wait of load() (kDefaultTimeout unless set).
    void setTimeout(std::chrono::milliseconds timeout);
    // True while a load() waits.
    bool isLoading() const;

    // The page loaded into the view (its settings decide, for instance, whether the page's
    // own JavaScript runs).
    QWebEnginePage* page() const;

signals:
    void loadingChanged(bool loading);

private:
    struct Wait;
    struct Outcome {
        int status = 0; // QWebEngineLoadingInfo::LoadStatus
        QUrl url;
        QString errorString;
        int errorCode = 0;
        int errorDomain = 0;
    };

    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onEngineEvent();
    bool engineComplete() const;
    LoadResult takeDocument();
    QVariant runScript(const QString& script);

    QPointer<QWebEngineView> view_;
    QWebEngineProfile* profile_ = nullptr;
    QWebEnginePage* page_ = nullptr;
    QString probeScript_;
    QString serializeScript_;
    std::chrono::milliseconds timeout_ = kDefaultTimeout;
    std::vector<Wait*> waits_;
    bool started_ = false;
    bool rendererGone_ = false; // the page's process ended since the last load()
    std::optional<Outcome> outcome_;
    QUrl requested_;
    QList<QUrl> navigationUrls_; // the latest navigation's address and redirects
    quint64 nextStamp_ = 1;
};

} // namespace capture
