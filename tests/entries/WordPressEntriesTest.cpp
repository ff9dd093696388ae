// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The comment items of WordPress pages in every shape WordPress and its themes write
// comments in, for pages served on 127.0.0.1 and loaded in the engine (page scripts on):
// the entries readCommentEntries() gives for WordPress's marks alone, in page order, with
// and without pingbacks; the entries of the default reading, and whether it leaves the page
// to the classic rule; and each item as it is judged, on the pages where every item is
// judged by its own evidence, commenters' names and words beside trackbacks. The reading
// of the items with the comment-page links in one run gives what the two give one by one.
#include "capture/WordPressEntries.h"
#include "capture/CommentsOfPage.h"
#include "capture/PageCapture.h"
#include "tests/support/EngineTestMain.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/TestHttpServer.h"

#include <QWebEngineView>

#include <chrono>

#include <memory>

class WordPressEntriesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void entries_data();
    void entries();
    void readings_data();
    void readings();
    void items_data();
    void items();
    void withPageLinks_data();
    void withPageLinks();
    void pageLinks_data();
    void pageLinks();

private:
    capture::CommentEntries read(const QString& page, capture::CommentSteps steps);

    // Declared in order of dependence: the capture is given a raw pointer to the view, and members
    // are destroyed in reverse, so the capture goes before the view even if cleanupTestCase has
    // not reset them.
    std::unique_ptr<testsupport::TestHttpServer> server_;
    std::unique_ptr<QWebEngineView> view_;
    std::unique_ptr<capture::PageCapture> capture_;
};

namespace {

// Every page of comments served, by its fixture's name.
constexpr const char* kPages[] = {
    "walker-html5-ol", "walker-html5-div", "walker-xhtml-ul",  "walker-xhtml-div", "block-theme",
    "classic-cite",    "threaded",         "paginated",        "no-comments",      "injected",
    "addresses",       "twentyten",        "twentyeleven",     "twentytwelve",     "inner-mark",
    "announced",       "unannounced",      "classic-page",     "tampered",         "ping-callback",
    "ping-lists",      "block-names",      "garbled-pingback", "hostile-shapes",   "announced-more",
    "shadow-custom",   "shadow-beside",    "svg-links"};

} // namespace

void WordPressEntriesTest::initTestCase() {
    server_ = std::make_unique<testsupport::TestHttpServer>();
    for (const char* name : kPages)
        server_->serveFixture(
            QStringLiteral("/%1/").arg(QLatin1String(name)),
            QStringLiteral("wordpress-comments/%1.html").arg(QLatin1String(name)));
    view_ = std::make_unique<QWebEngineView>();
    capture_ = std::make_unique<capture::PageCapture>(view_.get());
    capture_->setTimeout(std::chrono::seconds(20));
}

namespace {

// The sources of the entries among the items, in page order.
QStringList entriesOf(const capture::CommentEntries& read, bool withPingbacks) {
    QStringList sources;
    for (const capture::CommentItem& item : read.items)
        if (capture::isEntry(item, withPingbacks))
            sources << item.source;
    return sources;
}

// Each item as "ID KIND SOURCE" ("-" for no id, no source when it has none).
QStringList described(const capture::CommentEntries& read) {
    QStringList items;
    for (const capture::CommentItem& item : read.items) {
        QString kind;
        switch (item.kind) {
        case capture::CommentKind::Trackback:
            kind = QStringLiteral("trackback");
            break;
        case capture::CommentKind::Pingback:
            kind = QStringLiteral("pingback");
            break;
        case capture::CommentKind::Ping:
            kind = QStringLiteral("ping");
            break;
        case capture::CommentKind::Comment:
            kind = QStringLiteral("comment");
            break;
        }
        QString line = (item.id.isEmpty() ? QStringLiteral("-") : item.id) + u' ' + kind;
        if (!item.source.isEmpty())
            line += u' ' + item.source;
        items << line;
    }
    return items;
}

} // namespace

