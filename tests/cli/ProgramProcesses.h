// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The processes of a lintwick-gather run found through /proc: the program and the engine
// processes it started, which all inherit a marker put in its environment; and the state
// of one process.
//
//   const QByteArray marker = "LINTWICK_TEST_RUN=" + QUuid::createUuid().toByteArray();
//   ... start the program with that variable set ...
//   for (qint64 pid : pageProcessesMarked(marker)) ::kill(pid, SIGKILL);
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

namespace programprocesses {

inline QByteArrayList commandLine(qint64 pid) {
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split('\0') : QByteArrayList();
}

// The fields of /proc/PID/stat after the command's name (its state, its parent's pid ...),
// or none when there is no such process.
inline QByteArrayList statFields(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 ? QByteArrayList() : text.mid(close + 2).split(' ');
}

// The parent's pid, or 0 when the process is gone.
inline qint64 parentOf(qint64 pid) {
    const QByteArrayList fields = statFields(pid);
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

} // namespace programprocesses

// The state letter of a process ('T' stopped, 'Z' ended and not reaped), or 0 when there is
// no such process.
inline char processState(qint64 pid) {
    const QByteArrayList fields = programprocesses::statFields(pid);
    return fields.isEmpty() || fields.first().isEmpty() ? 0 : fields.first().at(0);
}

// The processes whose environment holds marker, by pid.
inline QList<qint64> processesMarked(const QByteArray& marker) {
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number || pid == QCoreApplication::applicationPid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(entry));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(marker))
            found.append(pid);
    }
    return found;
}

// The engine's page processes among them: the engine forks them from its zygote without a
// new program, so they keep the zygote's command line, and only their parent tells them.
inline QList<qint64> pageProcessesMarked(const QByteArray& marker) {
    QList<qint64> pages;
    for (const qint64 pid : processesMarked(marker))
        if (programprocesses::commandLine(programprocesses::parentOf(pid))
                .contains("--type=zygote"))
            pages.append(pid);
    return pages;
}
