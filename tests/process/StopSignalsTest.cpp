// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT and SIGTERM end a program whose engine never gives control back: within about a
// second it ends by the signal (a shell sees 130 or 143), its helper processes are gone
// and its private engine folder is removed.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>

#include <signal.h>

namespace {

// True while pid runs (a process that has ended but is not yet reaped counts as ended).
bool running(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close >= 0 && line.mid(close + 2, 1) != "Z";
}

} // namespace

class StopSignalsTest : public QObject {
    Q_OBJECT

private slots:
    void endsByTheSignal_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void endsByTheSignal() {
        QFETCH(int, signal);
        QProcess probe;
        probe.start(QStringLiteral(LINTWICK_STOP_SIGNALS_PROBE), {});
        QVERIFY(probe.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(probe.canReadLine(), 10'000);
        const QList<QByteArray> said = probe.readLine().trimmed().split(' ');
        QCOMPARE(said.size(), 2);
        const qint64 helper = said[0].toLongLong();
        const QString engineHome = QString::fromLocal8Bit(said[1]);
        QVERIFY(running(helper));
        QVERIFY(QFileInfo(engineHome).isDir());

        ::kill(pid_t(probe.processId()), signal);
        QVERIFY(probe.waitForFinished(10'000));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QCOMPARE(probe.exitCode(), signal);
        QTRY_VERIFY_WITH_TIMEOUT(!running(helper), 5'000);
        QVERIFY(!QFileInfo::exists(engineHome));
    }
};

QTEST_GUILESS_MAIN(StopSignalsTest)
#include "StopSignalsTest.moc"