capture::CommentEntries WordPressEntriesTest::read(const QString& page,
                                                   capture::CommentSteps steps) {
    capture::CommentEntries read;
    testsupport::onAFiber([&] {
        const capture::LoadResult loaded =
            capture_->load(server_->url("/" + page + "/").toString());
        if (loaded.kind != capture::LoadResult::Kind::Body)
            qFatal("%s did not load", qPrintable(page));
        read = capture::readCommentEntries(*capture_, steps);
    });
    return read;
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

void WordPressEntriesTest::entries() {
    QFETCH(QString, page);
    QFETCH(bool, withPingbacks);
    QFETCH(QStringList, expected);
    const capture::CommentEntries marks = read(page, capture::CommentSteps::MarksOnly);
    QVERIFY(!marks.classic);
    QCOMPARE(entriesOf(marks, withPingbacks), expected);
}

void WordPressEntriesTest::readings_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("withPingbacks");
    QTest::addColumn<bool>("classic"); // the page left to the classic rule
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("marksExpected"); // by WordPress's marks alone

    // WordPress's comment-type marks: the core walker, the block template, the themes' own
    // callbacks; a mark inside or around the comment item.
    const QStringList html5Ol{
        "http://pinewold.example/2009/03/on-mountains/",
        QString::fromUtf8("http://blog.example/2009/04/w\xc3\xa4ldchen-und-m\xc3\xbchlen/"
                          "?q=a%20b&r=%E2%80%AE#f\xc3\xbc"),
        "http://xn--bcher-kva.example/eintrag/%C3"};
    QTest::newRow("core walker, html5, ol")
        << "walker-html5-ol" << false << false << html5Ol << html5Ol;
    const QStringList xhtmlUl{"http://first.example/2008/03/listed-too/",
                              "http://second.example/archives/7"};
    QTest::newRow("core walker, xhtml, ul")
        << "walker-xhtml-ul" << false << false << xhtmlUl << xhtmlUl;
    const QStringList blocks{"https://blocks.example/2023/05/on-blocks/"};
    QTest::newRow("block comment template") << "block-theme" << false << false << blocks << blocks;
    const QStringList twelve{"http://twelve.example/2012/03/tracked/"};
    QTest::newRow("Twenty Twelve") << "twentytwelve" << false << false << twelve << twelve;
    const QStringList twelvePings{"http://twelve.example/2012/03/tracked/",
                                  "http://twelve.example/2012/03/pinged/"};
    QTest::newRow("Twenty Twelve, with pingbacks")
        << "twentytwelve" << true << false << twelvePings << twelvePings;
    const QStringList marks{"http://inside.example/2014/02/tracked/",
                            "http://around.example/2014/02/tracked/"};
    QTest::newRow("marks inside and around the item")
        << "inner-mark" << false << false << marks << marks;
    const QStringList marksPings = marks + QStringList{"http://around.example/2014/02/pinged/"};
    QTest::newRow("marks inside and around the item, with pingbacks")
        << "inner-mark" << true << false << marksPings << marksPings;
    const QStringList threaded{"http://deep.example/third-level/",
                               "http://replied.example/2011/02/threads/",
                               "http://nested.example/under-a-trackback/"};
    QTest::newRow("threaded replies") << "threaded" << false << false << threaded << threaded;
    const QStringList paginated{"http://page-two.example/first/",
                                "http://page-two.example/second/"};
    QTest::newRow("paginated comments") << "paginated" << false << false << paginated << paginated;
    const QStringList honest{"http://honest.example/2012/06/the-real-one/"};
    QTest::newRow("comments that write trackback lines")
        << "injected" << false << false << honest << honest;

    // The page's scripts cannot change what the isolated world reads.
    const QStringList untouched{"http://untouched.example/2015/01/tracked/"};
    QTest::newRow("a page that patches the DOM's methods")
        << "tampered" << false << false << untouched << untouched;

    // Twenty Ten's and Twenty Eleven's pings, both kinds written alike, without an id.
    const QStringList ten{"http://tracked.example/2010/07/a-trackback/",
                          "http://pinged.example/2010/07/a-pingback/"};
    QTest::newRow("Twenty Ten") << "twentyten" << false << false << ten << ten;
    const QStringList eleven{"http://eleven.example/2011/05/tracked/",
                             "http://eleven.example/2011/05/pinged/"};
    QTest::newRow("Twenty Eleven") << "twentyeleven" << false << false << eleven << eleven;
    QTest::newRow("Twenty Eleven, with pingbacks")
        << "twentyeleven" << true << false << eleven << eleven;

    // No marks: the items' own headers say "Trackback:", "Trackback by", "Trackback from
    // <cite>", or a garbled "Trackback<a>"; never what a commenter wrote.
    QTest::newRow("templates that announce trackbacks")
        << "announced" << false << false
        << QStringList{"http://colon.example/2008/01/tracked/",
                       "http://by.example/2008/01/tracked/",
                       "http://cite.example/2008/01/tracked/",
                       "http://garbled.example/2008/01/tracked/",
                       "http://manual.example/2008/01/tracked/",
                       "http://threaded.example/2008/01/tracked/",
                       "http://reply-tracked.example/2008/01/under/"}
        << QStringList{};
    // Items that announce nothing give nothing, a commenter's classic line neither.
    QTest::newRow("items without marks or words")
        << "unannounced" << false << false << QStringList{} << QStringList{};

    // A theme's own ping callback beside the marked walker, in one list and apart.
    const QStringList callback{"http://callback.example/2009/05/first/",
                               "http://callback.example/2009/05/second/"};
    QTest::newRow("marked walker, the theme's own ping callback with words")
        << "ping-callback" << false << false << callback << QStringList{};
    QTest::newRow("marked walker, the theme's own ping callback with words, with pingbacks")
        << "ping-callback" << true << false
        << callback + QStringList{"http://callback.example/2009/05/pinged/"} << QStringList{};
    QTest::newRow("marked walker, pings listed apart under their heading")
        << "ping-lists" << false << false
        << QStringList{"http://lists.example/trackbacks/",     "http://lists.example/pingbacks/",
                       "http://lists.example/slash/",          "http://lists.example/and-count/",
                       "http://lists.example/pinglist/",       "http://lists.example/pings-id/",
                       "http://lists.example/trackbacks-list/"}
        << QStringList{};
    QTest::newRow("a garbled Pingback<a> header")
        << "garbled-pingback" << false << false
        << QStringList{"http://garbled.example/2008/02/tracked/"} << QStringList{};
    QTest::newRow("a garbled Pingback<a> header, with pingbacks")
        << "garbled-pingback" << true << false
        << QStringList{"http://garbled.example/2008/02/pinged/",
                       "http://garbled.example/2008/02/tracked/"}
        << QStringList{};

    // No comment items at all: the classic rule reads the markup; marks alone read none.
    QTest::newRow("no comment items")
        << "classic-page" << false << true << QStringList{} << QStringList{};
    QTest::newRow("no comments yet")
        << "no-comments" << false << true << QStringList{} << QStringList{};
}

