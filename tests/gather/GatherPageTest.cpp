// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The gather command on real pages served on 127.0.0.1: what it hands the line list and
// when, and how each kind of failure leaves it. A recording list stands in for Memo1 (a
// list of the test's own, not a mock of a part that could run: both front ends' lists are
// tested with the window and the program).
#include "gather/GatherPage.h"

#include "capture/PageCapture.h"
#include "tests/support/EngineTestMain.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/TestHttpServer.h"
#include "texts/UserMessages.h"

#include <QTimer>
#include <QWebEngineView>

#include <stdexcept>

namespace {

// Records what the gather command does to it; fails where it is told to.
class RecordingLines final : public gather::MarkupLines {
public:
    enum class FailAt { Nowhere, Receive, Parse };
    explicit RecordingLines(FailAt failAt) : failAt_(failAt) {}

    void receive(const QByteArray& markup) override {
        calls += "receive;";
        received = markup;
        if (failAt_ == FailAt::Receive)
            throw std::runtime_error("the list cannot take it");
    }
    void parseTrackbacks() override {
        calls += "parse;";
        if (failAt_ == FailAt::Parse)
            throw 42; // not even an exception class: the guard still turns it into the message
    }

    QByteArray calls;
    QByteArray received;

private:
    FailAt failAt_;
};

} // namespace

Q_DECLARE_METATYPE(RecordingLines::FailAt)

class GatherPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void gather_data();
    void gather();
    void tooLargeToRead();
    void endedWhileRead_data();
    void endedWhileRead();

private:
    testsupport::TestHttpServer server_;
    QWebEngineView view_;
    capture::PageCapture capture_{&view_};
};

void GatherPageTest::initTestCase() {
    server_.serveFixture("/post/", "wordpress-post.html");
    server_.serveBytes("/missing/", "<html><body><p>Not found</p></body></html>",
                       "text/html; charset=utf-8", 404);
    server_.serveDownload("/post.zip", "PK\x03\x04", "application/zip", "post.zip");
    capture_.setTimeout(std::chrono::seconds(30));
}

void GatherPageTest::gather_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<RecordingLines::FailAt>("failAt");
    QTest::addColumn<QString>("outcome"); // lines, no document, load error, gather failed
    QTest::addColumn<QByteArray>("calls");

    using F = RecordingLines::FailAt;
    QTest::newRow("a page: the markup first, then the builder")
        << "/post/" << F::Nowhere << "lines" << QByteArray("receive;parse;");
    QTest::newRow("no document: the list is not touched")
        << "/post.zip" << F::Nowhere << "no document" << QByteArray();
    QTest::newRow("a failed load keeps its own message and touches nothing")
        << "/missing/" << F::Nowhere << "load error" << QByteArray();
    QTest::newRow("the list failing to receive gives the fixed message")
        << "/post/" << F::Receive << "gather failed" << QByteArray("receive;");
    QTest::newRow("the builder failing gives the fixed message, the markup stays")
        << "/post/" << F::Parse << "gather failed" << QByteArray("receive;parse;");
}

void GatherPageTest::gather() {
    testsupport::onAFiber([&] {
        QFETCH(QString, path);
        QFETCH(RecordingLines::FailAt, failAt);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, calls);

        RecordingLines lines(failAt);
        QString got;
        try {
            const gather::Gathered gathered =
                gather::gatherPage(capture_, server_.url(path).toString(), lines);
            got = gathered == gather::Gathered::Lines        ? "lines"
                  : gathered == gather::Gathered::NoDocument ? "no document"
                                                             : "cancelled";
        } catch (const gather::GatherFailed& failed) {
            QCOMPARE(QByteArray(failed.what()), QByteArray(lintwick::kGatherFailedMessage));
            got = "gather failed";
        } catch (const capture::CaptureError& error) {
            QVERIFY2(QByteArray(error.what()) != lintwick::kGatherFailedMessage, error.what());
            QVERIFY2(QByteArray(error.what()).contains("404"), error.what());
            got = "load error";
        }
        QCOMPARE(got, outcome);
        QCOMPARE(lines.calls, calls);
        if (calls.startsWith("receive;")) // the page's own classic markup
            QVERIFY(lines.received.contains("Trackback from <A href=\""));
    });
}

// A page whose markup is beyond what the engine hands over gets its own true message, not
// the fixed one of a gather that failed (the limit is lowered here, so that the page and
// the test stay small), and the list is not touched.
void GatherPageTest::tooLargeToRead() {
    testsupport::onAFiber([&] {
        server_.serveBytes("/large/", "<!DOCTYPE html><body><p id=t></p><script>document."
                                      "getElementById('t').textContent = 'x'.repeat(2000000);"
                                      "</script></body>");
        capture_.setMarkupLimit(1'000'000);
        RecordingLines lines(RecordingLines::FailAt::Nowhere);
        QByteArray message;
        try {
            gather::gatherPage(capture_, server_.url("/large/").toString(), lines);
        } catch (const capture::TooLargeError& error) {
            message = error.what();
        }
        capture_.setMarkupLimit(capture::PageCapture::kDefaultMarkupLimit);
        QCOMPARE(message, QByteArray("The page is too large to be read: its markup has more than 1 "
                                     "million characters."));
        QCOMPARE(lines.calls, QByteArray());
        // Under the limit, the same page is read.
        QCOMPARE(gather::gatherPage(capture_, server_.url("/large/").toString(), lines),
                 gather::Gathered::Lines);
        QVERIFY(lines.received.size() > 2'000'000);
    });
}

void GatherPageTest::endedWhileRead_data() {
    QTest::addColumn<bool>("stop");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("cancel(): the gather's cancelled end") << false << "cancelled";
    QTest::newRow("stop(): the program ends, the fixed message") << true << "gather failed";
}

// A read that keeps the engine busy (a script of ours that spins for far longer than the
// test waits), ended by cancel() or stop() while it is waited for: the wait ends then, the
// list is not touched; a cancelled read is the gather's Cancelled end, not a failure. The
// capture is the test's own (a stopped one loads no more).
void GatherPageTest::endedWhileRead() {
    testsupport::onAFiber([&] {
        QFETCH(bool, stop);
        QFETCH(QString, outcome);
        QWebEngineView view;
        capture::PageCapture capture(&view);
        capture.setTimeout(std::chrono::seconds(30));
        RecordingLines lines(RecordingLines::FailAt::Nowhere);
        bool reading = false;
        QString got;
        try {
            const gather::Gathered gathered = gather::gatherWith(
                capture, server_.url("/post/").toString(), [&](const capture::BodyElement& body) {
                    QTimer::singleShot(std::chrono::milliseconds(200), &capture, [&] {
                        reading = capture.isReading();
                        stop ? capture.stop() : capture.cancel();
                    });
                    capture.runScript(QStringLiteral("(() => { const end = Date.now() + 8000; "
                                                     "while (Date.now() < end) {} })()"));
                    gather::readMarkup(capture, body, lines);
                });
            got = gathered == gather::Gathered::Cancelled ? "cancelled" : "lines or no document";
        } catch (const gather::GatherFailed&) {
            got = "gather failed";
        }
        QVERIFY(reading);
        QVERIFY(!capture.isReading());
        QCOMPARE(got, outcome);
        QCOMPARE(lines.calls, QByteArray());
    });
}

LINTWICK_ENGINE_TEST_MAIN(GatherPageTest)
#include "GatherPageTest.moc"
