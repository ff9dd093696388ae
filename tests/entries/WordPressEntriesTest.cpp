// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trackback entries of WordPress pages in every shape WordPress and its themes write
// comments in: the addresses readCommentEntries() gives for WordPress's marks, in page
// order, with and without pingbacks, and the step of the default reading that reads each
// page, for pages served on 127.0.0.1 and loaded in the engine (page scripts on).
#include "capture/PageCapture.h"
#include "capture/WordPressEntries.h"
#include "tests/support/EngineTestMain.h"
#include "tests/support/TestHttpServer.h"

#include <QWebEngineView>

#include <chrono>

#include <memory>

// Runs two data-driven Qt tests over one set of fixture pages, to pin which addresses a read gives
// and which step gave them. The _data slots fill a table of page names, a pingback switch and
// expected results; the matching test slot then runs once for each row, loads that page and reads
// its entries. The first test asks for the marks alone, the second compares the full reading with
// the marks-only one on the same loaded page. Server, view and capture are shared by the rows, so
// a read depends on the load just before it.
class WordPressEntriesTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test finds these slots by name: initTestCase runs before the first test, cleanupTestCase
    // after the last, and a slot ending in _data fills the table of the slot it is named after.
    // Renaming one of a pair leaves the test without its rows.
    void initTestCase();
    void cleanupTestCase();
    void entries_data();
    void entries();
    void steps_data();
    void steps();

private:
    // Declared in order of dependence: the capture is given a raw pointer to the view, and members
    // are destroyed in reverse, so the capture goes before the view even if cleanupTestCase has
    // not reset them.
    std::unique_ptr<testsupport::TestHttpServer> server_;
    std::unique_ptr<QWebEngineView> view_;
    std::unique_ptr<capture::PageCapture> capture_;
};

// A row can load just the pages registered here. Each name gives both the path and the fixture:
// "threaded" becomes /threaded/ and wordpress-comments/threaded.html. A row for a new page
// therefore needs its name in this list too.
void WordPressEntriesTest::initTestCase() {
    server_ = std::make_unique<testsupport::TestHttpServer>();
    for (const char* name : {"walker-html5-ol", "walker-html5-div", "walker-xhtml-ul",
                             "walker-xhtml-div", "block-theme", "classic-cite", "threaded",
                             "paginated", "no-comments", "injected", "addresses", "twentyten",
                             "twentyeleven", "twentytwelve", "inner-mark", "announced",
                             "unannounced", "classic-page", "tampered"})
        server_->serveFixture(
            QStringLiteral("/%1/").arg(QLatin1String(name)),
            QStringLiteral("wordpress-comments/%1.html").arg(QLatin1String(name)));
    view_ = std::make_unique<QWebEngineView>();
    // The view must exist first, since the capture receives its bare pointer and does not get
    // ownership: view_ keeps that.
    capture_ = std::make_unique<capture::PageCapture>(view_.get());
    capture_->setTimeout(std::chrono::seconds(20));
}

// Explicit resets fix the order of teardown: the capture before the view it points to, and the
// server last, when no view is left that could still ask it for a page.
void WordPressEntriesTest::cleanupTestCase() {
    capture_.reset();
    view_.reset();
    server_.reset();
}

