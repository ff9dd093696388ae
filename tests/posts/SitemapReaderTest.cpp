// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Whole sitemaps read from a real server on 127.0.0.1: the pages of a sitemap, of an index
// and of indexes within it, in document order and each once; WordPress's own index, of
// which only the posts' and pages' sitemaps are followed; and the one line that ends a
// reading (a malformed sitemap, one too deep, too big, too many, a redirect loop, an HTTP
// error, a fetch that never ends, a whole reading past its deadline, a DOCTYPE).
#include "posts/SitemapReader.h"
#include "posts/PostsError.h"
#include "tests/support/TestHttpServer.h"

#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

#ifndef LINTWICK_PROJECT_VERSION
#error "the build gives LINTWICK_PROJECT_VERSION, project()'s version"
#endif

namespace {

// A route of the test server. In bodies, locations and expected texts "@" stands for the
// server's address (http://127.0.0.1:<port>).
struct Route {
    // serve() turns each kind into one call on the test server: Bytes a normal answer, Redirect
    // one whose location is the body, Hangs an answer that begins with the body and never
    // finishes, Raw the body sent as the complete answer, headers included.
    enum Kind { Bytes, Redirect, Hangs, Raw };
    Kind kind = Bytes;
    QString path;
    QByteArray body; // the location of a redirect, the whole answer of Raw
    // Read for Bytes and Redirect only: Hangs takes no status, and Raw carries its own in its
    // status line.
    int status = 200;
};
using Routes = QList<Route>;

const QByteArray kNamespace = "http://www.sitemaps.org/schemas/sitemap/0.9";

// As WordPress writes them: the declaration, its stylesheet's instruction, then the root
// with its entries on one line.
QByteArray wordPressDocument(const QByteArray& root, const QByteArray& stylesheet,
                             const QByteArray& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?xml-stylesheet type=\"text/xsl\" "
           "href=\"@/" +
           stylesheet + "\" ?>\n<" + root + " xmlns=\"" + kNamespace + "\">" + entries + "</" +
           root + ">\n";
}

// The paths go into the XML as they are, without escaping, so a row must write an ampersand as
// "&amp;" itself. The "@" before each path stays in the text until the server's address is known.
QByteArray pages(const QStringList& paths) {
    QByteArray entries;
    for (const QString& path : paths)
        entries += "<url><loc>@" + path.toUtf8() +
                   "</loc><lastmod>2009-04-12T10:00:00+00:00"
                   "</lastmod></url>";
    return wordPressDocument("urlset", "wp-sitemap.xsl", entries);
}

// Like pages(), but each entry names another sitemap. Entries may repeat or point back at an index
// already listed, which the tests use to build duplicates and cycles.
QByteArray index(const QStringList& paths) {
    QByteArray entries;
    for (const QString& path : paths)
        entries += "<sitemap><loc>@" + path.toUtf8() + "</loc></sitemap>";
    return wordPressDocument("sitemapindex", "wp-sitemap-index.xsl", entries);
}

Route bytes(const QString& path, const QByteArray& body, int status = 200) {
    return Route{Route::Bytes, path, body, status};
}

// The location may be a bare path, which the reader has to resolve against the redirecting
// address, or a full address written with "@".
Route redirect(const QString& path, const QByteArray& location, int status = 302) {
    return Route{Route::Redirect, path, location, status};
}

// The parameter is a plain function pointer, so a row's lambda must capture nothing; nullptr keeps
// the options as set here.
posts::SitemapOptions bounds(void (*change)(posts::SitemapOptions&)) {
    posts::SitemapOptions options;
    // Set before the row's change runs, so that a row can still replace it, as the one for an
    // answer that never ends does with 300 milliseconds.
    options.fetchTimeout = std::chrono::seconds(10);
    if (change)
        change(options);
    return options;
}

} // namespace

