// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The processes of a lintwick-gather run found through /proc: the program and the engine
// processes it started, which all inherit a marker put in its environment.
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

// The parent's pid, or 0 when the process is gone.
inline qint64 parentOf(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const QByteArrayList fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

} // namespace programprocesses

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