// The values streamed into a row must follow the order and the types of these columns, and the
// names must match the QFETCH calls in entries().
void WordPressEntriesTest::entries_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("withPingbacks");
    QTest::addColumn<QStringList>("expected");

    // One address shows several rules at once: the umlauts are expected as characters, while %20
    // and %E2%80%AE (U+202E, a bidi control) stay escaped, as does the lone %C3 of the last
    // address, a lead byte with nothing after it. The expected text is spelled in UTF-8 bytes. A
    // hex escape in C++ takes in all hex digits that follow, so a literal must be split where the
    // next letter is one, as before the "A" and the "e" in the address row further down.
    const QStringList html5Ol{
        "http://pinewold.example/2009/03/on-mountains/",
        QString::fromUtf8("http://blog.example/2009/04/w\xc3\xa4ldchen-und-m\xc3\xbchlen/"
                          "?q=a%20b&r=%E2%80%AE#f\xc3\xbc"),
        "http://xn--bcher-kva.example/eintrag/%C3"};
    QTest::newRow("html5, ol: trackbacks") << "walker-html5-ol" << false << html5Ol;
    QStringList html5OlPings = html5Ol;
    // Pingbacks are expected at their place on the page, not after the trackbacks: index 1 puts
    // this one between the pinewold and blog addresses, giving four entries. The comparison of
    // lists is sensitive to order.
    html5OlPings.insert(1, "http://notes.example/?p=42&cpage=2");
    QTest::newRow("html5, ol: and pingbacks") << "walker-html5-ol" << true << html5OlPings;

    QTest::newRow("html5, div: trackbacks")
        << "walker-html5-div" << false
        << QStringList{"http://replies.example/a-reply-trackback/",
                       "http://tracks.example/2010/01/divided/"};
    // The pingback stands between the two trackbacks here as well, so a reader that gathered the
    // kinds one after the other would fail this row.
    QTest::newRow("html5, div: and pingbacks")
        << "walker-html5-div" << true
        << QStringList{"http://replies.example/a-reply-trackback/",
                       "http://pings.example/2010/01/divided/",
                       "http://tracks.example/2010/01/divided/"};

    QTest::newRow("xhtml, ul: trackbacks")
        << "walker-xhtml-ul" << false
        << QStringList{"http://first.example/2008/03/listed-too/",
                       "http://second.example/archives/7"};
    QTest::newRow("xhtml, ul: and pingbacks")
        << "walker-xhtml-ul" << true
        << QStringList{"http://first.example/2008/03/listed-too/",
                       "http://second.example/archives/7", "http://third.example/pinged/"};

    QTest::newRow("xhtml, div: trackbacks")
        << "walker-xhtml-div" << false << QStringList{"http://divided.example/2008/05/on-divs/"};
    QTest::newRow("xhtml, div: and pingbacks")
        << "walker-xhtml-div" << true
        << QStringList{"http://divided.example/2008/05/on-divs/",
                       "http://divided.example/2008/05/pinged/"};

    QTest::newRow("block theme: trackbacks")
        << "block-theme" << false << QStringList{"https://blocks.example/2023/05/on-blocks/"};
    QTest::newRow("block theme: and pingbacks")
        << "block-theme" << true
        << QStringList{"https://blocks.example/2023/05/on-blocks/",
                       "https://pings.example/blocks-pinged/"};

    QTest::newRow("classic theme with cite: trackbacks")
        << "classic-cite" << false
        << QStringList{"http://cited.example/2007/11/classic/",
                       "http://classic.example/blog/relative/entry/",
                       "http://wrapped.example/in-content/"};
    // The pingback comes third of four, ahead of the wrapped trackback, which again fixes the
    // order as the page's and not the kind's.
    QTest::newRow("classic theme with cite: and pingbacks")
        << "classic-cite" << true
        << QStringList{"http://cited.example/2007/11/classic/",
                       "http://classic.example/blog/relative/entry/",
                       "http://cited.example/pinged/", "http://wrapped.example/in-content/"};

    const QStringList threaded{"http://deep.example/third-level/",
                               "http://replied.example/2011/02/threads/",
                               "http://nested.example/under-a-trackback/"};
    // Both rows share one list, so asking for pingbacks must neither add to this page's entries
    // nor reorder them.
    QTest::newRow("threaded replies") << "threaded" << false << threaded;
    QTest::newRow("threaded replies, with pingbacks") << "threaded" << true << threaded;

    const QStringList paginated{"http://page-two.example/first/",
                                "http://page-two.example/second/"};
    QTest::newRow("paginated comments") << "paginated" << false << paginated;
    QTest::newRow("paginated comments, with pingbacks") << "paginated" << true << paginated;

    // An empty list is a real result here and not a failed load, because entries() checks the kind
    // of the load before it compares the addresses.
    QTest::newRow("no comments") << "no-comments" << false << QStringList{};
    QTest::newRow("no comments, with pingbacks") << "no-comments" << true << QStringList{};

    const QStringList honest{"http://honest.example/2012/06/the-real-one/"};
    QTest::newRow("trackbacks written into comments") << "injected" << false << honest;
    // Only escapes of characters an IRI may hold become characters, and only after the host.
    QTest::newRow("how addresses are written")
        << "addresses" << false
        << QStringList{QString::fromUtf8("http://x.example/\xf0\x9f\x98\x80"),
                       "http://x.example/%C0%AF",                      // overlong
                       "http://x.example/%ED%A0%80",                   // a surrogate
                       "http://x.example/a%2Fb%25c%20d",               // ASCII escapes
                       QString::fromUtf8("http://x.example/\xc3\xa4"), // lower-case hex
                       "http://x.example/%EF%BF%BE",                   // a non-character
                       "http://x.example/%C2%A0",                      // white space
                       "http://x.example/%E2%80%8E",                   // bidi formatting
                       "http://x.example/%E2%82",                      // cut short
                       QString::fromUtf8("http://x.example/\xc3\xa4"
                                         "A"),         // the engine's %41
                       "http://user%C3%A4@x.example/", // not after the host
                       QString::fromUtf8("http://x.example/stra\xc3\x9f"
                                         "e"),
                       "http://x.example:8080/a"};
    // The switch for pingbacks must not let in anything a commenter wrote: the result is the same
    // single address as without it.
    QTest::newRow("trackbacks written into comments, with pingbacks")
        << "injected" << true << honest;
}