// Qt Test keeps the cells of a data table as QVariant, so both types must be declared to the
// meta-type system before addColumn() and QFETCH can use them. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Routes)
Q_DECLARE_METATYPE(posts::SitemapOptions)

class SitemapReaderTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with its table by name: reads_data() runs once to build the rows, then
    // reads() runs for each row. fails_data() and fails() work the same way.
    void reads_data();
    void reads();
    void fails_data();
    void fails();
    void eachSitemapFetchedOnce();
    void leftOutSitemapsNotFetched();
    void refusedConnection();
    void notAWebAddress();
    void noCookiesNoCredentials();
    void compressed();
    void userAgent();
    void stoppedAtOnce();

private:
    void serve(testsupport::TestHttpServer& server, const Routes& routes);
    // Puts the same address into an expected text as serve() puts into the bodies, so both sides
    // of a comparison agree on a port known only at run time. The text is taken by value because
    // replace() changes it in place.
    QString here(testsupport::TestHttpServer& server, QString text) const {
        return text.replace(u'@', server.url("").toString());
    }
};

void SitemapReaderTest::serve(testsupport::TestHttpServer& server, const Routes& routes) {
    const QByteArray base = server.url("").toString().toUtf8();
    // A copy, not a reference, because the next line rewrites the body and the row's own routes
    // are const. The replacement covers every "@" in the body whatever the kind, so a body cannot
    // hold a literal one.
    for (Route route : routes) {
        route.body.replace('@', base);
        switch (route.kind) {
        case Route::Bytes:
            server.serveBytes(route.path, route.body, "application/xml; charset=UTF-8",
                              route.status);
            break;
        case Route::Redirect:
            server.serveRedirect(route.path, route.body, route.status);
            break;
        case Route::Hangs:
            server.serveNeverEnding(route.path, route.body);
            break;
        case Route::Raw:
            server.serveRaw(route.path, route.body);
            break;
        }
    }
}

