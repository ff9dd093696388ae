// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "process/FatalMessageGuard.h"

#include "process/EngineOutput.h"
#include "process/PrepareEngine.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <utility>

namespace process {
namespace {

struct HeldMessage {
    QtMsgType type;
    QString file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

struct GuardState {
    bool active = false;
    QByteArray linePrefix;
    FatalMessageGuard::Others others = FatalMessageGuard::Others::PassedOn;
    QtMessageHandler previousHandler = nullptr;
    QList<HeldMessage> held;
};

GuardState& state() {
    static GuardState instance;
    return instance;
}

// The reason for a fatal message, in one line. When the platform could not start, the
// first warning of the platform plugin names the cause ("could not connect to display");
// otherwise the fatal message does.
QString reasonFor(const QString& fatal) {
    for (const HeldMessage& held : state().held) {
        if (held.type == QtWarningMsg && held.category.startsWith("qt.qpa")) {
            const QString first = held.text.section(QLatin1Char('\n'), 0, 0).trimmed();
            if (!first.isEmpty())
                return first;
        }
    }
    return fatal;
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg)
        FatalMessageGuard::fail(state().linePrefix, reasonFor(text));
    // Messages to be dropped are held only where they may name the reason of a failure.
    if (state().others == FatalMessageGuard::Others::Dropped &&
        !QByteArrayView(context.category).startsWith("qt.qpa"))
        return;
    state().held.append({type, QString::fromUtf8(context.file), context.line,
                         QByteArray(context.function), QByteArray(context.category), text});
}

// Qt ends the program by exit() itself on some failures (a broken X11 connection) after a
// warning that names it: while a guard is active, that ending still gets its one line.
void reportExitWhileGuarded() {
    GuardState& s = state();
    if (!s.active)
        return;
    s.active = false;
    QString reason = QStringLiteral("the program ended unexpectedly");
    for (auto it = s.held.crbegin(); it != s.held.crend(); ++it) {
        if (it->type != QtWarningMsg && it->type != QtCriticalMsg)
            continue;
        const QString first = it->text.section(QLatin1Char('\n'), 0, 0).trimmed();
        if (!first.isEmpty()) {
            reason = first;
            break;
        }
    }
    const QByteArray line = s.linePrefix + reason.simplified().toUtf8() + "\n";
    process::SilencedEngineOutput::restore(); // the line must be seen
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
}

} // namespace

FatalMessageGuard::FatalMessageGuard(QByteArray linePrefix, Others others) {
    GuardState& s = state();
    // Registered after the state exists, so that it runs before the state is destroyed.
    static const bool exitReported = std::atexit(reportExitWhileGuarded) == 0;
    (void)exitReported;
    s.active = true;
    s.linePrefix = std::move(linePrefix);
    s.others = others;
    s.previousHandler = qInstallMessageHandler(handleMessage);
}

FatalMessageGuard::~FatalMessageGuard() {
    finish();
}

void FatalMessageGuard::finish() {
    GuardState& s = state();
    if (!s.active)
        return;
    s.active = false;
    qInstallMessageHandler(s.previousHandler);
    const QList<HeldMessage> held = std::exchange(s.held, {});
    if (s.others == Others::Dropped)
        return;
    for (const HeldMessage& m : held) {
        const QByteArray file = m.file.toUtf8();
        const QMessageLogContext context(file.isEmpty() ? nullptr : file.constData(), m.line,
                                         m.function.isEmpty() ? nullptr : m.function.constData(),
                                         m.category.isEmpty() ? nullptr : m.category.constData());
        qt_message_output(m.type, context, m.text);
    }
}

void FatalMessageGuard::fail(const QByteArray& linePrefix, const QString& reason) {
    const QByteArray line = linePrefix + reason.simplified().toUtf8() + "\n";
    process::SilencedEngineOutput::restore(); // the line must be seen
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stderr);
    std::fflush(stderr);
    removeEngineHome(); // (the exit handlers do not run)
    _exit(1);
}

} // namespace process
