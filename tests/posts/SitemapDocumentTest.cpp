// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One sitemap's bytes, read without a network: which <loc> are pages or sitemaps, and the
// one line that says why a document is not read (malformed, no sitemap, a DOCTYPE and its
// entities, a <loc> that is no web address). And which entries of WordPress's own index
// a run leaves out.
#include "posts/SitemapDocument.h"
#include "posts/PostsError.h"
#include "posts/WordPressSitemaps.h"

#include <QTest>

namespace {

// Passed to parseSitemap() as the document's own address. refuses_data() spells the same address
// out in its error prefix, so the two must change together.
const QUrl kSource(QStringLiteral("http://b.example/s.xml"));

// The head WordPress writes: the declaration, then its stylesheet's instruction.
const QByteArray kWordPressHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<?xml-stylesheet type=\"text/xsl\" "
                                  "href=\"http://b.example/wp-sitemap.xsl\" ?>\n";
const QByteArray kNamespace = "http://www.sitemaps.org/schemas/sitemap/0.9";

QByteArray urlset(const QByteArray& entries) {
    return kWordPressHead + "<urlset xmlns=\"" + kNamespace + "\">" + entries + "</urlset>\n";
}

// Full encoding makes the comparison see escapes, such as %20 for a space, that a prettier form of
// the address could hide.
QStringList locations(const posts::SitemapDocument& document) {
    QStringList all;
    for (const QUrl& location : document.locations)
        all << location.toString(QUrl::FullyEncoded);
    return all;
}

} // namespace

// Qt Test runs each slot once for each row that the slot of the same name with _data adds. The
// rows hold the documents and the expected results, and the slots hold the checks, so a new case
// is usually a new row.
class SitemapDocumentTest : public QObject {
    Q_OBJECT
private slots:
    void reads_data();
    void reads();
    void refuses_data();
    void refuses();
    void wordPressEntries_data();
    void wordPressEntries();
};

void SitemapDocumentTest::reads_data() {
    // A column's name and type must match a QFETCH in reads(), and each row must give its values
    // in this order. A wrong type stops the test at run time, not when it is built.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("index");
    QTest::addColumn<QStringList>("locations");

    QTest::newRow("WordPress posts")
        << urlset("<url><loc>http://b.example/2009/04/first/</loc>"
                  "<lastmod>2009-04-12T10:00:00+00:00</lastmod></url>"
                  "<url><loc>http://b.example/2009/04/second/</loc></url>")
        << false
        << QStringList{"http://b.example/2009/04/first/", "http://b.example/2009/04/second/"};
    // The users' sitemap stays in the result: parsing lists what the index holds, and leaving
    // entries out is the separate question that wordPressEntries() tests.
    QTest::newRow("WordPress index")
        << kWordPressHead + "<sitemapindex xmlns=\"" + kNamespace +
               "\">"
               "<sitemap><loc>http://b.example/wp-sitemap-posts-post-1.xml</loc></sitemap>"
               "<sitemap><loc>http://b.example/wp-sitemap-users-1.xml</loc></sitemap>"
               "</sitemapindex>"
        << true
        << QStringList{"http://b.example/wp-sitemap-posts-post-1.xml",
                       "http://b.example/wp-sitemap-users-1.xml"};
    // The white space around the address goes, and &amp; becomes a plain & in the query.
    QTest::newRow("no namespace, white space, an entity")
        << QByteArray("<urlset>\n  <url>\n    <loc>\n      http://b.example/?p=1&amp;c=2\n"
                      "    </loc>\n  </url>\n</urlset>")
        << false << QStringList{"http://b.example/?p=1&c=2"};
    // Elements count by their namespace, so the prefix s: makes no difference.
    QTest::newRow("a prefix for the sitemap namespace")
        << "<s:urlset xmlns:s=\"" + kNamespace +
               "\"><s:url><s:loc>http://b.example/a</s:loc>"
               "</s:url></s:urlset>"
        << false << QStringList{"http://b.example/a"};
    // Three things that look like pages but are not: a loc in the image namespace, a link in an
    // attribute, and a <loc> directly under the root instead of in a <url>. Only /a remains.
    QTest::newRow("extensions are no pages")
        << urlset("<url><loc>http://b.example/a</loc>"
                  "<image:image xmlns:image=\"http://www.google.com/schemas/sitemap-image/1.1\">"
                  "<image:loc>http://b.example/photo.jpg</image:loc></image:image>"
                  "<xhtml:link xmlns:xhtml=\"http://www.w3.org/1999/xhtml\" rel=\"alternate\" "
                  "hreflang=\"de\" href=\"http://b.example/de/a\"/></url>"
                  "<loc>http://b.example/outside-an-entry</loc>")
        << false << QStringList{"http://b.example/a"};
    QTest::newRow("comments") << urlset("<!-- <url><loc>http://b.example/no</loc></url> -->"
                                        "<url><!-- x --><loc>http://b.example/yes</loc></url>")
                              << false << QStringList{"http://b.example/yes"};
    // Byte FC is ü in Latin-1, and C3 BC is the same letter in UTF-8. The two agree only if the
    // declared encoding was used to decode the body.
    QTest::newRow("Latin-1 declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><urlset><url>"
                      "<loc>http://b.example/m\xFChlen</loc></url></urlset>")
        << false << QStringList{QString::fromUtf8("http://b.example/m\xC3\xBChlen")};
    QTest::newRow("a space, mended as a browser would")
        << urlset("<url><loc>http://b.example/a b/</loc></url>") << false
        << QStringList{"http://b.example/a%20b/"};
    // A root without entries is a valid sitemap with no pages. The row "nothing" in refuses_data()
    // is the other case: no bytes at all, which is an error.
    QTest::newRow("empty") << urlset("") << false << QStringList{};
}