// Each row gives the routes to serve, the bounds, the path to start from, and the exact list of
// pages expected, in order.
void SitemapReaderTest::reads_data() {
    QTest::addColumn<Routes>("routes");
    QTest::addColumn<posts::SitemapOptions>("options");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("addresses");

    // Four entries give three addresses: the second "/a/" is dropped and the first keeps its
    // place. The last entry's "&amp;" must come back as a plain "&", since the reader gives the
    // address and not its XML text.
    QTest::newRow("a sitemap, duplicates dropped")
        << Routes{bytes("/s.xml", pages({"/a/", "/b/", "/a/", "/c/?p=1&amp;x=2"}))}
        << bounds(nullptr) << "/s.xml" << QStringList{"@/a/", "@/b/", "@/c/?p=1&x=2"};

    // The pages of each sitemap where the index lists it, an index within it included.
    QTest::newRow("an index with nested sitemaps")
        << Routes{bytes("/index.xml", index({"/s1.xml", "/nested.xml", "/s2.xml"})),
                  bytes("/nested.xml", index({"/s3.xml", "/s1.xml"})),
                  bytes("/s1.xml", pages({"/a/", "/b/"})), bytes("/s3.xml", pages({"/c/", "/a/"})),
                  bytes("/s2.xml", pages({"/d/"}))}
        << bounds(nullptr) << "/index.xml" << QStringList{"@/a/", "@/b/", "@/c/", "@/d/"};

    // The category, tag and author sitemaps are served as well, so following one of them would
    // show up as an extra page in the result and not as an HTTP 404. The expected order is that of
    // the index: both post sitemaps, then the pages.
    QTest::newRow("WordPress's own index: its posts and pages")
        << Routes{bytes(
                      "/wp-sitemap.xml",
                      index({"/wp-sitemap-posts-post-1.xml", "/wp-sitemap-posts-post-2.xml",
                             "/wp-sitemap-posts-page-1.xml",
                             "/wp-sitemap-taxonomies-category-1.xml",
                             "/wp-sitemap-taxonomies-post_tag-1.xml", "/wp-sitemap-users-1.xml"})),
                  bytes("/wp-sitemap-posts-post-1.xml",
                        pages({"/2009/04/first/", "/2009/04/second/"})),
                  bytes("/wp-sitemap-posts-post-2.xml", pages({"/2009/05/third/"})),
                  bytes("/wp-sitemap-posts-page-1.xml", pages({"/", "/about/"})),
                  bytes("/wp-sitemap-taxonomies-category-1.xml", pages({"/category/news/"})),
                  bytes("/wp-sitemap-taxonomies-post_tag-1.xml", pages({"/tag/hills/"})),
                  bytes("/wp-sitemap-users-1.xml", pages({"/author/admin/"}))}
        << bounds(nullptr) << "/wp-sitemap.xml"
        << QStringList{"@/2009/04/first/", "@/2009/04/second/", "@/2009/05/third/", "@/",
                       "@/about/"};

    // i0, i1 and i2 are three indexes, just the bound of 3; the sitemap of pages at the end does
    // not count as a level. The row "too deep" in fails_data() adds one more index and fails.
    QTest::newRow("indexes as deep as allowed")
        << Routes{bytes("/i0.xml", index({"/i1.xml"})), bytes("/i1.xml", index({"/i2.xml"})),
                  bytes("/i2.xml", index({"/s.xml"})), bytes("/s.xml", pages({"/deep/"}))}
        << bounds([](posts::SitemapOptions& o) { o.maxIndexDepth = 3; }) << "/i0.xml"
        << QStringList{"@/deep/"};

    // The two sitemaps list four entries, /a/, /b/, /b/ and /c/, but only three distinct
    // addresses, so a bound of 3 holds. Counting entries before dropping duplicates would break
    // this row.
    QTest::newRow("as many addresses as allowed, a duplicate counted once")
        << Routes{bytes("/index.xml", index({"/s1.xml", "/s2.xml"})),
                  bytes("/s1.xml", pages({"/a/", "/b/"})), bytes("/s2.xml", pages({"/b/", "/c/"}))}
        << bounds([](posts::SitemapOptions& o) { o.maxAddresses = 3; }) << "/index.xml"
        << QStringList{"@/a/", "@/b/", "@/c/"};

    // Two steps with different statuses and both forms of location: the first is a bare path, the
    // second a full address.
    QTest::newRow("redirects followed")
        << Routes{redirect("/old.xml", "/moved.xml", 301), redirect("/moved.xml", "@/new.xml", 302),
                  bytes("/new.xml", pages({"/a/"}))}
        << bounds(nullptr) << "/old.xml" << QStringList{"@/a/"};

    // A sitemap with no entries is a valid reading with no pages, not an error.
    QTest::newRow("an empty sitemap")
        << Routes{bytes("/s.xml", pages({}))} << bounds(nullptr) << "/s.xml" << QStringList{};

    // The answer has no Content-Length, so its end is the closing of the connection. The 2000
    // spaces after the root are white space that XML allows there, and the whole body stays under
    // the bound of 4096.
    QTest::newRow("a body without a length")
        << Routes{Route{Route::Raw, "/s.xml",
                        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n" +
                            pages({"/a/"}) + QByteArray(2000, ' ')}}
        << bounds([](posts::SitemapOptions& o) { o.maxSitemapBytes = 4096; }) << "/s.xml"
        << QStringList{"@/a/"};
}

