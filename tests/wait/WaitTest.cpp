// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Jobs that wait on fibers share one event loop: each goes on as soon as its own wait ends,
// whatever the others do; a quit() from anywhere resumes the waiting job from the loop, not
// from within the caller; a job that breaks the rules of a fiber (an exception let out, a
// fiber destroyed while it waits, an event loop or a wait in the middle of handling an
// exception on one, a wait off a fiber) ends the program at once.
#include "wait/Wait.h"
#include "wait/Fiber.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Waits until a timer of `milliseconds` ends the wait.
void waitFor(int milliseconds) {
    wait::Wait wait;
    QTimer::singleShot(milliseconds, &wait, &wait::Wait::quit);
    wait.exec();
}

// Runs the event loop until every fiber has ended (or 10 s passed).
void runUntilFinished(const std::vector<std::unique_ptr<wait::Fiber>>& fibers) {
    QDeadlineTimer deadline(10'000);
    auto allFinished = [&] {
        for (const auto& fiber : fibers)
            if (!fiber->finished())
                return false;
        return true;
    };
    while (!allFinished() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

// A recursion deep enough to use a good part of a stack (and so to show a small one).
int deep(int depth) {
    volatile char frame[1024] = {};
    frame[0] = char(depth);
    return depth == 0 ? frame[0] : deep(depth - 1) + frame[0] - frame[0];
}

} // namespace

class WaitTest : public QObject {
    Q_OBJECT

private slots:
    // Waits that end in the reverse order of their start: the job that waited first and
    // longest goes on last, and the one started last is not held up by it.
    void jobsGoOnAsTheirWaitsEnd_data() {
        QTest::addColumn<QList<int>>("milliseconds");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("started first, ends last")
            << QList<int>{300, 150, 20} << QList<int>{2, 1, 0};
        QTest::newRow("in order") << QList<int>{20, 150, 300} << QList<int>{0, 1, 2};
        QTest::newRow("mixed") << QList<int>{150, 20, 300} << QList<int>{1, 0, 2};
    }
    void jobsGoOnAsTheirWaitsEnd() {
        QFETCH(QList<int>, milliseconds);
        QFETCH(QList<int>, order);
        std::vector<int> ended;
        std::vector<std::unique_ptr<wait::Fiber>> fibers;
        for (int i = 0; i < int(milliseconds.size()); ++i) {
            fibers.push_back(std::make_unique<wait::Fiber>([&, i] {
                QCOMPARE_NE(wait::Fiber::current(), nullptr);
                waitFor(milliseconds[i]);
                ended.push_back(i);
            }));
            fibers.back()->resume();
            QVERIFY(!fibers.back()->finished()); // it waits
        }
        QCOMPARE(wait::Fiber::current(), nullptr);
        runUntilFinished(fibers);
        // (Nested event loops would end them last started, first ended.)
        QCOMPARE(ended, std::vector<int>(order.begin(), order.end()));
    }

    // One job ends another's wait: the waiting job goes on only once the event loop runs,
    // after the job that ended it has gone on to its own next wait.
    void quitFromAnotherFiberResumesFromTheLoop() {
        std::vector<std::string> steps;
        wait::Wait* waitOfFirst = nullptr;
        std::vector<std::unique_ptr<wait::Fiber>> fibers;
        fibers.push_back(std::make_unique<wait::Fiber>([&] {
            wait::Wait wait;
            waitOfFirst = &wait;
            wait.exec();
            waitOfFirst = nullptr;
            steps.push_back("first goes on");
        }));
        fibers.push_back(std::make_unique<wait::Fiber>([&] {
            waitOfFirst->quit();
            waitOfFirst->quit(); // twice: one resume
            steps.push_back("second quit the first");
            waitFor(10);
            steps.push_back("second goes on");
        }));
        for (const auto& fiber : fibers)
            fiber->resume();
        QCOMPARE(steps, std::vector<std::string>{"second quit the first"});
        runUntilFinished(fibers);
        QCOMPARE(steps, (std::vector<std::string>{"second quit the first", "first goes on",
                                                  "second goes on"}));
    }

    // A quit() that comes before exec() does not end it.
    void quitBeforeExecHasNoEffect() {
        QElapsedTimer clock;
        qint64 waited = -1;
        auto job = [&] {
            wait::Wait wait;
            wait.quit();
            QTimer::singleShot(100, &wait, &wait::Wait::quit);
            clock.start();
            wait.exec();
            waited = clock.elapsed();
        };
        std::vector<std::unique_ptr<wait::Fiber>> fibers;
        fibers.push_back(std::make_unique<wait::Fiber>(job));
        fibers.back()->resume();
        runUntilFinished(fibers);
        QCOMPARE_GE(waited, 90);
    }

    // A job whose wait ends while the thread's own stack runs an event loop of its own (a
    // window that closes, waiting for its job to end): that loop resumes it as the outer
    // one would.
    void fiberResumedFromANestedLoop() {
        std::vector<std::unique_ptr<wait::Fiber>> fibers;
        bool ended = false;
        QEventLoop untilEnded;
        fibers.push_back(std::make_unique<wait::Fiber>([&] {
            waitFor(20);
            ended = true;
            QMetaObject::invokeMethod(&untilEnded, &QEventLoop::quit, Qt::QueuedConnection);
        }));
        fibers.back()->resume();
        QTimer::singleShot(10'000, &untilEnded, &QEventLoop::quit); // a bound on a stuck test
        untilEnded.exec();
        QVERIFY(ended);
        QVERIFY(fibers.back()->finished());
    }

    // A fiber that ended cannot be resumed again.
    void resumedAfterItsEndIsRefused() {
        wait::Fiber fiber([] {});
        fiber.resume();
        QVERIFY(fiber.finished());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, fiber.resume());
    }

    // Each rule of a job on a fiber broken, in a run of this program of its own: the
    // program ends at once (it aborts) with the rule's message, whatever else would run.
    void brokenRulesEndTheProgram_data() {
        QTest::addColumn<QString>("breach");
        QTest::addColumn<QString>("message");
        QTest::newRow("an exception let out") << "escape"
                                              << "a job on a fiber let an exception out: "
                                                 "the job failed";
        QTest::newRow("a suspended fiber destroyed") << "destroy"
                                                     << "a fiber destroyed while its job waits";
        QTest::newRow("an event loop on a fiber") << "loop"
                                                  << "an event loop waits for events on a fiber";
        QTest::newRow("a wait in a catch handler")
            << "catch"
            << "a job waits on a fiber while an exception is being handled";
        QTest::newRow("a wait in a destructor during unwinding")
            << "unwinding"
            << "a job waits on a fiber while an exception is being handled";
        QTest::newRow("a wait off a fiber") << "off"
                                            << "a wait::Wait waits off a fiber";
    }

    void brokenRulesEndTheProgram() {
        QFETCH(QString, breach);
        QFETCH(QString, message);
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LINTWICK_WAIT_BREACH"), breach);
        run.setProcessEnvironment(environment);
        run.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(run.waitForFinished(20'000));
        const QByteArray err = run.readAllStandardError();
        QCOMPARE(run.exitStatus(), QProcess::CrashExit);
        QVERIFY2(err.contains(message.toUtf8()), err.constData());
        QVERIFY2(!err.contains("went on"), err.constData());
    }

    // Objects of the job are destroyed on its own stack, and a deep job fits: many fibers
    // at once each use a stack of their own.
    void manyDeepJobs() {
        std::vector<std::unique_ptr<wait::Fiber>> fibers;
        int sum = 0;
        for (int i = 0; i < 32; ++i) {
            fibers.push_back(std::make_unique<wait::Fiber>([&, i] {
                const std::string held(1000, char('a' + i % 26)); // destroyed on the fiber
                waitFor(1 + i % 5);
                sum += deep(2000) + int(held.size() == 1000);
            }));
            fibers.back()->resume();
        }
        runUntilFinished(fibers);
        QCOMPARE(sum, 32);
    }

    void suspendOutsideAFiberIsRefused() {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, wait::Fiber::suspend());
    }
};

namespace {

// Raised to unwind the stack in breach().
struct Unwinding {};

// Waits in its destructor.
struct WaitsWhenDestroyed {
    ~WaitsWhenDestroyed() { waitFor(10); }
};

// One rule of Fiber.h broken, as named: the program must end inside.
void breach(const QByteArray& name) {
    if (name == "off")
        waitFor(10);
    std::vector<std::unique_ptr<wait::Fiber>> fibers;
    fibers.push_back(std::make_unique<wait::Fiber>([&name] {
        if (name == "escape") {
            waitFor(5);
            throw std::runtime_error("the job failed");
        }
        if (name == "loop") {
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
        if (name == "catch") {
            try {
                throw std::runtime_error("handled");
            } catch (const std::exception&) {
                waitFor(5);
            }
        }
        if (name == "unwinding") {
            try {
                WaitsWhenDestroyed waits;
                throw Unwinding();
            } catch (const Unwinding&) {
            }
        }
        if (name == "destroy")
            waitFor(10'000);
    }));
    fibers.back()->resume();
    if (name == "destroy")
        fibers.clear();
    runUntilFinished(fibers);
    std::fprintf(stderr, "the program went on\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QByteArray breachName = qgetenv("LINTWICK_WAIT_BREACH");
    if (!breachName.isEmpty()) {
        breach(breachName);
        return 0;
    }
    WaitTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "WaitTest.moc"