// Loads the row's page into the shared capture, then reads it by WordPress's marks alone. The load
// has to come first, since the read is given no address and works on what the capture holds.
void WordPressEntriesTest::entries() {
    QFETCH(QString, page);
    QFETCH(bool, withPingbacks);
    QFETCH(QStringList, expected);
    const capture::LoadResult loaded = capture_->load(server_->url("/" + page + "/").toString());
    // QCOMPARE returns from the slot when it fails, so nothing is read after a load that gave no
    // body. Without this check, rows that expect an empty list could pass on a page that did not
    // load.
    QCOMPARE(loaded.kind, capture::LoadResult::Kind::Body);
    QCOMPARE(capture::readCommentEntries(*capture_, capture::CommentSteps::MarksOnly, withPingbacks)
                 .sources,
             expected);
}

// Each row holds two expectations for one page: step and addresses of the full reading, then step
// and addresses of the marks-only reading. Where a mark or class settles the page, in steps 1 and
// 2, the two pairs are equal; they part for pages that need step 3 or 4.
void WordPressEntriesTest::steps_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("withPingbacks");
    QTest::addColumn<int>("step");
    QTest::addColumn<QStringList>("expected");
    // A marks-only reading that finds nothing is expected to report step 1 with an empty list, as
    // the rows for steps 3 and 4 show. Step 1 alone therefore does not mean that an entry was
    // found.
    QTest::addColumn<int>("marksStep"); // the step of steps 1 and 2 alone
    QTest::addColumn<QStringList>("marksExpected");

    // Step 1, WordPress's comment-type marks: the core walker, the block template, the
    // themes' own callbacks; a mark inside or around the comment item.
    const QStringList html5Ol{
        "http://pinewold.example/2009/03/on-mountains/",
        QString::fromUtf8("http://blog.example/2009/04/w\xc3\xa4ldchen-und-m\xc3\xbchlen/"
                          "?q=a%20b&r=%E2%80%AE#f\xc3\xbc"),
        "http://xn--bcher-kva.example/eintrag/%C3"};
    // The list repeats the one in entries_data(), so a change to this fixture's trackbacks has to
    // be made in both tables.
    QTest::newRow("core walker, html5, ol") << "walker-html5-ol" << false << 1 << html5Ol << 1
                                            << html5Ol;
    const QStringList xhtmlUl{"http://first.example/2008/03/listed-too/",
                              "http://second.example/archives/7"};
    QTest::newRow("core walker, xhtml, ul") << "walker-xhtml-ul" << false << 1 << xhtmlUl << 1
                                            << xhtmlUl;
    const QStringList blocks{"https://blocks.example/2023/05/on-blocks/"};
    QTest::newRow("block comment template") << "block-theme" << false << 1 << blocks << 1
                                            << blocks;
    const QStringList twelve{"http://twelve.example/2012/03/tracked/"};
    QTest::newRow("Twenty Twelve") << "twentytwelve" << false << 1 << twelve << 1 << twelve;
    const QStringList twelvePings{"http://twelve.example/2012/03/tracked/",
                                  "http://twelve.example/2012/03/pinged/"};
    // The step stays 1 with pingbacks asked for; the switch changes which marked entries are
    // given, not which step reads the page.
    QTest::newRow("Twenty Twelve, with pingbacks")
        << "twentytwelve" << true << 1 << twelvePings << 1 << twelvePings;
    const QStringList marks{"http://inside.example/2014/02/tracked/",
                            "http://around.example/2014/02/tracked/"};
    QTest::newRow("marks inside and around the item") << "inner-mark" << false << 1 << marks << 1
                                                      << marks;
    // The sum is a new list and leaves marks as it was. Here the pingback is the last of the three
    // entries, so appending it gives page order.
    const QStringList marksPings = marks + QStringList{"http://around.example/2014/02/pinged/"};
    QTest::newRow("marks inside and around the item, with pingbacks")
        << "inner-mark" << true << 1 << marksPings << 1 << marksPings;
    const QStringList threaded{"http://deep.example/third-level/",
                               "http://replied.example/2011/02/threads/",
                               "http://nested.example/under-a-trackback/"};
    QTest::newRow("threaded replies") << "threaded" << false << 1 << threaded << 1 << threaded;
    const QStringList paginated{"http://page-two.example/first/",
                                "http://page-two.example/second/"};
    QTest::newRow("paginated comments") << "paginated" << false << 1 << paginated << 1
                                        << paginated;
    const QStringList honest{"http://honest.example/2012/06/the-real-one/"};
    QTest::newRow("comments that write trackback lines") << "injected" << false << 1 << honest
                                                         << 1 << honest;

    // The page's scripts cannot change what the isolated world reads.
    const QStringList untouched{"http://untouched.example/2015/01/tracked/"};
    QTest::newRow("a page that patches the DOM's methods") << "tampered" << false << 1
                                                           << untouched << 1 << untouched;

    // Step 2: Twenty Ten's and Twenty Eleven's pings, both kinds written alike.
    const QStringList ten{"http://tracked.example/2010/07/a-trackback/",
                          "http://pinged.example/2010/07/a-pingback/"};
    // The pingback is expected although withPingbacks is false: step 2 cannot tell the two kinds
    // apart, so it gives both.
    QTest::newRow("Twenty Ten") << "twentyten" << false << 2 << ten << 2 << ten;
    const QStringList eleven{"http://eleven.example/2011/05/tracked/",
                             "http://eleven.example/2011/05/pinged/"};
    QTest::newRow("Twenty Eleven") << "twentyeleven" << false << 2 << eleven << 2 << eleven;
    // For the same reason the switch makes no difference here: the list equals that of the row
    // without pingbacks.
    QTest::newRow("Twenty Eleven, with pingbacks") << "twentyeleven" << true << 2 << eleven << 2
                                                   << eleven;

    // Step 3: no marks; the items' own headers say "Trackback:", "Trackback by",
    // "Trackback from <cite>", or a garbled "Trackback<a>"; never what a commenter wrote.
    QTest::newRow("templates that announce trackbacks")
        << "announced" << false << 3
        << QStringList{"http://colon.example/2008/01/tracked/", "http://by.example/2008/01/tracked/",
                       "http://cite.example/2008/01/tracked/",
                       "http://garbled.example/2008/01/tracked/",
                       "http://manual.example/2008/01/tracked/",
                       "http://threaded.example/2008/01/tracked/",
                       "http://reply-tracked.example/2008/01/under/"}
        << 1 << QStringList{};
    // Items that announce nothing give nothing, a commenter's classic line neither.
    QTest::newRow("items without marks or words") << "unannounced" << false << 3 << QStringList{}
                                                  << 1 << QStringList{};

    // Step 4: no comment items at all; the classic rule reads the markup.
    QTest::newRow("no comment items") << "classic-page" << false << 4 << QStringList{} << 1
                                      << QStringList{};
    // Step 4 comes with an empty list, as the unannounced page does with step 3. The step is what
    // tells "items were there but none is a trackback" from "there were no items to look at".
    QTest::newRow("no comments yet") << "no-comments" << false << 4 << QStringList{} << 1
                                     << QStringList{};
}