// Serves the row's routes on a server of its own, reads from the start path and compares the whole
// list, so that a missing, extra or misplaced page fails.
void SitemapReaderTest::reads() {
    QFETCH(Routes, routes);
    QFETCH(posts::SitemapOptions, options);
    QFETCH(QString, start);
    QFETCH(QStringList, addresses);

    testsupport::TestHttpServer server;
    serve(server, routes);
    QStringList read;
    try {
        // The loop binds to a member of the temporary result, which keeps the whole result alive
        // until the loop ends.
        for (const QUrl& page : posts::readSitemap(server.url(start), options).addresses)
            read << page.toString();
    } catch (const posts::PostsError& error) {
        // Turns an error into a test failure that shows its text; without the catch, the exception
        // would leave the test function.
        QFAIL(error.what());
    }
    QStringList expected;
    for (const QString& address : addresses)
        expected << here(server, address);
    QCOMPARE(read, expected);
}

void SitemapReaderTest::fails_data() {
    QTest::addColumn<Routes>("routes");
    QTest::addColumn<posts::SitemapOptions>("options");
    QTest::addColumn<QString>("start");
    // Only a beginning, so a row can stop before words that are not its concern, such as the XML
    // parser's own description of a fault.
    QTest::addColumn<QString>("error"); // the start of the error

    QTest::newRow("malformed") << Routes{bytes("/s.xml",
                                               pages({"/a/"}).replace("</url>", "</uri>"))}
                               << bounds(nullptr) << "/s.xml"
                               << "sitemap @/s.xml: not well-formed XML at line 3: ";
    // The error names the listed sitemap that is broken, not the index it was reached through. The
    // good sitemap listed before it does not save the reading.
    QTest::newRow("malformed, in an index")
        << Routes{bytes("/index.xml", index({"/good.xml", "/bad.xml"})),
                  bytes("/good.xml", pages({"/a/"})), bytes("/bad.xml", "<urlset><url><loc>")}
        << bounds(nullptr) << "/index.xml"
        << "sitemap @/bad.xml: not well-formed XML at line 1: ";
    QTest::newRow("an HTML page")
        << Routes{bytes("/s.xml", "<!DOCTYPE html><html><body>Hello</body></html>")}
        << bounds(nullptr) << "/s.xml"
        << "sitemap @/s.xml: holds a DOCTYPE at line 1, which a sitemap does not";
    // Each entity holds ten of the one before, so &i; would expand to 100 million copies of "lol",
    // 300 million characters. The row expects the refusal of the DOCTYPE itself, and leaves its
    // line number open.
    QTest::newRow("billion laughs")
        << Routes{bytes("/s.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n"
                                  " <!ENTITY a \"lol\">\n"
                                  " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                                  " <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                                  " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                                  " <!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                                  " <!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
                                  " <!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
                                  " <!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n"
                                  " <!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">\n]>\n"
                                  "<urlset><url><loc>@/&i;</loc></url></urlset>")}
        << bounds(nullptr) << "/s.xml"
        << "sitemap @/s.xml: holds a DOCTYPE at line ";
    // i3.xml is the fourth index in the chain and the bound is 3, so the error names i3.xml and
    // not the start.
    QTest::newRow("too deep") << Routes{bytes("/i0.xml", index({"/i1.xml"})),
                                        bytes("/i1.xml", index({"/i2.xml"})),
                                        bytes("/i2.xml", index({"/i3.xml"})),
                                        bytes("/i3.xml", index({"/s.xml"})),
                                        bytes("/s.xml", pages({"/deep/"}))}
                              << bounds([](posts::SitemapOptions& o) { o.maxIndexDepth = 3; })
                              << "/i0.xml"
                              << "sitemap @/i3.xml: sitemap indexes nested more than 3 deep";
    // The 5000 spaces alone pass the bound of 4096 bytes, whatever the length of the XML before
    // them.
    QTest::newRow("too big, as announced")
        << Routes{bytes("/big.xml", pages({"/a/"}) + QByteArray(5000, ' '))}
        << bounds([](posts::SitemapOptions& o) { o.maxSitemapBytes = 4096; }) << "/big.xml"
        << "sitemap @/big.xml: larger than 4096 bytes";
    // With no Content-Length nothing tells the size beforehand, so the reader has to hold the
    // bound by the bytes it receives. The message is the same as for a body sent the usual way.
    QTest::newRow("too big, without a length")
        << Routes{Route{Route::Raw, "/big.xml",
                        "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n" +
                            pages({"/a/"}) + QByteArray(5000, ' ')}}
        << bounds([](posts::SitemapOptions& o) { o.maxSitemapBytes = 4096; }) << "/big.xml"
        << "sitemap @/big.xml: larger than 4096 bytes";
    // s1.xml gives two addresses and "/c/" makes three, which is allowed; "/d/" is the fourth. The
    // count runs over the whole reading, and the error names the sitemap that passed it.
    QTest::newRow("too many addresses")
        << Routes{bytes("/index.xml", index({"/s1.xml", "/s2.xml"})),
                  bytes("/s1.xml", pages({"/a/", "/b/"})), bytes("/s2.xml", pages({"/c/", "/d/"}))}
        << bounds([](posts::SitemapOptions& o) { o.maxAddresses = 3; }) << "/index.xml"
        << "sitemap @/s2.xml: more than 3 addresses in all";
    // The index counts too: with its three sitemaps it makes four, over the bound of 3. None of
    // the three is served, so fetching one before checking the count would end in an HTTP 404
    // instead.
    QTest::newRow("too many sitemaps")
        << Routes{bytes("/index.xml", index({"/s1.xml", "/s2.xml", "/s3.xml"}))}
        << bounds([](posts::SitemapOptions& o) { o.maxSitemaps = 3; }) << "/index.xml"
        << "sitemap @/index.xml: more than 3 sitemaps in all";
    QTest::newRow("a redirect loop")
        << Routes{redirect("/a.xml", "/b.xml"), redirect("/b.xml", "/a.xml")} << bounds(nullptr)
        << "/a.xml"
        << "sitemap @/a.xml: redirects in a loop";
    // Reaching r4.xml takes three redirects, one over the bound of 2. The error names the address
    // first asked for, not the step where the bound was passed.
    QTest::newRow("too many redirects")
        << Routes{redirect("/r1.xml", "/r2.xml"), redirect("/r2.xml", "/r3.xml"),
                  redirect("/r3.xml", "/r4.xml"), bytes("/r4.xml", pages({}))}
        << bounds([](posts::SitemapOptions& o) { o.maxRedirects = 2; }) << "/r1.xml"
        << "sitemap @/r1.xml: more than 2 redirects";
    QTest::newRow("a redirect to a file")
        << Routes{redirect("/s.xml", "file:///etc/passwd")} << bounds(nullptr) << "/s.xml"
        << "sitemap @/s.xml: redirected to an address that is not http or https";
    QTest::newRow("404") << Routes{bytes("/gone.xml", "<p>Not here</p>", 404)} << bounds(nullptr)
                         << "/gone.xml"
                         << "sitemap @/gone.xml: HTTP status 404";
    // s2.xml has no route, so the server answers 404. The reading then fails as a whole, though
    // s1.xml was listed first and can be read.
    QTest::newRow("a listed sitemap that is gone")
        << Routes{bytes("/index.xml", index({"/s1.xml", "/s2.xml"})),
                  bytes("/s1.xml", pages({"/a/"}))}
        << bounds(nullptr) << "/index.xml"
        << "sitemap @/s2.xml: HTTP status 404";
    QTest::newRow("500") << Routes{bytes("/s.xml", "oops", 500)} << bounds(nullptr) << "/s.xml"
                         << "sitemap @/s.xml: HTTP status 500";
    QTest::newRow("an answer that never ends")
        << Routes{Route{Route::Hangs, "/hangs.xml", "<urlset><url>"}}
        << bounds([](posts::SitemapOptions& o) { o.fetchTimeout = std::chrono::milliseconds(300); })
        << "/hangs.xml"
        << "sitemap @/hangs.xml: did not answer within 300 milliseconds";
    // One bound for the whole reading, whatever each fetch's own bound is.
    QTest::newRow("the whole reading past its deadline")
        << Routes{bytes("/index.xml", index({"/s1.xml", "/hangs.xml"})),
                  bytes("/s1.xml", pages({"/a/"})),
                  Route{Route::Hangs, "/hangs.xml", "<urlset><url>"}}
        << bounds([](posts::SitemapOptions& o) {
               // A point in time, fixed while fails_data() builds the table and not when this row
               // starts to run.
               o.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
               // The length the message quotes as "2 seconds". The fetch's own bound stays at 10
               // seconds, and the expected text names no sitemap, since the bound belongs to the
               // whole list.
               o.listTimeout = std::chrono::seconds(2);
           })
        << "/index.xml"
        << "the list of posts was not read within 2 seconds, the bound of --urls and --sitemap "
           "together";
    QTest::newRow("a listed sitemap that is not a web address")
        << Routes{bytes("/index.xml", wordPressDocument("sitemapindex", "i.xsl",
                                                        "<sitemap><loc>ftp://@/s.xml</loc>"
                                                        "</sitemap>"))}
        << bounds(nullptr) << "/index.xml"
        << "sitemap @/index.xml: <loc> at line 3 is not an http or https address: ftp://";
}

