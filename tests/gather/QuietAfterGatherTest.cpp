// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Once a gather has taken what it reads of a page, the page stops: a page with busy
// workers and a polling timer sends no request more, whichever reading took it, and a
// later gather on the same capture works as usual.
#include "gather/GatherPage.h"
#include "gather/GatherPost.h"

#include "capture/PageCapture.h"
#include "tests/support/EngineTestMain.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/TestHttpServer.h"

#include <QTest>
#include <QWebEngineView>

namespace {

// Polls from the page and from each of its workers, busy or not; its load waits for one
// poll, so the page has polled before any gather reads it.
// (Plain literals: moc does not read raw strings.)
const QByteArray kBusyPage =
    "<!DOCTYPE html><html><body>\n"
    "<ol><li>Trackback from <a href=\"http://a.example/post/\">A</a></li></ol>\n"
    "<script>\n"
    "var worker = 'setInterval(function () { fetch(\"/worker-poll\"); }, 50);' +\n"
    "             'setTimeout(function () { for (;;) {} }, 200);';\n"
    "for (var i = 0; i < 4; ++i)\n"
    "    new Worker(URL.createObjectURL(new Blob([worker], {type: 'text/javascript'})));\n"
    "setInterval(function () { fetch('/poll'); }, 50);\n"
    "var first = new XMLHttpRequest();\n"
    "first.open('GET', '/poll', false);\n"
    "first.send();\n"
    "</script></body></html>";

} // namespace

Q_DECLARE_METATYPE(gather::EntryReading)

class QuietAfterGatherTest : public QObject {
    Q_OBJECT

private:
    testsupport::TestHttpServer server_;
    QWebEngineView view_;
    capture::PageCapture capture_{&view_};

    int requests() const {
        return server_.requestCount(QStringLiteral("/poll")) +
               server_.requestCount(QStringLiteral("/worker-poll"));
    }

private slots:
    void initTestCase() {
        server_.serveBytes("/busy/", kBusyPage);
        server_.serveBytes("/poll", "{}", "application/json");
        server_.serveBytes("/worker-poll", "{}", "application/json");
        server_.serveBytes("/plain/",
                           "<ol><li>Trackback from <a href='http://b.example/'>B</a></li></ol>");
    }

    void pageStopsOnceRead_data() {
        QTest::addColumn<gather::EntryReading>("reading");
        QTest::newRow("the classic rule") << gather::EntryReading::Classic;
        QTest::newRow("the default reading") << gather::EntryReading::Auto;
    }
    void pageStopsOnceRead() {
        QFETCH(gather::EntryReading, reading);
        const int before = requests();
        gather::Request request{server_.url(QStringLiteral("/busy/")).toString(), reading};
        gather::PlainResultLines lines;
        gather::Result result;
        testsupport::onAFiber([&] { result = gather::gatherPost(capture_, request, lines); });
        QCOMPARE(result.gathered, gather::Gathered::Lines);
        QVERIFY(requests() > before); // the page did poll
        // (What was on its way when the page stopped may still arrive.)
        QTest::qWait(300);
        const int afterGather = requests();
        QTest::qWait(3'000);
        QCOMPARE(requests(), afterGather);
        QCOMPARE(capture_.page()->url(), server_.url(QStringLiteral("/busy/")));

        // The capture gathers again as usual.
        testsupport::onAFiber([&] { gatherAgain(); });
    }

private:
    // The plain page twice, as usual.
    void gatherAgain() {
        gather::PlainResultLines again;
        QCOMPARE(
            gather::gatherPost(capture_, {server_.url(QStringLiteral("/plain/")).toString()}, again)
                .gathered,
            gather::Gathered::Lines);
        QCOMPARE(again.addresses(), 1);
        // A page made active again asks the server once: for the new load alone.
        const int plain = server_.requestCount(QStringLiteral("/plain/"));
        QCOMPARE(
            gather::gatherPost(capture_, {server_.url(QStringLiteral("/plain/")).toString()}, again)
                .gathered,
            gather::Gathered::Lines);
        QCOMPARE(server_.requestCount(QStringLiteral("/plain/")), plain + 1);
    }
};

LINTWICK_ENGINE_TEST_MAIN(QuietAfterGatherTest)
#include "QuietAfterGatherTest.moc"
