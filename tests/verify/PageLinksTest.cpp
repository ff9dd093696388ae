// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The links verification reads from a source page: A and AREA hrefs of the HTML document,
// resolved against its base, from bytes in the page's own encoding.
#include "verify/PageLinks.h"

#include <QTest>

// Runs HTML bodies through verify::pageLinks and compares the links it returns with what a table
// row expects. Qt Test fills the table from the slot whose name ends in _data, then calls the
// matching test once per row. One pair covers which links are found, how they are resolved and how
// bytes are decoded. The other covers when a page is refused, which shows as a result without a
// value, not as an empty list.
class PageLinksTest : public QObject {
    Q_OBJECT
private slots:
    void links_data();
    void links();
    void nesting_data();
    void nesting();
};

void PageLinksTest::links_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QStringList>("expected");
    const QByteArray html = "text/html";
    // Every row is read as the page http://source.example/dir/page.html.

    QTest::newRow("absolute and relative")
        << QByteArray("<p><a href='http://other.example/x'>x</a> <a href=\"/top\">t</a> "
                      "<a href=sub/y>y</a> <a href='../up'>u</a> <a href='?q=1'>q</a> "
                      "<a href='//cdn.example/z'>z</a>")
        << html
        << QStringList{"http://other.example/x",
                       "http://source.example/top",
                       "http://source.example/dir/sub/y",
                       "http://source.example/up",
                       "http://source.example/dir/page.html?q=1",
                       "http://cdn.example/z"};
    QTest::newRow("area elements")
        << QByteArray("<map name=m><area href='/a' shape=rect coords='0,0,1,1'></map>") << html
        << QStringList{"http://source.example/a"};
    QTest::newRow("a base element")
        << QByteArray("<head><base href='http://base.example/in/'></head><a href='p'>p</a>") << html
        << QStringList{"http://base.example/in/p"};
    QTest::newRow("a relative base")
        << QByteArray("<head><base href='/other/'></head><a href='p'>p</a>") << html
        << QStringList{"http://source.example/other/p"};
    // A base without an href does not count as the first, so /one/ is taken, resolved against the
    // page itself, and /two/ is ignored: p becomes /one/p.
    QTest::newRow("the first base counts")
        << QByteArray("<base target=_top><base href='/one/'><base href='/two/'><a href=p>p</a>")
        << html << QStringList{"http://source.example/one/p"};
    // The link comes before the base and still ends up under /late/, so no link can be resolved
    // until the whole document has been searched for a base.
    QTest::newRow("a base in the body counts for links before it")
        << QByteArray("<a href=p>p</a><base href='/late/'>") << html
        << QStringList{"http://source.example/late/p"};
    // Blanks and line breaks at the ends go, and so do the newline and the tab inside: pa,
    // newline, th, tab, slash becomes path/.
    QTest::newRow("white space around and inside")
        << QByteArray("<a href='  \n http://other.example/pa\nth\t/ \r\n'>x</a>") << html
        << QStringList{"http://other.example/path/"};
    QTest::newRow("character references")
        << QByteArray("<a href='/p?a=1&amp;b=2&#38;c=&quot;'>x</a>") << html
        << QStringList{"http://source.example/p?a=1&b=2&c=%22"};
    QTest::newRow("a fragment stays") << QByteArray("<a href='#c'>c</a>") << html
                                      << QStringList{"http://source.example/dir/page.html#c"};
    // Only the last element gives a link: an empty href is a relative reference to the page
    // itself. The A tags in SCRIPT, in TEXTAREA and in the comment are never parsed as elements.
    QTest::newRow("what is not a link")
        << QByteArray("<head><link rel=canonical href='/l'><script>document.write("
                      "'<a href=\"/s\">s</a>')</script></head><body><img src='/i'> "
                      "http://source.example/text <!-- <a href='/c'>c</a> --> <a name=x>x</a>"
                      "<textarea><a href='/t'>t</a></textarea><a href=''>self</a>")
        << html << QStringList{"http://source.example/dir/page.html"};
    // HTML parsing moves an A directly inside TABLE out in front of the table, so it is still
    // found and comes before the link in the cell.
    QTest::newRow("markup that is not well formed")
        << QByteArray("<table><a href=/in-table><tr><td><a href='/cell'>c</table><p><a "
                      "href=/after") // an unfinished tag at the end is no element
        << html << QStringList{"http://source.example/in-table", "http://source.example/cell"};
    QTest::newRow("UTF-8 without a charset") << QByteArray("<a href='/w\xc3\xa4ld'>w</a>") << html
                                             << QStringList{"http://source.example/w%C3%A4ld"};
    // The single byte e4 is the letter UTF-8 writes as c3 a4. Paths are percent-encoded as UTF-8
    // whatever the page's encoding.
    QTest::newRow("windows-1252 from the header")
        << QByteArray("<a href='/w\xe4ld'>w</a>") << QByteArray("text/html; charset=windows-1252")
        << QStringList{"http://source.example/w%C3%A4ld"};
    QTest::newRow("a quoted charset")
        << QByteArray("<a href='/w\xe4ld'>w</a>") << QByteArray("text/html;Charset=\"ISO-8859-1\"")
        << QStringList{"http://source.example/w%C3%A4ld"};
    QTest::newRow("windows-1252 from a meta element")
        << QByteArray("<meta charset=windows-1252><a href='/w\xe4ld'>w</a>") << html
        << QStringList{"http://source.example/w%C3%A4ld"};
    QTest::newRow("an http-equiv meta element")
        << QByteArray("<meta http-equiv=Content-Type content='text/html; charset=iso-8859-1'>"
                      "<a href='/w\xe4ld'>w</a>")
        << html << QStringList{"http://source.example/w%C3%A4ld"};
    // A lone e4 is not valid UTF-8, so obeying the META here would lose the letter.
    QTest::newRow("the header before a meta element")
        << QByteArray("<meta charset=utf-8><a href='/w\xe4ld'>w</a>")
        << QByteArray("text/html; charset=windows-1252")
        << QStringList{"http://source.example/w%C3%A4ld"};
    // Were the header obeyed, c3 a4 would be read as two characters and give %C3%83%C2%A4.
    QTest::newRow("a byte order mark before the header")
        << QByteArray("\xef\xbb\xbf<a href='/w\xc3\xa4ld'>w</a>")
        << QByteArray("text/html; charset=windows-1252")
        << QStringList{"http://source.example/w%C3%A4ld"};
    // Eleven UTF-16 units make 22 bytes; the length is passed because the zero byte in each unit
    // would end a plain C string early.
    QTest::newRow("UTF-16 with its mark")
        << QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(u"<a href=/x>"), 22)
        << html << QStringList{"http://source.example/x"};
    QTest::newRow("an unknown charset is read as UTF-8")
        << QByteArray("<a href='/w\xc3\xa4ld'>w</a>") << QByteArray("text/html; charset=bogus")
        << QStringList{"http://source.example/w%C3%A4ld"};
    // The at signs are replaced by NUL afterwards, since a NUL inside the literal would end the
    // body there.
    QTest::newRow("NUL bytes")
        << QByteArray("<a href='/a'>@</a>@<a href='/b'>b</a>").replace('@', '\0') << html
        << QStringList{"http://source.example/a", "http://source.example/b"};
    // An empty body is a page that was read and has no links, not a refused one: links() requires
    // a value before it compares.
    QTest::newRow("no markup at all") << QByteArray() << html << QStringList{};
}

