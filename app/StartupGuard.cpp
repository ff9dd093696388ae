#include "app/StartupGuard.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>
#include <utility>

namespace lintwick {
namespace {

struct HeldMessage {
    QtMsgType type;
    QString file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

QtMessageHandler previousHandler = nullptr;
QList<HeldMessage> heldMessages;
bool active = false;

// The reason for a fatal message, in one line. When the platform could not start, the
// first warning of the platform plugin names the cause ("could not connect to display");
// otherwise the fatal message does.
QString reasonFor(const QString& fatal) {
    for (const HeldMessage& held : heldMessages) {
        if (held.type == QtWarningMsg && held.category.startsWith("qt.qpa")) {
            const QString first = held.text.section(QLatin1Char('\n'), 0, 0).trimmed();
            if (!first.isEmpty())
                return first;
        }
    }
    return fatal.simplified(); // its lines joined into one
}

void handleStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        StartupGuard::fail(reasonFor(text));
    heldMessages.append({type, QString::fromUtf8(context.file), context.line,
                         QByteArray(context.function), QByteArray(context.category), text});
}

} // namespace

StartupGuard::StartupGuard() {
    active = true;
    previousHandler = qInstallMessageHandler(handleStartupMessage);
}

StartupGuard::~StartupGuard() {
    finish();
}

void StartupGuard::finish() {
    if (!active)
        return;
    active = false;
    qInstallMessageHandler(previousHandler);
    const QList<HeldMessage> held = std::exchange(heldMessages, {});
    for (const HeldMessage& m : held) {
        const QByteArray file = m.file.toUtf8();
        const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), m.line,
                                         m.function.isEmpty() ? nullptr : m.function.constData(),
                                         m.category.isEmpty() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

void StartupGuard::fail(const QString& reason) {
    const QByteArray line = "lintwick: cannot start: " + reason.toUtf8() + "\n";
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    _exit(1);
}

} // namespace lintwick