void SitemapReaderTest::fails() {
    QFETCH(Routes, routes);
    QFETCH(posts::SitemapOptions, options);
    QFETCH(QString, start);
    QFETCH(QString, error);

    testsupport::TestHttpServer server;
    serve(server, routes);
    try {
        posts::readSitemap(server.url(start), options);
        // Reached only when nothing was thrown. QFAIL records the failure and returns from the
        // function, so the catch below does not take it for the expected error.
        QFAIL("read a sitemap that should fail");
    } catch (const posts::PostsError& failure) {
        const QString message = QString::fromStdString(failure.what());
        QVERIFY2(message.startsWith(here(server, error)), qPrintable(message));
        // The error is meant to be printed as one line, so text taken from a parser or a server
        // must not bring a line break into it.
        QVERIFY2(!message.contains(u'\n'), qPrintable(message));
    }
}

// A stop (a program's stop signal) ends the reading at once, in the middle of a fetch that
// would not end: no page, no error, and no later sitemap asked for.
void SitemapReaderTest::stoppedAtOnce() {
    testsupport::TestHttpServer server;
    serve(server, {bytes("/index.xml", index({"/hangs.xml", "/s1.xml"}))});
    // Served directly and not through serve(), as this body holds no "@" to replace.
    server.serveNeverEnding("/hangs.xml", "<?xml version=\"1.0\"?><urlset>");
    const posts::SitemapPages read = posts::readSitemap(
        server.url("/index.xml"), {}, [](QObject* context, std::function<void()> stop) {
            // The timer fires from the event loop that runs during the reading, by when the
            // hanging fetch should be under way. Tied to the context object, it is dropped if that
            // object is destroyed first, so stop is not called after its time.
            QTimer::singleShot(300, context, std::move(stop));
        });
    QVERIFY(read.stopped);
    QVERIFY(read.addresses.empty());
    // One request shows that the stop came after the hanging fetch had begun; the check after it
    // shows that the next sitemap in the index was not begun.
    QCOMPARE(server.requestCount("/hangs.xml"), 1);
    QCOMPARE(server.requestCount("/s1.xml"), 0);
}

