#include "capture/WordPressEntries.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <optional>

static void initEntriesResources() {
    Q_INIT_RESOURCE(entries);
}

namespace capture {

namespace {

QString entriesScript() {
    initEntriesResources();
    QFile file(QStringLiteral(":/capture/entries.js"));
    if (!file.open(QIODevice::ReadOnly))
        throw EntriesError("The page capture script entries.js is missing.");
    return QString::fromUtf8(file.readAll());
}

} // namespace

QStringList readWordPressEntries(QWebEnginePage* page, bool withPingbacks,
                                 std::chrono::milliseconds bound) {
    if (page == nullptr)
        throw EntriesError("There is no page to read the entries from.");
    static const QString script = entriesScript();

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