// The default reading's step for each shape, and the link targets it reads; steps 1 and 2
// alone (--entries wordpress) on the same page.
void WordPressEntriesTest::steps() {
    // The type in each QFETCH must be the one its column was added with; Qt Test stops the run on
    // a mismatch.
    QFETCH(QString, page);
    QFETCH(bool, withPingbacks);
    QFETCH(int, step);
    QFETCH(QStringList, expected);
    QFETCH(int, marksStep);
    QFETCH(QStringList, marksExpected);
    const capture::LoadResult loaded = capture_->load(server_->url("/" + page + "/").toString());
    QCOMPARE(loaded.kind, capture::LoadResult::Kind::Body);
    const capture::CommentEntries read =
        capture::readCommentEntries(*capture_, capture::CommentSteps::All, withPingbacks);
    // The step is compared before the addresses, so a page read by the wrong step is reported as
    // that and not as a difference between lists.
    QCOMPARE(read.step, step);
    QCOMPARE(read.sources, expected);
    // There is no second load: both readings see the same page, and the first must leave it in a
    // state from which the marks can still be read.
    const capture::CommentEntries marks =
        capture::readCommentEntries(*capture_, capture::CommentSteps::MarksOnly, withPingbacks);
    QCOMPARE(marks.step, marksStep);
    QCOMPARE(marks.sources, marksExpected);
}

// No main is written out in this file; the macro takes the test class for it. The include after it
// brings in moc's output, which a Q_OBJECT class declared in a .cpp file needs, and it has to come
// after the class definition.
LINTWICK_ENGINE_TEST_MAIN(WordPressEntriesTest)
#include "WordPressEntriesTest.moc"
