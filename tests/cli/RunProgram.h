// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the real lintwick-gather as a user would, and gives back what it wrote and how it
// ended. The wait runs the test's event loop, so a server in the test keeps answering.
//
//   const ProgramRun run = runProgram({"--markup", "-"}, "<P>markup</P>");
//   QCOMPARE(run.exitCode, 0);
#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QStringList>
#include <QTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <vector>

#ifndef LINTWICK_GATHER_PROGRAM
#error "the build gives LINTWICK_GATHER_PROGRAM, the program's path"
#endif

struct ProgramRun {
    bool finished = false; // ended by itself, with an exit code, within the wait
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs `program` (a copy of lintwick-gather, or a shell that runs it). input, when not
// null, is written to the program's standard input, which is then closed; otherwise
// standard input is closed at once. The program gets the test's environment, with the
// changes in environment.
inline ProgramRun runProgramAt(const QString& program, const QStringList& arguments,
                               const QByteArray& input = {},
                               const QHash<QString, QString>& environment = {},
                               int waitMilliseconds = 90'000) {
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (auto variable = environment.cbegin(); variable != environment.cend(); ++variable)
        variables.insert(variable.key(), variable.value());
    process.setProcessEnvironment(variables);
    process.setProgram(program);
    process.setArguments(arguments);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start();
    ProgramRun run;
    if (!process.waitForStarted())
        return run;
    if (!input.isNull())
        process.write(input);
    process.closeWriteChannel();
    if (finished.isEmpty() && !finished.wait(waitMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The built lintwick-gather.
inline ProgramRun runProgram(const QStringList& arguments, const QByteArray& input = {},
                             const QHash<QString, QString>& environment = {},
                             int waitMilliseconds = 90'000) {
    return runProgramAt(QStringLiteral(LINTWICK_GATHER_PROGRAM), arguments, input, environment,
                        waitMilliseconds);
}

// Several runs of the built lintwick-gather side by side, at most atOnce at a time (each
// starts its own engine), each with its own arguments and its standard input closed: what
// each wrote and how it ended, in the order given. Each is a run of its own, as
// runProgram() makes it; they only wait together, up to waitMilliseconds in all.
inline QList<ProgramRun> runProgramsTogether(const QList<QStringList>& argumentLists, int atOnce,
                                             int waitMilliseconds = 90'000) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList& arguments : argumentLists) {
        auto& process = processes.emplace_back(std::make_unique<QProcess>());
        process->setProgram(QStringLiteral(LINTWICK_GATHER_PROGRAM));
        process->setArguments(arguments);
    }
    std::vector<bool> ended(processes.size());
    QEventLoop loop;
    std::size_t next = 0;
    int running = 0;
    // Starts the runs not yet started while fewer than atOnce run; quits once all ended.
    const auto startMore = [&] {
        while (running < atOnce && next < processes.size()) {
            QProcess& process = *processes[next++];
            process.start();
            if (process.waitForStarted()) {
                ++running;
                process.closeWriteChannel();
            }
        }
        if (running == 0)
            loop.quit();
    };
    for (std::size_t i = 0; i < processes.size(); ++i)
        QObject::connect(processes[i].get(), &QProcess::finished, &loop, [&, i] {
            ended[i] = true;
            --running;
            startMore();
        });
    QTimer::singleShot(waitMilliseconds, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, &loop, startMore);
    loop.exec();
    QList<ProgramRun> runs;
    for (std::size_t i = 0; i < processes.size(); ++i) {
        QProcess* process = processes[i].get();
        ProgramRun& run = runs.emplace_back();
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
            continue;
        }
        if (!ended[i])
            continue; // it could not start, or the wait ran out before its turn
        run.finished = process->exitStatus() == QProcess::NormalExit;
        run.exitCode = process->exitCode();
        run.out = process->readAllStandardOutput();
        run.err = process->readAllStandardError();
    }
    return runs;
}

// The lines that lintwick-gather itself wrote to standard error (the engine may say more,
// and, as root, that the sandbox is off).
inline QByteArrayList programLines(const QByteArray& err) {
    QByteArrayList lines;
    for (const QByteArray& line : err.split('\n'))
        if (line.startsWith("lintwick-gather: "))
            lines.append(line);
    return lines;
}

// The built lintwick-gather with standard error on a pseudo-terminal (standard output and
// input as runProgram() has them): what it wrote there, as the terminal gives it back.
// Nothing where the system gives no pseudo-terminal.
inline std::optional<ProgramRun> runProgramOnATerminal(const QStringList& arguments) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0)
            ::close(master);
        return std::nullopt;
    }
    const QString terminal = QString::fromLocal8Bit(ptsname(master));
    // Held open here too, so that what the program wrote stays readable after it ended.
    const int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0) {
        ::close(master);
        return std::nullopt;
    }
    QProcess process;
    process.setProgram(QStringLiteral(LINTWICK_GATHER_PROGRAM));
    process.setArguments(arguments);
    process.setStandardErrorFile(terminal);
    QSignalSpy finished(&process, &QProcess::finished);
    process.start();
    ProgramRun run;
    if (process.waitForStarted()) {
        process.closeWriteChannel();
        run.finished = finished.wait(90'000) && process.exitStatus() == QProcess::NormalExit;
        run.exitCode = process.exitCode();
        run.out = process.readAllStandardOutput();
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    char buffer[4096];
    for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
        run.err.append(buffer, n);
    ::close(slave);
    ::close(master);
    return run;
}
