// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Engine helpers for tests that drive Qt WebEngine, in the style of Qt WebEngine's own test
// utilities: synchronous loads and synchronous runJavaScript results.
//
//   QWebEnginePage page;
//   QVERIFY(testsupport::loadSync(&page, server.url("/post/")));   // true: loaded fine
//   QVariant title = testsupport::runJavaScriptSync(&page, "document.title");
//   QVariant inIsolation = testsupport::runJavaScriptSync(
//       &page, "typeof window.pageGlobal", QWebEngineScript::ApplicationWorld);
//
//   testsupport::CallbackSpy<QVariant> spy;           // any callback-taking engine call
//   page.runJavaScript("1 + 1", spy.ref());
//   QCOMPARE(spy.waitForResult(), QVariant(2));
//   QVERIFY(spy.wasCalled());
//
// Every wait has a bound (kEngineWaitMs by default, 20 s). Off a fiber each spins an event
// loop of its own; waitForResult() also waits on a fiber (wait/Fiber.h), where it suspends
// the fiber. Each fails softly: loadSync returns false and waitForResult() returns a default
// value, with wasCalled() false, when the bound runs out.
#pragma once

#include "wait/Fiber.h"
#include "wait/Wait.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <functional>
#include <optional>

namespace testsupport {

inline constexpr int kEngineWaitMs = 20'000;

// Calls back once with a value; waitForResult() waits until it came (on a fiber, the fiber
// waits through wait::Wait; elsewhere an event loop of its own spins).
template <typename T> class CallbackSpy {
public:
    CallbackSpy() = default;
    CallbackSpy(const CallbackSpy&) = delete;
    CallbackSpy& operator=(const CallbackSpy&) = delete;

    T waitForResult(int timeoutMs = kEngineWaitMs) {
        if (!result_) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(timeoutMs);
            if (wait::Fiber::current() != nullptr) {
                QObject::connect(&timer, &QTimer::timeout, &fiberWait_, &wait::Wait::quit);
                fiberWait_.exec();
            } else {
                QObject::connect(&timer, &QTimer::timeout, &loop_, &QEventLoop::quit);
                loop_.exec();
            }
        }
        return result_.value_or(T{});
    }
    bool wasCalled() const { return result_.has_value(); }

    void operator()(const T& value) {
        result_ = value;
        fiberWait_.quit();
        loop_.quit();
    }
    // A callable to hand to the engine (the spy must outlive the call).
    std::function<void(const T&)> ref() {
        return [this](const T& value) { (*this)(value); };
    }

private:
    wait::Wait fiberWait_;
    QEventLoop loop_;
    std::optional<T> result_;
};

// Loads `url` into `page` and waits for loadFinished; returns its ok flag (false also when
// the bound ran out).
inline bool loadSync(QWebEnginePage* page, const QUrl& url, int timeoutMs = kEngineWaitMs) {
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    page->load(url);
    if (!finished.wait(timeoutMs))
        return false;
    return finished.takeFirst().value(0).toBool();
}

// Sets `html` as the page's content (base URL `baseUrl`) and waits for loadFinished.
inline bool setHtmlSync(QWebEnginePage* page, const QString& html,
                        const QUrl& baseUrl = QUrl(QStringLiteral("http://127.0.0.1/")),
                        int timeoutMs = kEngineWaitMs) {
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    page->setHtml(html, baseUrl);
    if (!finished.wait(timeoutMs))
        return false;
    return finished.takeFirst().value(0).toBool();
}

// Runs `script` in the given world and returns its result (an invalid QVariant when the
// script threw or the bound ran out).
inline QVariant runJavaScriptSync(QWebEnginePage* page, const QString& script,
                                  quint32 worldId = QWebEngineScript::MainWorld,
                                  int timeoutMs = kEngineWaitMs) {
    CallbackSpy<QVariant> spy;
    page->runJavaScript(script, worldId, spy.ref());
    return spy.waitForResult(timeoutMs);
}

} // namespace testsupport