// The default reading's entries for each shape, or the page left to the classic rule; the
// marks alone (--entries wordpress) on the same page.
void WordPressEntriesTest::readings() {
    QFETCH(QString, page);
    QFETCH(bool, withPingbacks);
    QFETCH(bool, classic);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, marksExpected);
    const capture::CommentEntries all = read(page, capture::CommentSteps::All);
    QCOMPARE(all.classic, classic);
    if (classic)
        QCOMPARE(all.items.size(), std::size_t(0));
    QCOMPARE(entriesOf(all, withPingbacks), expected);
    const capture::CommentEntries marks = read(page, capture::CommentSteps::MarksOnly);
    QVERIFY(!marks.classic);
    QCOMPARE(entriesOf(marks, withPingbacks), marksExpected);
}

void WordPressEntriesTest::items_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("expected");

    // Comments named "Trackback from X" and "Pingback:", and one whose text says "Trackback
    // from <a href>", between a theme's own trackback items, which say so in their header.
    QTest::newRow("marked walker, the theme's own ping callback")
        << "ping-callback"
        << QStringList{"201 comment http://reader.example/",
                       "202 trackback http://callback.example/2009/05/first/",
                       "203 comment",
                       "204 trackback http://callback.example/2009/05/second/",
                       "205 comment",
                       "206 pingback http://callback.example/2009/05/pinged/"};
    // Every kind of heading over a list of pings, and the list's own id or class; not the
    // heading that holds the word in the post's title, nor "Pings"; a marked comment and a
    // bare commenter's link in a list of pings stay what they are.
    QTest::newRow("pings listed apart")
        << "ping-lists"
        << QStringList{"211 comment http://reader.example/",
                       "209 comment",
                       "212 comment http://titled.example/not-a-ping/",
                       "213 ping http://lists.example/trackbacks/",
                       "214 ping http://lists.example/pingbacks/",
                       "215 ping",
                       "216 ping http://lists.example/slash/",
                       "217 ping http://lists.example/and-count/",
                       "218 comment http://lists.example/marked-comment/",
                       "219 ping http://lists.example/pinglist/",
                       "220 ping http://lists.example/pings-id/",
                       "221 ping http://lists.example/trackbacks-list/",
                       "222 comment http://pings.example/every-response/"};
    QTest::newRow("block theme, the author link without a class")
        << "block-names"
        << QStringList{"231 trackback https://unclassed.example/2023/06/tracked/",
                       "232 comment http://named.example/", "233 comment", "234 comment",
                       "235 pingback https://unclassed.example/2023/06/pinged/"};
    QTest::newRow("a garbled Pingback<a> header")
        << "garbled-pingback"
        << QStringList{"241 pingback http://garbled.example/2008/02/pinged/",
                       "242 comment http://named.example/", "243 comment",
                       "244 trackback http://garbled.example/2008/02/tracked/"};
    // A commenter's address is never a trackback's: the text not wrapped in <p>, in the item
    // and in a comment-body block; a name "Trackback from" before a bare link, and before
    // the author's own address; a name "Trackback:" before the Reply link; a ping whose
    // replies stand in a list not of class children.
    QTest::newRow("a commenter's address in five shapes")
        << "hostile-shapes"
        << QStringList{"301 comment",
                       "302 comment",
                       "303 comment",
                       "304 comment http://injected.example/author-url/",
                       "305 comment",
                       "- ping http://ping.example/2010/08/the-ping/",
                       "306 comment http://replier.example/",
                       "307 trackback http://true.example/2010/08/tracked/"};
    // A link ahead of the header, in a title or an excerpt; a source whose address ends in
    // #comment-N on another host; "Pingback from" and "Pingback:"; a permalink of this post.
    QTest::newRow("headers that announce, in more shapes")
        << "announced-more"
        << QStringList{"321 trackback http://titled.example/2010/09/",
                       "322 trackback http://excerpted.example/2010/09/",
                       "323 trackback http://fragment.example/2010/09/post/#comment-9",
                       "324 trackback http://fragment.example/2010/09/classed/#comment-9",
                       "325 pingback http://pinged.example/2010/09/from/",
                       "326 pingback http://pinged.example/2010/09/colon/",
                       "327 comment",
                       "328 comment http://named.example/",
                       "329 comment"};
    // Comments only in the open shadow root of a custom element: the first look finds them.
    QTest::newRow("comments in a custom element's shadow root")
        << "shadow-custom"
        << QStringList{"401 trackback http://custom.example/2024/01/shadowed/", "402 comment"};
    // Comment items among the page's own nodes and in a shadow root beside them, and the
    // words that announce an item in a shadow root inside it: all read where they stand.
    QTest::newRow("comment items beside a shadow root")
        << "shadow-beside"
        << QStringList{"501 trackback http://light.example/2024/02/beside/",
                       "502 trackback http://announced.example/2024/02/words/",
                       "503 pingback http://shadow.example/2024/02/inside/"};
    // Replies are items of their own, in document order, each once.
    QTest::newRow("threaded replies")
        << "threaded"
        << QStringList{"81 comment http://reader.example/",
                       "82 comment http://second.example/",
                       "83 trackback http://deep.example/third-level/",
                       "84 trackback",
                       "85 comment http://blog.example/",
                       "86 trackback http://replied.example/2011/02/threads/",
                       "87 trackback http://nested.example/under-a-trackback/"};
}