void SitemapDocumentTest::reads() {
    QFETCH(QByteArray, body);
    QFETCH(bool, index);
    QFETCH(QStringList, locations);
    const posts::SitemapDocument document = posts::parseSitemap(body, kSource);
    // An index is told apart from everything else here, so index is false for a <urlset>.
    QCOMPARE(document.kind == posts::SitemapKind::Index, index);
    QStringList expected;
    // Expected addresses pass through QUrl with the same encoding as the parsed ones, so a row may
    // write ü and still match %C3%BC.
    for (const QString& location : locations)
        expected << QUrl(location).toString(QUrl::FullyEncoded);
    // The leading :: is needed because the fetched variable of the same name hides the helper
    // function.
    QCOMPARE(::locations(document), expected);
}

void SitemapDocumentTest::refuses_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("error"); // the start of the error

    const QString prefix = QStringLiteral("sitemap http://b.example/s.xml: ");
    QTest::newRow("tags that do not match")
        << QByteArray("<urlset>\n<url>\n<loc>http://b.example/a</url>\n</urlset>")
        << prefix + "not well-formed XML at line 3: ";
    QTest::newRow("cut short") << QByteArray("<urlset>\n<url><loc>http://b.ex")
                               << prefix + "not well-formed XML at line 2: ";
    QTest::newRow("nothing") << QByteArray() << prefix + "not well-formed XML at line 1: ";
    // XML itself knows only amp, lt, gt, quot and apos. Names from HTML such as nbsp need a
    // declaration.
    QTest::newRow("an entity nobody declared")
        << urlset("<url><loc>http://b.example/&nbsp;</loc></url>")
        << prefix + "not well-formed XML at line 3: ";
    // The tags match here, but a <loc> may hold only text. The refusal uses the same words as for
    // malformed XML.
    QTest::newRow("an element inside <loc>")
        << urlset("<url><loc>http://b.example/<b>a</b></loc></url>")
        << prefix + "not well-formed XML at line 3: ";
    QTest::newRow("an HTML page") << QByteArray("<html><body>Not found</body></html>")
                                  << prefix + "not a sitemap (its root element is <html>)";
    QTest::newRow("a feed") << QByteArray("<?xml version=\"1.0\"?><rss><channel/></rss>")
                            << prefix + "not a sitemap (its root element is <rss>)";
    // A DOCTYPE is refused even when it declares no entities.
    QTest::newRow("a DOCTYPE") << QByteArray(
                                      "<?xml version=\"1.0\"?>\n<!DOCTYPE urlset>\n<urlset/>")
                               << prefix + "holds a DOCTYPE at line 2, which a sitemap does not";
    QTest::newRow("billion laughs")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE urlset [\n"
                      " <!ENTITY a \"lol\">\n"
                      " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                      " <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                      " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                      " <!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                      " <!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
                      " <!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
                      " <!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n"
                      " <!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">\n"
                      "]>\n<urlset><url><loc>http://b.example/&i;</loc></url></urlset>")
        << prefix + "holds a DOCTYPE at line 12, which a sitemap does not";
    QTest::newRow("an external entity")
        << QByteArray("<!DOCTYPE urlset [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                      "<urlset><url><loc>http://b.example/&x;</loc></url></urlset>")
        << prefix + "holds a DOCTYPE at line 1, which a sitemap does not";
    QTest::newRow("a script address")
        << urlset("<url><loc>http://b.example/a</loc></url>\n<url><loc>javascript:alert(1)</loc>"
                  "</url>")
        << prefix + "<loc> at line 4 is not an http or https address: javascript:alert(1)";
    QTest::newRow("a local file") << urlset("<url><loc>file:///etc/passwd</loc></url>")
                                  << prefix + "<loc> at line 3 is not an http or https "
                                              "address: file:///etc/passwd";
    // Relative addresses are not resolved against the sitemap's own address.
    QTest::newRow("a relative address")
        << urlset("<url><loc>/2009/04/a/</loc></url>")
        << prefix + "<loc> at line 3 is not an http or https address: /2009/04/a/";
    QTest::newRow("no host") << urlset("<url><loc>http://</loc></url>")
                             << prefix + "<loc> at line 3 is not an http or https address: ";
    // The blank is trimmed like any white space around an address, which leaves an empty one.
    QTest::newRow("empty") << urlset("<url><loc> </loc></url>")
                           << prefix + "<loc> at line 3 is not an http or https address: ";
    QTest::newRow("outside text is escaped")
        << urlset("<url><loc>ftp://b.example/\xE2\x80\xAEtxt.exe</loc></url>")
        << prefix + "<loc> at line 3 is not an http or https address: "
                    "ftp://b.example/\\u202etxt.exe";
    // The length is given because the data holds zero bytes: without it the array would end after
    // the first three.
    QTest::newRow("gzip") << QByteArray("\x1f\x8b\x08\x00\x00\x00", 6)
                          << prefix + "compressed with gzip, which is not read: give the "
                                      "uncompressed sitemap";
}

