// PROPOSED INTERFACE (the capture work may refine it; keep app/ and cli/ informed).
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
#include <QObject>
#include <QString>

#include <chrono>
#include <stdexcept>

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

class PageCapture : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{60'000};

    // Gives the view an off-the-record page of its own.
    explicit PageCapture(QWebEngineView* view, QObject* parent = nullptr);
    ~PageCapture() override;

    // Load half: navigate without a history entry, wait (dispatching events) until the
    // engine is complete, and give back the body element of the document it produced.
    LoadResult load(const QString& address);
    // Serialize half: the root element's classic markup as UTF-8. Dispatches no user input.
    QByteArray serialize(const BodyElement& body);

    // Stops the load; every waiting load() returns Kind::Cancelled at once.
    void cancel();
    void setTimeout(std::chrono::milliseconds timeout);
    bool isLoading() const;

signals:
    void loadingChanged(bool loading);
};

} // namespace capture