// Each comment item of the page as the default reading judges it, with its source.
void WordPressEntriesTest::items() {
    QFETCH(QString, page);
    QFETCH(QStringList, expected);
    const capture::CommentEntries all = read(page, capture::CommentSteps::All);
    QVERIFY(!all.classic);
    QCOMPARE(described(all), expected);
}

void WordPressEntriesTest::withPageLinks_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("marksOnly");
    for (const char* name : kPages)
        for (const bool marksOnly : {false, true})
            QTest::addRow("%s%s", name, marksOnly ? " marks" : "")
                << QString::fromLatin1(name) << marksOnly;
}

// Both readings in one script run, on the same document: the items readCommentEntries()
// gives and, where there are items, the links readCommentPageLinks() gives; a page left to
// the classic rule has no links read.
void WordPressEntriesTest::withPageLinks() {
    QFETCH(QString, page);
    QFETCH(bool, marksOnly);
    const capture::CommentSteps steps =
        marksOnly ? capture::CommentSteps::MarksOnly : capture::CommentSteps::All;
    capture::CommentEntries alone;
    capture::CommentPageLinks linksAlone;
    capture::CommentsOfPage both;
    testsupport::onAFiber([&] {
        const capture::LoadResult loaded =
            capture_->load(server_->url("/" + page + "/").toString());
        if (loaded.kind != capture::LoadResult::Kind::Body)
            qFatal("%s did not load", qPrintable(page));
        alone = capture::readCommentEntries(*capture_, steps);
        if (!alone.classic)
            linksAlone = capture::readCommentPageLinks(*capture_);
        both = capture::readCommentsOfPage(*capture_, steps, true);
    });
    QCOMPARE(both.entries.classic, alone.classic);
    QCOMPARE(described(both.entries), described(alone));
    QCOMPARE(both.pageLinks.numbers, linksAlone.numbers);
    QCOMPARE(int(both.pageLinks.form), int(linksAlone.form));
    QCOMPARE(both.pageLinks.current, linksAlone.current);
    QCOMPARE(both.pageLinks.responses, linksAlone.responses);
}

