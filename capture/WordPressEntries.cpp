// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture/WordPressEntries.h"

#include "capture/CaptureScript.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <optional>

namespace capture {

QStringList readWordPressEntries(QWebEnginePage* page, bool withPingbacks,
                                 std::chrono::milliseconds bound) {
    if (page == nullptr)
        throw EntriesError("There is no page to read the entries from.");
    static const QString script = [] {
        try {
            return captureScript(QStringLiteral("entries.js"));
        } catch (const std::exception& e) {
            throw EntriesError(e.what());
        }
    }();

    QEventLoop loop;
    std::optional<QVariant> result;
    bool ended = false;
    QPointer<QEventLoop> guard(&loop);
    page->runJavaScript(
        script.arg(withPingbacks ? QStringLiteral("true") : QStringLiteral("false")),
        QWebEngineScript::ApplicationWorld, [&result, guard](const QVariant& value) {
            if (!guard)
                return; // answered after the wait gave up
            result = value;
            guard->quit();
        });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(page, &QWebEnginePage::renderProcessTerminated, &loop, [&] {
        ended = true;
        loop.quit();
    });
    timer.start(bound);
    if (!result)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!result)
        throw EntriesError(ended ? "The browser engine stopped while reading the entries."
                                 : "The browser engine did not answer in time.");

    const QVariantMap reply = result->toMap();
    if (!reply.contains(QStringLiteral("entries")))
        throw EntriesError("The entries of the page could not be read.");
    return reply.value(QStringLiteral("entries")).toStringList();
}

} // namespace capture
