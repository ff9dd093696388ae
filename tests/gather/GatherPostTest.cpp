// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The gather of a post in process, on pages served on 127.0.0.1: whether the classic rule
// read the page, its count and the lines on the plain text list; the classic reading gives
// gatherPage()'s bytes exactly; verification drops the entries whose source does not link back.
#include "gather/GatherPost.h"

#include "capture/PageCapture.h"
#include "tests/support/EngineTestMain.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/TestHttpServer.h"

#include <QWebEngineView>

#include <string>

namespace {

// Puts a line end after each line, so a list holding one empty line gives "\n" and a list without
// lines gives "". The expected texts in the rows below rely on that difference.
std::string written(const trackbacks::TextLines& lines) {
    std::string text;
    for (int i = 0; i < lines.count(); ++i)
        text += std::string(lines.line(i)) + "\n";
    return text;
}

// gatherPage()'s list, as lintwick-gather had it before the readings.
class ClassicLines final : public gather::MarkupLines {
public:
    // Both calls go on unchanged to a PlainResultLines, the class gatherPost() fills directly. A
    // difference between the two outputs therefore comes from the way the page was gathered, not
    // from the list.
    void receive(const QByteArray& markup) override { lines_.receive(markup); }
    void parseTrackbacks() override { lines_.parseTrackbacks(); }
    const trackbacks::TextLines& lines() const { return lines_.lines(); }

private:
    gather::PlainResultLines lines_;
};

} // namespace

Q_DECLARE_METATYPE(gather::EntryReading)

class GatherPostTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs initTestCase() once before the tests, and pairs a slot ending in _data with the
    // test of the same name. Rename both together, or the test loses its rows.
    void initTestCase();
    void readings_data();
    void readings();
    void classicIsGatherPageByteForByte_data();
    void classicIsGatherPageByteForByte();
    void verificationDropsWhatDoesNotLinkBack();

private:
    testsupport::TestHttpServer server_;
    QWebEngineView view_;
    // Built from the address of view_, so it has to stay declared after it: members are
    // constructed in this order and destroyed in reverse, and the view outlives the capture.
    capture::PageCapture capture_{&view_};
};

// The paths given here are the keys the rows use; a new fixture needs its path here before a row
// can name it. The tests share one capture, so the timeout holds for their loads too.
void GatherPostTest::initTestCase() {
    server_.serveFixture("/post/", "wordpress-post.html");
    server_.serveFixture("/ten/", "wordpress-comments/twentyten.html");
    server_.serveFixture("/announced/", "wordpress-comments/announced.html");
    server_.serveFixture("/classic/", "wordpress-comments/classic-page.html");
    server_.serveFixture("/injected/", "wordpress-comments/injected.html");
    capture_.setTimeout(std::chrono::seconds(30));
}

void GatherPostTest::readings_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<gather::EntryReading>("reading");
    QTest::addColumn<bool>("pingbacks");
    QTest::addColumn<bool>("classic"); // no comment items: the classic rule read the page
    QTest::addColumn<int>("entries");
    QTest::addColumn<QByteArray>("lines");

    using R = gather::EntryReading;
    QTest::newRow("default, marked trackbacks")
        << "/post/" << R::Auto << false << false << 4
        << QByteArray(" http://pinewold.example/2009/03/on-mountains/trackback/"
                      " http://notes.example/?p=42&cpage=2/trackback/"
                      " http://blog.example/2009/04/w\xc3\xa4ldchen-und-m\xc3\xbchlen/trackback/"
                      " http://gardens.example/hedges/trackback/\n");
    QTest::newRow("default, with pingbacks")
        << "/post/" << R::Auto << true << false << 5
        << QByteArray("http://www.example.org/archives/2009/04/12/trackback-test.html/trackback/\n"
                      " http://pinewold.example/2009/03/on-mountains/trackback/"
                      " http://notes.example/?p=42&cpage=2/trackback/"
                      " http://blog.example/2009/04/w\xc3\xa4ldchen-und-m\xc3\xbchlen/trackback/"
                      " http://gardens.example/hedges/trackback/\n");
    QTest::newRow("default, pings without their kind")
        << "/ten/" << R::Auto << false << false << 2
        << QByteArray(" http://tracked.example/2010/07/a-trackback/trackback/"
                      " http://pinged.example/2010/07/a-pingback/trackback/\n");
    QTest::newRow("default, announced in the items' headers")
        << "/announced/" << R::Auto << false << false << 7
        << QByteArray("http://threaded.example/2008/01/tracked/trackback/"
                      " http://reply-tracked.example/2008/01/under/trackback/\n"
                      " http://colon.example/2008/01/tracked/trackback/"
                      " http://by.example/2008/01/tracked/trackback/"
                      " http://cite.example/2008/01/tracked/trackback/"
                      " http://garbled.example/2008/01/tracked/trackback/"
                      " http://manual.example/2008/01/tracked/trackback/\n");
    QTest::newRow("wordpress alone finds no marks there")
        << "/announced/" << R::WordPress << false << false << 0 << QByteArray("\n");
    QTest::newRow("default, no comment items: the classic rule")
        << "/classic/" << R::Auto << false << true << 2
        << QByteArray(" http://first.example/2006/06/a-post/trackback/"
                      " http://second.example/2006/06/b/trackback/\n");
    QTest::newRow("classic, which takes a commenter's line")
        << "/injected/" << R::Classic << false << true << 2
        << QByteArray(" http://spammer.example/injected/trackback/"
                      " http://spammer.example/classic/trackback/\n");
    QTest::newRow("default, which does not")
        << "/injected/" << R::Auto << false << false << 1
        << QByteArray(" http://honest.example/2012/06/the-real-one/trackback/\n");
}