void SitemapDocumentTest::refuses() {
    QFETCH(QByteArray, body);
    QFETCH(QString, error);
    try {
        posts::parseSitemap(body, kSource);
        // Reached only when parseSitemap() returns, so a document that is read by mistake fails
        // the row instead of passing unseen.
        QFAIL("read a document that should be refused");
    } catch (const posts::PostsError& refused) {
        const QString message = QString::fromStdString(refused.what());
        // Only the start is compared, because the parser's own wording may follow the line number.
        QVERIFY2(message.startsWith(error), qPrintable(message));
        QVERIFY2(!message.contains(u'\n'), qPrintable(message));
    }
}

// leftOut is true for entries of WordPress's index that list neither posts nor pages.
void SitemapDocumentTest::wordPressEntries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("leftOut");

    QTest::newRow("posts") << "https://b.example/wp-sitemap-posts-post-1.xml" << false;
    QTest::newRow("posts, page 12") << "https://b.example/wp-sitemap-posts-post-12.xml" << false;
    QTest::newRow("pages") << "https://b.example/blog/wp-sitemap-posts-page-1.xml" << false;
    QTest::newRow("categories") << "https://b.example/wp-sitemap-taxonomies-category-1.xml" << true;
    QTest::newRow("tags") << "https://b.example/wp-sitemap-taxonomies-post_tag-3.xml" << true;
    QTest::newRow("users") << "https://b.example/wp-sitemap-users-1.xml" << true;
    // The name starts like that of the posts, so the type after "posts-" decides, and only post
    // and page are kept.
    QTest::newRow("another post type")
        << "https://b.example/wp-sitemap-posts-product-1.xml" << true;
    QTest::newRow("the index itself") << "https://b.example/wp-sitemap.xml" << false;
    // Without pretty permalinks WordPress names its sitemaps in the query, so the same decisions
    // must come from sitemap and sitemap-subtype.
    QTest::newRow("plain posts") << "https://b.example/?sitemap=posts&sitemap-subtype=post&paged=1"
                                 << false;
    QTest::newRow("plain pages") << "https://b.example/?sitemap=posts&sitemap-subtype=page&paged=2"
                                 << false;
    QTest::newRow("plain users") << "https://b.example/?sitemap=users&paged=1" << true;
    QTest::newRow("plain categories")
        << "https://b.example/?sitemap=taxonomies&sitemap-subtype=category&paged=1" << true;
    QTest::newRow("plain index") << "https://b.example/?sitemap=index" << false;
    QTest::newRow("another maker's sitemap") << "https://b.example/post-sitemap.xml" << false;
    // Kept although it lists categories, because only WordPress's own names are judged.
    QTest::newRow("another maker's categories")
        << "https://b.example/category-sitemap.xml" << false;
}

void SitemapDocumentTest::wordPressEntries() {
    QFETCH(QString, entry);
    QFETCH(bool, leftOut);
    QCOMPARE(posts::isWordPressSitemapWithoutPosts(QUrl(entry)), leftOut);
}

// A main() without a GUI application, so the test runs on a machine with no display. The moc file
// is included after it because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(SitemapDocumentTest)
#include "SitemapDocumentTest.moc"