// The index lists s1.xml twice, and the nested index lists both s1.xml and the first index again,
// which makes a cycle. A reader that did not remember what it had fetched would repeat requests or
// run into its bounds.
void SitemapReaderTest::eachSitemapFetchedOnce() {
    testsupport::TestHttpServer server;
    serve(server, {bytes("/index.xml", index({"/s1.xml", "/nested.xml", "/s1.xml"})),
                   bytes("/nested.xml", index({"/s1.xml", "/index.xml"})),
                   bytes("/s1.xml", pages({"/a/"}))});
    QCOMPARE(posts::readSitemap(server.url("/index.xml")).addresses.size(), 1u);
    for (const QString path : {"/index.xml", "/nested.xml", "/s1.xml"})
        QCOMPARE(server.requestCount(path), 1);
}

// The two left-out sitemaps are not served, so asking for one would also end the reading with an
// HTTP 404; the counts show that neither was even asked for.
void SitemapReaderTest::leftOutSitemapsNotFetched() {
    testsupport::TestHttpServer server;
    serve(server, {bytes("/wp-sitemap.xml",
                         index({"/wp-sitemap-posts-post-1.xml", "/wp-sitemap-users-1.xml",
                                "/wp-sitemap-taxonomies-category-1.xml"})),
                   bytes("/wp-sitemap-posts-post-1.xml", pages({"/a/"}))});
    QCOMPARE(posts::readSitemap(server.url("/wp-sitemap.xml")).addresses.size(), 1u);
    QCOMPARE(server.requestCount("/wp-sitemap-users-1.xml"), 0);
    QCOMPARE(server.requestCount("/wp-sitemap-taxonomies-category-1.xml"), 0);
}