void GatherPostTest::readings() {
    testsupport::onAFiber([&] {
        QFETCH(QString, path);
        QFETCH(gather::EntryReading, reading);
        QFETCH(bool, pingbacks);
        QFETCH(bool, classic);
        QFETCH(int, entries);
        QFETCH(QByteArray, lines);
        gather::PlainResultLines list;
        const gather::Result result =
            gather::gatherPost(capture_, {server_.url(path).toString(), reading, pingbacks}, list);
        QCOMPARE(result.gathered, gather::Gathered::Lines);
        QCOMPARE(result.pages.size(), std::size_t(1));
        QCOMPARE(result.pages.front().classic, classic);
        QCOMPARE(result.entries, entries);
        QCOMPARE(list.addresses(), entries);
        QCOMPARE(QByteArray::fromStdString(written(list.lines())), lines);
        QVERIFY(result.dropped.empty());
    });
}

// The rows hold no expected text, since the test compares two gathers of the same page with each
// other. A path served in initTestCase() is enough to add a row.
void GatherPostTest::classicIsGatherPageByteForByte_data() {
    QTest::addColumn<QString>("path");
    for (const char* path : {"/post/", "/ten/", "/announced/", "/classic/", "/injected/"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

// --entries classic is the classic rule as the gather command always ran it.
void GatherPostTest::classicIsGatherPageByteForByte() {
    testsupport::onAFiber([&] {
        QFETCH(QString, path);
        ClassicLines before;
        QCOMPARE(gather::gatherPage(capture_, server_.url(path).toString(), before),
                 gather::Gathered::Lines);
        gather::PlainResultLines now;
        const gather::Result result = gather::gatherPost(
            capture_, {server_.url(path).toString(), gather::EntryReading::Classic}, now);
        QVERIFY(result.pages.front().classic);
        QCOMPARE(written(now.lines()), written(before.lines()));
    });
}

// The sources are on the same server: one links to the post, one does not, one is gone.
void GatherPostTest::verificationDropsWhatDoesNotLinkBack() {
    testsupport::onAFiber([&] {
        const QUrl post = server_.url("/verified/");
        const auto item = [](int n, const QUrl& source) {
            return QStringLiteral("<li id=\"comment-%1\" class=\"trackback depth-1\"><div "
                                  "class=\"comment-body\">Pingback: <a class=\"url\" href=\"%2\">"
                                  "S</a></div></li>")
                .arg(n)
                .arg(source.toString())
                .toUtf8();
        };
        server_.serveBytes("/verified/", "<html><body><ol>" + item(1, server_.url("/links/")) +
                                             item(2, server_.url("/silent/")) +
                                             item(3, server_.url("/gone/")) +
                                             "</ol></body></html>");
        server_.serveBytes("/links/", "<html><body><a href=\"" + post.toString().toUtf8() +
                                          "\">the post</a></body></html>");
        server_.serveBytes("/silent/", "<html><body><p>Nothing.</p></body></html>");
        server_.serveBytes("/gone/", "<html><body>Gone</body></html>", "text/html", 404);

        gather::Request request{post.toString()};
        request.verify.enabled = true;
        request.verify.jobs = 2;
        gather::PlainResultLines list;
        const gather::Result result = gather::gatherPost(capture_, request, list);
        QCOMPARE(result.gathered, gather::Gathered::Lines);
        QVERIFY(!result.pages.front().classic);
        QCOMPARE(result.entries, 3);
        QCOMPARE(written(list.lines()),
                 " " + server_.url("/links/").toString().toStdString() + "trackback/\n");
        QCOMPARE(result.dropped.size(), std::size_t(2));
        QCOMPARE(result.dropped[0].source, server_.url("/silent/").toString().toStdString());
        QCOMPARE(result.dropped[0].reason, std::string("no link to the post"));
        QCOMPARE(result.dropped[1].source, server_.url("/gone/").toString().toStdString());
        QCOMPARE(result.dropped[1].reason, std::string("HTTP status 404"));
    });
}

LINTWICK_ENGINE_TEST_MAIN(GatherPostTest)
#include "GatherPostTest.moc"