void WordPressEntriesTest::pageLinks_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QList<int>>("numbers");
    // Links of SVG drawings (their href no string) beside HTML's: read past, not taken.
    QTest::newRow("SVG links") << "svg-links" << QStringList{"http://source.example/on-icons/"}
                               << QList<int>{2};
}

// The entries and the comment-page numbers of a page read with its links in one run.
void WordPressEntriesTest::pageLinks() {
    QFETCH(QString, page);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, numbers);
    capture::CommentsOfPage read;
    testsupport::onAFiber([&] {
        const capture::LoadResult loaded =
            capture_->load(server_->url("/" + page + "/").toString());
        if (loaded.kind != capture::LoadResult::Kind::Body)
            qFatal("%s did not load", qPrintable(page));
        read = capture::readCommentsOfPage(*capture_, capture::CommentSteps::All, true);
    });
    QVERIFY(!read.entries.classic);
    QCOMPARE(entriesOf(read.entries, false), expected);
    QCOMPARE(QList<int>(read.pageLinks.numbers.begin(), read.pageLinks.numbers.end()), numbers);
}

// No main is written out in this file; the macro takes the test class for it. The include after it
// brings in moc's output, which a Q_OBJECT class declared in a .cpp file needs, and it has to come
// after the class definition.
LINTWICK_ENGINE_TEST_MAIN(WordPressEntriesTest)
#include "WordPressEntriesTest.moc"