void SitemapReaderTest::refusedConnection() {
    const QUrl refused = testsupport::refusedUrl("/s.xml");
    try {
        posts::readSitemap(refused);
        QFAIL("read a sitemap nobody serves");
    } catch (const posts::PostsError& error) {
        const QString message = QString::fromStdString(error.what());
        // The text after the colon is left open, because the reason for a failed connection is
        // worded outside this test.
        QVERIFY2(message.startsWith("sitemap " + refused.toString() + ": could not be read: "),
                 qPrintable(message));
    }
}

// Two addresses with other schemes and one with no scheme at all. No server is started, and the
// messages are compared whole, with the address as it was given.
void SitemapReaderTest::notAWebAddress() {
    for (const QString address : {"file:///etc/passwd", "ftp://b.example/s.xml", "s.xml"}) {
        try {
            posts::readSitemap(QUrl(address));
            QFAIL("read a sitemap that is not on the web");
        } catch (const posts::PostsError& error) {
            QCOMPARE(QString::fromStdString(error.what()),
                     "sitemap " + address + ": not an http or https address");
        }
    }
}

void SitemapReaderTest::noCookiesNoCredentials() {
    testsupport::TestHttpServer server;
    const QByteArray base = server.url("").toString().toUtf8();
    // Replaced by hand, because this body goes to the server directly and not through serve(),
    // where "@" is normally filled in.
    const QByteArray indexBody = index({"/s.xml"}).replace('@', base);
    server.serveRaw("/index.xml", "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n"
                                  "Set-Cookie: session=kept; Path=/\r\nConnection: close\r\n\r\n" +
                                      indexBody);
    server.serveBytes("/s.xml", pages({"/a/"}).replace('@', base), "application/xml");
    QUrl withPassword = server.url("/index.xml");
    // The name and password are part of the address, from where a client could turn them into an
    // Authorization header or repeat them in an error.
    withPassword.setUserInfo(QStringLiteral("me:s3cret"));

    QCOMPARE(posts::readSitemap(withPassword).addresses.size(), 1u);
    const QList<QByteArray> heads =
        server.requestHeads("/index.xml") + server.requestHeads("/s.xml");
    // Qt Network may send a request again on a fresh connection when the server closed the
    // one it reused; every request counts.
    QVERIFY(server.requestHeads("/index.xml").size() >= 1);
    // At least one and not exactly one, so that a repeated request does not fail the test. Both
    // sitemaps must have been asked for, or the loop below would have nothing to check.
    QVERIFY(server.requestHeads("/s.xml").size() >= 1);
    for (const QByteArray& head : heads) {
        // Header names are not case-sensitive, so the head is lowered first. The line break before
        // the name ties the match to the start of a header line.
        QVERIFY2(!head.toLower().contains("\r\ncookie:"), head.constData());
        QVERIFY2(!head.toLower().contains("\r\nauthorization:"), head.constData());
    }

    server.serveBytes("/gone.xml", "no", "text/plain", 404);
    // Changes the path only, so the password is still in the address when the error is made. The
    // message must then leave it out.
    withPassword.setPath(QStringLiteral("/gone.xml"));
    try {
        posts::readSitemap(withPassword);
        QFAIL("read a sitemap that is gone");
    } catch (const posts::PostsError& error) {
        QVERIFY2(!QString::fromStdString(error.what()).contains(u"s3cret"), error.what());
    }
}