void PageLinksTest::links() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QStringList, expected);
    QStringList links;
    const auto read = verify::pageLinks(
        body, QUrl(QStringLiteral("http://source.example/dir/page.html")), contentType);
    QVERIFY(read);
    for (const QUrl& link : *read)
        links.append(link.toString(QUrl::FullyEncoded));
    QCOMPARE(links, expected);
}

// A page that nests elements deeply is read while that stays cheap, and refused (without
// being parsed) when the parser would take long; the estimate does not count elements
// whose end tag is implied, nor end tags that close nothing.
void PageLinksTest::nesting_data() {
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("read");
    QTest::newRow("2000 nested DIVs") << QByteArray("<div>") << 2000 << true;
    QTest::newRow("a million DIVs") << QByteArray("<div>") << 1'000'000 << false;
    // No DIV is open, so these end tags close nothing and the SPANs nest 500,000 deep; subtracting
    // one for every end tag would make the depth look like zero.
    QTest::newRow("SPANs with end tags of another name")
        << QByteArray("<span></div>") << 500'000 << false;
    QTest::newRow("a million closed DIVs") << QByteArray("<div>x</div>") << 1'000'000 << true;
    // A new P closes the open one, as LI does below, and BR never has content, so none of the
    // three nests.
    QTest::newRow("a million unclosed paragraphs") << QByteArray("<p>x") << 1'000'000 << true;
    QTest::newRow("a million list items") << QByteArray("<li>x") << 1'000'000 << true;
    QTest::newRow("a million line breaks") << QByteArray("<br>") << 1'000'000 << true;
}

void PageLinksTest::nesting() {
    QFETCH(QByteArray, unit);
    QFETCH(int, count);
    QFETCH(bool, read);
    QByteArray body = "<a href='/first'>first</a>" + unit.repeated(count);
    const auto links = verify::pageLinks(body, QUrl(QStringLiteral("http://s.example/")));
    QCOMPARE(links.has_value(), read);
    // A refused page has no value to look into, so the first link is checked only for rows that
    // are read.
    if (read)
        QCOMPARE(links->value(0), QUrl(QStringLiteral("http://s.example/first")));
}

QTEST_GUILESS_MAIN(PageLinksTest)
#include "PageLinksTest.moc"