// A compressed transfer (Content-Encoding) is unpacked on the way and read; a sitemap file
// that is itself compressed (sitemap.xml.gz) is refused with a line that says so.
void SitemapReaderTest::compressed() {
    testsupport::TestHttpServer server;
    // The "@" must be replaced before compressing, since the compressed bytes no longer hold it as
    // text. mid(4) below cuts off the four bytes of length that qCompress() puts in front of the
    // zlib data.
    const QByteArray body = pages({"/a/", "/b/"}).replace('@', server.url("").toString().toUtf8());
    // Deflate is zlib's format, which qCompress() writes after a length of its own.
    server.serveRaw("/s.xml", "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\n"
                              "Content-Encoding: deflate\r\nConnection: close\r\n\r\n" +
                                  qCompress(body).mid(4));
    QCOMPARE(posts::readSitemap(server.url("/s.xml")).addresses.size(), 2u);

    // Only the beginning is gzip's; zlib data follows, so the body is no valid gzip file. The test
    // therefore expects it to be recognised and refused, not unpacked.
    server.serveBytes("/s.xml.gz", "\x1f\x8b\x08\x00" + qCompress(body), "application/gzip");
    try {
        posts::readSitemap(server.url("/s.xml.gz"));
        QFAIL("read a compressed sitemap file");
    } catch (const posts::PostsError& error) {
        QCOMPARE(QString::fromStdString(error.what()),
                 "sitemap " + server.url("/s.xml.gz").toString() +
                     ": compressed with gzip, which is not read: give the uncompressed sitemap");
    }
}

// Every request says what fetched it: the program, its version as the build gives it, and
// why, the same through a redirect and for a sitemap an index lists.
void SitemapReaderTest::userAgent() {
    testsupport::TestHttpServer server;
    serve(server, {redirect("/moved.xml", "/index.xml"), bytes("/index.xml", index({"/s.xml"})),
                   bytes("/s.xml", pages({"/a/"}))});
    QCOMPARE(posts::readSitemap(server.url("/moved.xml")).addresses.size(), 1u);
    const QList<QByteArray> heads = server.requestHeads("/moved.xml") +
                                    server.requestHeads("/index.xml") +
                                    server.requestHeads("/s.xml");
    // Repeated requests can make it more than three. The one address read above shows that the
    // chain was followed through to s.xml.
    QVERIFY(heads.size() >= 3);
    // Written in lower case to match the lowered heads, so the version must be a string literal
    // without capital letters. The line breaks at both ends make the match cover the whole header,
    // with nothing before or after it.
    const QByteArray expected =
        "\r\nuser-agent: mozilla/5.0 (compatible; lintwick/" LINTWICK_PROJECT_VERSION
        "; sitemap)\r\n";
    for (const QByteArray& head : heads)
        QVERIFY2(head.toLower().contains(expected), head.constData());
}

// Runs the slots under a QCoreApplication, which gives the network code its event loop without
// needing a display. The .moc include after it is needed because the Q_OBJECT class is defined in
// a .cpp file.
QTEST_GUILESS_MAIN(SitemapReaderTest)
#include "SitemapReaderTest.moc"
