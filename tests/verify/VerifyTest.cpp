// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Verifying trackback sources against real servers on 127.0.0.1: which sources are kept,
// why the others are dropped, and how the fetches behave (one request per address, the
// limits on fetches at once, the bound on the whole verification, nothing sent that a
// browser session would hold).
#include "verify/Verify.h"
#include "SourceServer.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/TestHttpServer.h"
#include "texts/Version.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <memory>

#ifndef LINTWICK_PROJECT_VERSION
#error "the build gives LINTWICK_PROJECT_VERSION, project()'s version"
#endif

namespace {

// The post as the user gave it and as the engine ended on it after redirects.
const QUrl kGivenPost(QStringLiteral("http://blog.example/?p=12"));
const QUrl kLoadedPost(QStringLiteral("http://blog.example/2009/04/a-post/"));

// The fragments passed in may leave elements open, such as a p or an a without its end tag, so the
// verdicts also depend on the page being parsed with HTML's own error recovery.
QByteArray page(const QByteArray& body) {
    return "<!DOCTYPE html><html><head><title>A source</title></head><body>" + body +
           "</body></html>";
}

// A body of `size` bytes of HTML with `link` at its start or at its end.
QByteArray bigPage(qsizetype size, bool linkFirst) {
    // Unlike page(), this gives no html or body tags: the link and the paragraphs stand bare, and
    // the parser has to supply the structure.
    const QByteArray link = "<a href='http://blog.example/2009/04/a-post/'>a post</a>";
    QByteArray filler;
    filler.reserve(size);
    // Filler is added in whole paragraphs of 64 bytes until it reaches the size less the link's
    // 56. For 50 * 1024 * 1024 that takes 819,200 paragraphs, so the body comes out 56 bytes over
    // the size asked, never under it. Sizes are signed, so a size smaller than the link adds no
    // filler and gives the link alone.
    while (filler.size() < size - link.size())
        filler += "<p>Lorem ipsum dolor sit amet, consectetur adipiscing elit.</p>\n";
    return linkFirst ? link + filler : filler + link;
}

// The verification as a gather runs it: on a fiber, other jobs going on meanwhile.
QList<verify::SourceVerdict> verifiedOnAFiber(const QList<QUrl>& post, const QStringList& sources,
                                              const verify::VerifyOptions& options = {},
                                              const verify::ProgressCallback& progress = {}) {
    QList<verify::SourceVerdict> verdicts;
    // The job writes to verdicts by reference, so the return below relies on onAFiber() coming
    // back only when the job has ended. The callers' progress lambdas capture locals by reference
    // under the same rule.
    testsupport::onAFiber(
        [&] { verdicts = verify::verifySources(post, sources, options, progress); });
    return verdicts;
}

} // namespace

// Runs each private slot as a test, in the order declared, with initTestCase() once before them to
// fill the shared server_. A slot with a _data twin runs once for each row the twin adds. Only
// verdicts() and progress() fetch from server_; the tests that count requests or connections make
// servers of their own, so that their counts start at zero. post() ties them together: its third
// address lies on server_, so initTestCase() must have succeeded before any verification starts.
class VerifyTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void verdicts_data();
    void verdicts();
    void sameAddressFetchedOnce();
    void progress();
    void noSources();
    void jobsPerHost();
    void jobsPerHostPastSixConnections();
    void hostsAreHostAndPort();
    void jobsInAll();
    void bothLimits();
    void wholeBound_data();
    void wholeBound();
    void noCookiesNoCredentials();
    void compressedPage();
    void userAgent();
    void cancelEndsTheCallAtOnce();

private:
    // The third address is on the test server itself, with a port known only at run time. It is
    // what lets a relative link in a served page, such as /local/a-post/, lead to the post.
    QList<QUrl> post() const { return {kGivenPost, kLoadedPost, server_->url("/local/a-post/")}; }

    std::unique_ptr<testsupport::TestHttpServer> server_;
};

// Each path here is matched by name with a row of verdicts_data() or with a hop on the way from
// one, so renaming a path means changing both. /absolute, /no-link and /missing-page serve
// progress() as well.
void VerifyTest::initTestCase() {
    server_ = std::make_unique<testsupport::TestHttpServer>();
    auto& s = *server_;
    s.serveBytes("/absolute",
                 page("<p>On <a href='http://blog.example/2009/04/a-post/'>a post</a>"));
    s.serveBytes("/given-address", page("<a href=\"http://blog.example/?p=12\">a post</a>"));
    s.serveBytes("/relative", page("<a href='/local/a-post/'>a post on this host</a>"));
    // The base for relative links must be the address the redirect ended on. From /local/page,
    // a-post/ becomes /local/a-post/, which is in post(); from /from/here it would become
    // /from/a-post/, which is not.
    s.serveRedirect("/from/here", "/local/page");
    s.serveBytes("/local/page", page("<a href='a-post/'>resolved against the final address</a>"));
    s.serveBytes("/www", page("<a href='http://www.blog.example/2009/04/a-post/'>a</a>"));
    s.serveBytes("/fragment",
                 page("<a href='http://blog.example/2009/04/a-post/#comment-3'>a</a>"));
    // Four differences from kLoadedPost at once: capitals in the scheme, capitals in the host, the
    // default port written out, and no final slash. The link must match in spite of them all.
    s.serveBytes("/as-written", page("<a href='HTTP://Blog.Example:80/2009/04/a-post'>a</a>"));
    s.serveBytes("/area", page("<map name=m><area href='http://blog.example/?p=12'></map>"));
    s.serveBytes("/base", "<html><head><base href='http://blog.example/2009/04/'></head>"
                          "<body><a href='a-post/'>a</a></body></html>");
    s.serveRedirect("/redirected", "/absolute", 301);
    // Three hops to /absolute, each with another status. The middle one gives its target as a full
    // address and the other two as a path, so both forms of Location are followed.
    s.serveRedirect("/chain-start", "/chain-2", 302);
    s.serveRedirect("/chain-2", server_->url("/chain-3").toEncoded(), 307);
    s.serveRedirect("/chain-3", "/absolute", 308);
    s.serveBytes("/xhtml",
                 "<html xmlns='http://www.w3.org/1999/xhtml'><body>"
                 "<a href='http://blog.example/?p=12'>a</a></body></html>",
                 "application/xhtml+xml");
    s.serveBytes("/no-type", page("<a href='http://blog.example/?p=12'>a</a>"), "");
    // Five times the 10 MB that are searched, with the link in the first bytes: the size alone
    // must not cost a source its verdict.
    s.serveBytes("/big-link-first", bigPage(50 * 1024 * 1024, true));

    // Near misses that must not count: the address as plain text, the blog's home page, the same
    // path under https, an address below the post's, and another post. The last two hold the exact
    // address, but in a link and an img element, where only a and area elements are expected to
    // count.
    s.serveBytes("/no-link",
                 page("http://blog.example/2009/04/a-post/ <a href='http://blog.example/'>home</a>"
                      "<a href='https://blog.example/2009/04/a-post/'>https</a>"
                      "<a href='http://blog.example/2009/04/a-post/trackback/'>tb</a>"
                      "<a href='http://blog.example/2009/04/another-post/'>another</a>"
                      "<link rel=pingback href='http://blog.example/2009/04/a-post/'>"
                      "<img src='http://blog.example/2009/04/a-post/'>"));
    // The address stands in a script's string and in a comment. A search of the raw bytes would
    // find it in both, while the parsed page has no such element.
    s.serveBytes("/script-link",
                 page("<script>document.write('<a href=\"http://blog.example/?p=12\">a</a>');"
                      "</script><!-- <a href='http://blog.example/?p=12'>a</a> -->"));
    // The body does link to the post, so this source is dropped only if the status is judged
    // before the content. The 403 page below and the large 404 page are made the same way.
    s.serveBytes("/missing-page", page("<a href='http://blog.example/?p=12'>a</a>"), "text/html",
                 404);
    s.serveBytes("/server-error", "oops", "text/html", 500);
    s.serveBytes("/big-missing", bigPage(50 * 1024 * 1024, true), "text/html", 404);
    s.serveBytes("/forbidden", page("<a href='http://blog.example/?p=12'>a</a>"), "text/html", 403);
    // Its row in verdicts_data() gives a bound of 300 ms in place of the usual 10 seconds, since
    // the test has to wait the bound out.
    s.serveNeverEnding("/hangs");
    // The answer comes after 30 seconds and the row's bound is 1 second, so a late answer cannot
    // be mistaken for one in time.
    s.serveSlow("/slow", std::chrono::seconds(30), page("late"));
    s.serveRedirect("/loop-a", "/loop-b");
    s.serveRedirect("/loop-b", "/loop-a");
    // The target differs from the address asked only by its fragment, which is never sent to a
    // server. Loop detection has to leave fragments out, or this would count as a new address.
    s.serveRedirect("/self", "/self#again", 301);
    // Builds a chain from /long-0 to the page at /long-12. The starting number sets the length:
    // from /long-2 the hops are 2 to 3 up to 11 to 12, ten in all, which is still allowed; from
    // /long-1 there are eleven, one too many.
    for (int i = 0; i <= 11; ++i)
        s.serveRedirect(QStringLiteral("/long-%1").arg(i),
                        QByteArray("/long-") + QByteArray::number(i + 1));
    s.serveBytes("/long-12", page("<a href='http://blog.example/?p=12'>a</a>"));
    s.serveRedirect("/to-ftp", "ftp://blog.example/pub/");
    s.serveRedirect("/to-file", "file:///etc/hostname");
    s.serveRedirect("/nowhere", "");
    // The same size as /big-link-first, but the link lies some 50 MB in, past the part that is
    // searched.
    s.serveBytes("/big-link-late", bigPage(50 * 1024 * 1024, false));
    // The body holds a matching a element on purpose: the declared type alone must rule the source
    // out. The charset parameter is there to show up in the reason, which quotes the type whole.
    s.serveBytes("/text", "http://blog.example/?p=12 <a href='http://blog.example/?p=12'>",
                 "text/plain; charset=utf-8");
    s.serveBytes("/image", "\x89PNG\r\n", "image/png");
    // Raw control bytes in a header the source chooses. The expected reason shows them as visible
    // escapes, so that they never reach a terminal or a log as they are.
    s.serveBytes("/evil-type", "<a href='http://blog.example/?p=12'>", "text/plain\x1b[2J\x07");
}

// The reasons are compared letter for letter, so a change of wording in the verifier has to be
// made here too. Addresses are written with placeholders, as the servers' ports are not known
// here.
void VerifyTest::verdicts_data() {
    QTest::addColumn<QString>("source"); // SERVER/ stands for the test server's root
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("finding");
    QTest::addColumn<QString>("reason");
    // Findings travel through the table as plain int, and verdicts() casts the actual finding the
    // same way before comparing.
    const int kept = int(verify::Finding::LinksBack);
    const int noLink = int(verify::Finding::NoLink);
    const int status = int(verify::Finding::HttpStatus);
    const int unreachable = int(verify::Finding::Unreachable);
    const int timedOut = int(verify::Finding::TimedOut);
    const int notHtml = int(verify::Finding::NotHtml);
    const int badRedirect = int(verify::Finding::BadRedirect);
    // Ten seconds for the rows whose outcome does not hang on time; it also has to cover sending
    // the 50 MB bodies on a slow machine.
    const int bound = 10'000;

    QTest::newRow("an absolute link") << "SERVER/absolute" << bound << kept << "";
    QTest::newRow("a link to the address given") << "SERVER/given-address" << bound << kept << "";
    QTest::newRow("a relative link") << "SERVER/relative" << bound << kept << "";
    QTest::newRow("a relative link after a redirect") << "SERVER/from/here" << bound << kept << "";
    QTest::newRow("with www.") << "SERVER/www" << bound << kept << "";
    QTest::newRow("with a fragment") << "SERVER/fragment" << bound << kept << "";
    QTest::newRow("case, default port, no slash") << "SERVER/as-written" << bound << kept << "";
    QTest::newRow("an area element") << "SERVER/area" << bound << kept << "";
    QTest::newRow("against a base element") << "SERVER/base" << bound << kept << "";
    QTest::newRow("through a redirect") << "SERVER/redirected" << bound << kept << "";
    QTest::newRow("through 302, 307, 308") << "SERVER/chain-start" << bound << kept << "";
    // The longest chain still followed; the row for eleven redirects starts one hop earlier and
    // fails, so the two together fix the limit at exactly ten.
    QTest::newRow("ten redirects") << "SERVER/long-2" << bound << kept << "";
    QTest::newRow("XHTML") << "SERVER/xhtml" << bound << kept << "";
    QTest::newRow("no content type") << "SERVER/no-type" << bound << kept << "";
    QTest::newRow("50 MB, the link first") << "SERVER/big-link-first" << bound << kept << "";

    QTest::newRow("no link") << "SERVER/no-link" << bound << noLink << "no link to the post";
    QTest::newRow("a link only a script writes")
        << "SERVER/script-link" << bound << noLink << "no link to the post";
    // The reason names the 10 MB limit, unlike the plain "no link to the post", because the rest
    // of the page was not looked at.
    QTest::newRow("50 MB, the link last")
        << "SERVER/big-link-late" << bound << noLink << "no link to the post in its first 10 MB";
    QTest::newRow("404") << "SERVER/missing-page" << bound << status << "HTTP status 404";
    QTest::newRow("no route") << "SERVER/nothing-here" << bound << status << "HTTP status 404";
    QTest::newRow("500") << "SERVER/server-error" << bound << status << "HTTP status 500";
    QTest::newRow("404 with 50 MB") << "SERVER/big-missing" << bound << status << "HTTP status 404";
    QTest::newRow("403") << "SERVER/forbidden" << bound << status << "HTTP status 403";
    // This is reported by its status, not as a bad redirect; that finding is for loops, for too
    // many hops and for targets that are not http or https.
    QTest::newRow("a redirect without a target")
        << "SERVER/nowhere" << bound << status << "HTTP status 302";
    QTest::newRow("refused") << "REFUSED/" << bound << unreachable
                             << "could not be reached: Connection refused";
    // The bound is worded in milliseconds here and as "1 second" in the next row: 1000 ms is a
    // whole number of seconds and 300 ms is not.
    QTest::newRow("an answer that never ends")
        << "SERVER/hangs" << 300 << timedOut << "did not answer within 300 milliseconds";
    QTest::newRow("an answer that comes too late")
        << "SERVER/slow" << 1000 << timedOut << "did not answer within 1 second";
    QTest::newRow("redirects in a loop")
        << "SERVER/loop-a" << bound << badRedirect << "redirects in a loop";
    QTest::newRow("a redirect to itself")
        << "SERVER/self" << bound << badRedirect << "redirects in a loop";
    QTest::newRow("eleven redirects")
        << "SERVER/long-1" << bound << badRedirect << "more than 10 redirects";
    QTest::newRow("a redirect to ftp") << "SERVER/to-ftp" << bound << badRedirect
                                       << "redirected to an address that is not http or https";
    QTest::newRow("a redirect to a file") << "SERVER/to-file" << bound << badRedirect
                                          << "redirected to an address that is not http or https";
    QTest::newRow("plain text") << "SERVER/text" << bound << notHtml
                                << "not an HTML page (its type is text/plain; charset=utf-8)";
    QTest::newRow("an image") << "SERVER/image" << bound << notHtml
                              << "not an HTML page (its type is image/png)";
    // The backslashes are doubled, so the reason expected holds the four characters \x1b as text,
    // not the control byte itself.
    QTest::newRow("control characters in the type")
        << "SERVER/evil-type" << bound << notHtml
        << "not an HTML page (its type is text/plain\\x1b[2J\\x07)";
    // A source that is itself ftp counts as unreachable, whereas an http source that redirects to
    // ftp is a bad redirect.
    QTest::newRow("an ftp source") << "ftp://127.0.0.1/pub/" << bound << unreachable
                                   << "could not be reached: not an http or https address";
    QTest::newRow("a file source") << "file:///etc/hostname" << bound << unreachable
                                   << "could not be reached: not an http or https address";
    QTest::newRow("a mail address") << "mailto:me@blog.example" << bound << unreachable
                                    << "could not be reached: not an http or https address";
    // An http address without a host is called not valid, as the relative address in the next row
    // is; a well-formed address with another scheme gets the "not an http or https address"
    // reason.
    QTest::newRow("no host") << "http://" << bound << unreachable
                             << "could not be reached: not a valid address";
    QTest::newRow("a relative source") << "/2009/04/a-post/" << bound << unreachable
                                       << "could not be reached: not a valid address";
    QTest::newRow("empty") << "" << bound << unreachable
                           << "could not be reached: not a valid address";
}

void VerifyTest::verdicts() {
    QFETCH(QString, source);
    QFETCH(int, timeoutMs);
    QFETCH(int, finding);
    QFETCH(QString, reason);
    // The placeholder includes the slash because its replacement ends in one: SERVER/absolute
    // becomes the server's root followed by absolute. Rows without a placeholder pass through both
    // replacements unchanged.
    source.replace(QStringLiteral("SERVER/"), server_->url("/").toString());
    source.replace(QStringLiteral("REFUSED/"), testsupport::refusedUrl().toString());

    verify::VerifyOptions options;
    options.sourceTimeout = std::chrono::milliseconds(timeoutMs);
    const QList<verify::SourceVerdict> verdicts = verifiedOnAFiber(post(), {source}, options);
    QCOMPARE(verdicts.size(), 1);
    // A failed QCOMPARE leaves the function at once, so the reason goes first: its text tells more
    // about a failure than the finding's number would.
    QCOMPARE(verdicts.at(0).reason, reason);
    QCOMPARE(int(verdicts.at(0).finding), finding);
    // Only LinksBack keeps a source; this holds kept() to that for every row.
    QCOMPARE(verdicts.at(0).kept(), finding == int(verify::Finding::LinksBack));
}

// The same address, however written, is asked once and every entry gets its verdict.
void VerifyTest::sameAddressFetchedOnce() {
    // A server of its own, since /once must have been asked by nobody else for the counts below to
    // mean anything.
    testsupport::TestHttpServer server;
    server.serveBytes("/once", page("<a href='http://blog.example/?p=12'>a</a>"));
    const QString once = server.url("/once").toString();
    const QString missing = server.url("/missing-once").toString();
    // Differs from once in the capitals of its scheme and in its fragment, neither of which makes
    // it another address.
    const QString upper = QStringLiteral("HTTP://127.0.0.1:%1/once#comments").arg(server.port());
    // Six entries but two addresses: 0, 2, 3 and 5 are /once, and 1 and 4 are the missing page.
    // The verdicts must come back in this order and number, with the duplicates filled in.
    const QStringList sources{once, missing, once + "#top", upper, missing, once};

    const QList<verify::SourceVerdict> verdicts = verifiedOnAFiber(post(), sources);
    QCOMPARE(server.requestCount("/once"), 1);
    QCOMPARE(server.requestCount("/missing-once"), 1);
    QCOMPARE(verdicts.size(), sources.size());
    for (qsizetype i : {0, 2, 3, 5})
        QVERIFY2(verdicts.at(i).kept(), qPrintable(verdicts.at(i).reason));
    for (qsizetype i : {1, 4})
        QCOMPARE(verdicts.at(i).reason, QStringLiteral("HTTP status 404"));
}

// Progress counts the distinct sources, each once, up to their number.
void VerifyTest::progress() {
    const QString base = server_->url("/").toString();
    // Five entries, of which /absolute comes twice, so the total reported is 4. The mail address
    // makes one of those four without a call of its own, which is why the first call already says
    // 2.
    const QStringList sources{base + "absolute", base + "no-link", base + "absolute",
                              base + "missing-page", "mailto:x@y"};
    QList<QPair<int, int>> calls;
    verifiedOnAFiber(post(), sources, {}, [&calls](int done, int total) {
        calls.append({done, total});
    });
    // The mail address is decided before any fetch; the three fetches report as they end.
    QCOMPARE(calls, (QList<QPair<int, int>>{{2, 4}, {3, 4}, {4, 4}}));
}

// An empty list gives an empty answer and no progress call, so a callback that divides by the
// total does not meet a zero here.
void VerifyTest::noSources() {
    bool called = false;
    QVERIFY(verifiedOnAFiber(post(), {}, {}, [&called](int, int) { called = true; }).isEmpty());
    QVERIFY(!called);
}

// With every source on one host, no more than jobsPerHost are asked at once.
void VerifyTest::jobsPerHost() {
    // The gate holds the first answer until a second request is there, so two at once are reached
    // by design and not by luck of timing. It is declared before the server because the server
    // keeps a bare pointer to it and must be destroyed first; the tests below keep the same order.
    HoldGate gate(2);
    SourceServer server(QHostAddress::LocalHost, &gate);
    QStringList sources;
    for (int i = 0; i < 10; ++i) {
        const QString path = QStringLiteral("/p%1").arg(i);
        server.route(path,
                     SourceServer::response(200, page("<a href='http://blog.example/?p=12'>")));
        sources.append(server.url(path).toString());
    }
    verify::VerifyOptions options;
    // Well above jobsPerHost, so that the limit on one host is the one that takes hold: of 8 and
    // 2, the smaller decides.
    options.jobs = 8;
    options.jobsPerHost = 2;
    const QList<verify::SourceVerdict> verdicts = verifiedOnAFiber(post(), sources, options);
    for (const verify::SourceVerdict& verdict : verdicts)
        QVERIFY2(verdict.kept(), qPrintable(verdict.reason));
    QCOMPARE(server.requests().size(), 10);
    QCOMPARE(server.maxInFlight(), 2);
}

// More sources at once from one host than the six connections Qt Network opens to one host
// from one manager: as many as jobsPerHost says.
void VerifyTest::jobsPerHostPastSixConnections() {
    // Opens only when 16 requests wait together. A client stuck at six connections would be let go
    // by the gate's one-second fallback, and the maximum would then read 6.
    HoldGate gate(16);
    SourceServer server(QHostAddress::LocalHost, &gate);
    QStringList sources;
    // More sources than the 16 allowed, so the limit is tested from above as well. The last 8
    // cannot fill the gate and leave by its fallback, which adds about a second to the test.
    for (int i = 0; i < 24; ++i) {
        const QString path = QStringLiteral("/p%1").arg(i);
        server.route(path,
                     SourceServer::response(200, page("<a href='http://blog.example/?p=12'>")));
        sources.append(server.url(path).toString());
    }
    verify::VerifyOptions options;
    options.jobs = 16;
    options.jobsPerHost = 16;
    const QList<verify::SourceVerdict> verdicts = verifiedOnAFiber(post(), sources, options);
    for (const verify::SourceVerdict& verdict : verdicts)
        QVERIFY2(verdict.kept(), qPrintable(verdict.reason));
    QCOMPARE(server.requests().size(), 24);
    QCOMPARE(gate.maxInFlight(), 16);
}

// Two servers on one host name at two ports are two hosts to the bound on one host.
void VerifyTest::hostsAreHostAndPort() {
    // Two servers with two fetches each make 4. If the ports were ignored, both servers would
    // share one allowance of 2, the gate would open by its fallback, and the maximum would be 2.
    HoldGate gate(4);
    SourceServer first(QHostAddress::LocalHost, &gate);
    SourceServer second(QHostAddress::LocalHost, &gate);
    QStringList sources;
    for (int i = 0; i < 4; ++i)
        for (SourceServer* server : {&first, &second}) {
            const QString path = QStringLiteral("/p%1").arg(i);
            // A page without a link will do, because only the number of fetches under way is
            // measured here.
            server->route(path, SourceServer::response(200, page("no link")));
            sources.append(server->url(path).toString());
        }
    verify::VerifyOptions options;
    options.jobs = 8;
    options.jobsPerHost = 2;
    const QList<verify::SourceVerdict> verdicts = verifiedOnAFiber(post(), sources, options);
    QCOMPARE(verdicts.size(), 8);
    QCOMPARE(gate.maxInFlight(), 4);
}

// Over several hosts, no more than jobs are asked at once in all.
void VerifyTest::jobsInAll() {
    // The gate is shared by all the servers, so its maximum counts requests across hosts, which no
    // single server's count could show.
    HoldGate gate(3);
    // A QObject can be neither copied nor moved, so the vector holds pointers to the servers.
    std::vector<std::unique_ptr<SourceServer>> servers;
    QStringList sources;
    for (int host = 1; host <= 4; ++host) {
        servers.push_back(std::make_unique<SourceServer>(
            QHostAddress(QStringLiteral("127.0.0.%1").arg(host)), &gate));
        for (int i = 0; i < 3; ++i) {
            const QString path = QStringLiteral("/p%1").arg(i);
            servers.back()->route(path, SourceServer::response(200, page("no link")));
            sources.append(servers.back()->url(path).toString());
        }
    }
    verify::VerifyOptions options;
    options.jobs = 3;
    // Above the three sources each host has, so this limit never takes hold and jobs alone
    // decides.
    options.jobsPerHost = 8;
    const QList<verify::SourceVerdict> verdicts = verifiedOnAFiber(post(), sources, options);
    for (const verify::SourceVerdict& verdict : verdicts)
        QCOMPARE(verdict.reason, QStringLiteral("no link to the post"));
    QCOMPARE(gate.maxInFlight(), 3);
}

// Both limits at once: three hosts, two at a time each, six in all under a limit of eight.
void VerifyTest::bothLimits() {
    HoldGate gate(6);
    std::vector<std::unique_ptr<SourceServer>> servers;
    QStringList sources;
    // Hosts alternate in the list, so its first six entries are already two for each host. The
    // servers are made during the first pass, in host order, which is what makes servers[host - 1]
    // valid from then on.
    for (int i = 0; i < 4; ++i)
        for (int host = 1; host <= 3; ++host) {
            if (servers.size() < 3)
                servers.push_back(std::make_unique<SourceServer>(
                    QHostAddress(QStringLiteral("127.0.0.%1").arg(host)), &gate));
            const QString path = QStringLiteral("/p%1").arg(i);
            servers[host - 1]->route(path, SourceServer::response(404, "gone"));
            sources.append(servers[host - 1]->url(path).toString());
        }
    verify::VerifyOptions options;
    options.jobs = 8;
    options.jobsPerHost = 2;
    const QList<verify::SourceVerdict> verdicts = verifiedOnAFiber(post(), sources, options);
    QCOMPARE(verdicts.size(), 12);
    for (const verify::SourceVerdict& verdict : verdicts)
        QCOMPARE(verdict.reason, QStringLiteral("HTTP status 404"));
    // Three hosts at two each give 6, below the 8 that jobs would allow. The twelve sources make
    // two full rounds of six, so the gate need not fall back on its timer.
    QCOMPARE(gate.maxInFlight(), 6);
    for (const auto& server : servers)
        QCOMPARE(server->maxInFlight(), 2);
}

void VerifyTest::wholeBound_data() {
    QTest::addColumn<int>("boundMs");
    QTest::addColumn<QString>("reason");
    // As with the bound on one source, a whole number of seconds is worded in seconds; 1500 ms in
    // the next row is not one and stays in milliseconds.
    QTest::newRow("1 second") << 1000 << "not checked within 1 second";
    QTest::newRow("1500 ms") << 1500 << "not checked within 1500 milliseconds";
}

// 48 dead sources (read, never answered) behind three that answer at once, 8 at a time and
// far from their own bound: when the whole bound comes, the call ends, the dead ones are
// dropped with its reason (the one listed twice in both places), the fetches under way are
// closed and the queued ones never asked; the three keep their verdicts.
void VerifyTest::wholeBound() {
    QFETCH(int, boundMs);
    QFETCH(QString, reason);
    SourceServer server;
    server.route("/kept",
                 SourceServer::response(200, page("<a href='http://blog.example/?p=12'>a</a>")));
    server.route("/no-link", SourceServer::response(200, page("no link")));
    // No route is set for /gone: the 404 expected for it further down is the server's answer to a
    // path it does not know.
    QStringList sources{server.url("/kept").toString(), server.url("/no-link").toString(),
                        server.url("/gone").toString()};
    // At 8 at a time and 30 seconds each, 48 dead sources would take six rounds, or three minutes,
    // if only the bound on each source applied.
    constexpr int kDead = 48;
    for (int i = 0; i < kDead; ++i) {
        const QString path = QStringLiteral("/dead-%1").arg(i);
        server.hang(path);
        sources.append(server.url(path).toString());
    }
    // The second entry for /dead-0 brings the list to 52 entries for 51 addresses; the last index
    // must carry the same verdict as index 3.
    sources.append(server.url("/dead-0").toString());

    verify::VerifyOptions options;
    options.jobs = 8;
    options.jobsPerHost = 8;
    // Far longer than either whole bound, so a dead source cannot end as TimedOut before the whole
    // bound ends it as NotChecked.
    options.sourceTimeout = std::chrono::seconds(30);
    options.overallTimeout = std::chrono::milliseconds(boundMs);
    QElapsedTimer clock;
    clock.start();
    const QList<verify::SourceVerdict> verdicts = verifiedOnAFiber(post(), sources, options);
    // Ended: waiting for any dead source would take its own 30 s bound.
    QVERIFY2(clock.elapsed() < 20'000, qPrintable(QString::number(clock.elapsed())));

    QCOMPARE(verdicts.size(), sources.size());
    QVERIFY2(verdicts.at(0).kept(), qPrintable(verdicts.at(0).reason));
    QCOMPARE(verdicts.at(1).reason, QStringLiteral("no link to the post"));
    QCOMPARE(verdicts.at(2).reason, QStringLiteral("HTTP status 404"));
    // Covers the fetches that were cut off as well as the sources still waiting in the queue: both
    // get the same finding and reason.
    for (qsizetype i = 3; i < verdicts.size(); ++i) {
        QCOMPARE(verdicts.at(i).reason, reason);
        QCOMPARE(verdicts.at(i).finding, verify::Finding::NotChecked);
    }
    // Every connection is closed, and none was opened for a dead source after the first
    // eight jobs were taken.
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 5000);
    // The three answered requests and the eight dead ones that fill the jobs make 11. One more
    // would mean that a queued source was asked after the bound had freed a place.
    QVERIFY2(server.requests().size() <= 3 + 8,
             qPrintable(QString::number(server.requests().size())));
}

// A cookie set on the way is not sent back; user information in a source's address and a
// server asking for credentials get no credentials.
void VerifyTest::noCookiesNoCredentials() {
    SourceServer server;
    // The cookie's path covers the redirect's target, so a client that kept cookies would send it
    // back with the very next request.
    server.route("/sets-cookie", SourceServer::response(302, "",
                                                        "Set-Cookie: session=secret; Path=/\r\n"
                                                        "Location: /after-cookie\r\n"));
    server.route("/after-cookie",
                 SourceServer::response(200, page("<a href='http://blog.example/?p=12'>")));
    // Extra headers given here replace the default ones, so Content-Type has to be repeated beside
    // the challenge.
    server.route("/private", SourceServer::response(401, "who are you?",
                                                    "WWW-Authenticate: Basic realm=\"blog\"\r\n"
                                                    "Content-Type: text/html\r\n"));
    QUrl withUser = server.url("/private");
    withUser.setUserName(QStringLiteral("user"));
    withUser.setPassword(QStringLiteral("secret"));
    // toString() keeps the password, which toDisplayString() would drop, so the source really
    // carries the credentials. The query in the last entry plays no part in choosing the route, so
    // it gets the same page as /after-cookie.
    const QStringList sources{server.url("/sets-cookie").toString(), withUser.toString(),
                              server.url("/after-cookie").toString() + "?again"};

    const QList<verify::SourceVerdict> verdicts = verifiedOnAFiber(post(), sources);
    QVERIFY2(verdicts.at(0).kept(), qPrintable(verdicts.at(0).reason));
    QCOMPARE(verdicts.at(1).reason, QStringLiteral("HTTP status 401"));
    QVERIFY2(verdicts.at(2).kept(), qPrintable(verdicts.at(2).reason));
    // The four are /sets-cookie, its target /after-cookie, /private, and /after-cookie with the
    // query. An attempt to answer the 401 with credentials would be a fifth.
    QCOMPARE(server.requests().size(), 4); // the private page once: no second try
    for (const SourceServer::Request& request : server.requests()) {
        QVERIFY2(!request.headers.contains("cookie"), request.target.constData());
        QVERIFY2(!request.headers.contains("authorization"), request.target.constData());
        QCOMPARE(request.method, QByteArray("GET"));
    }
}

// A page sent compressed (as most servers send pages) is read uncompressed.
void VerifyTest::compressedPage() {
    SourceServer server;
    // qCompress() puts the uncompressed length in four bytes before the zlib stream. HTTP's
    // deflate coding is the bare zlib stream, so those bytes have to go.
    const QByteArray zlib = qCompress(page("<a href='http://blog.example/?p=12'>a</a>")).mid(4);
    server.route("/deflated", SourceServer::response(200, zlib,
                                                     "Content-Type: text/html\r\n"
                                                     "Content-Encoding: deflate\r\n"));
    const QList<verify::SourceVerdict> verdicts =
        verifiedOnAFiber(post(), {server.url("/deflated").toString()});
    QVERIFY2(verdicts.at(0).kept(), qPrintable(verdicts.at(0).reason));
    // The server sends the compressed form whatever was asked, so the request is checked
    // separately for having offered deflate.
    QVERIFY(server.requests().at(0).headers.value("accept-encoding").contains("deflate"));
}

// Every request says what fetched it: the program, its version as the build gives it, and
// why, the same through a redirect.
void VerifyTest::userAgent() {
    SourceServer server;
    server.route("/moved", SourceServer::response(301, "", "Location: /here\r\n"));
    server.route("/here",
                 SourceServer::response(200, page("<a href='http://blog.example/?p=12'>")));
    const QList<verify::SourceVerdict> verdicts =
        verifiedOnAFiber(post(), {server.url("/moved").toString()});
    QVERIFY2(verdicts.at(0).kept(), qPrintable(verdicts.at(0).reason));
    QCOMPARE(server.requests().size(), 2);
    // The macro has to be a string literal, since it is joined to its neighbours at compile time.
    // The text is spelled out here a second time, so a change to kUserAgent fails the test until
    // this is changed too.
    const QByteArray expected =
        "Mozilla/5.0 (compatible; Lintwick/" LINTWICK_PROJECT_VERSION "; trackback check)";
    // Checks the constant first and then the headers actually sent, which tells a wrong constant
    // from one that is not used on some request.
    QCOMPARE(QByteArray(lintwick::kUserAgent), expected);
    for (const SourceServer::Request& request : server.requests())
        QCOMPARE(request.headers.value("user-agent"), expected);
}

// cancelVerifications() while sources hang (read, never answered): the call ends at once,
// the sources not judged yet are dropped as cancelled, the judged keep their verdicts, and
// every connection is closed.
void VerifyTest::cancelEndsTheCallAtOnce() {
    SourceServer server;
    server.route("/kept",
                 SourceServer::response(200, page("<a href='http://blog.example/?p=12'>a</a>")));
    QStringList sources{server.url("/kept").toString()};
    for (int i = 0; i < 4; ++i) {
        const QString path = QStringLiteral("/dead-%1").arg(i);
        server.hang(path);
        sources.append(server.url(path).toString());
    }
    verify::VerifyOptions options;
    // Leaves room on the one host for all five sources at once, so that the dead ones need not
    // wait behind each other.
    options.jobsPerHost = 8;
    options.sourceTimeout = std::chrono::seconds(30);
    QElapsedTimer clock;
    clock.start();
    // Cancelled once the first source is decided and the dead ones have been asked.
    const QList<verify::SourceVerdict> verdicts =
        verifiedOnAFiber(post(), sources, options, [](int done, int) {
            // Only /kept can be the first to finish, as the dead sources never do. The timer gives
            // their requests 200 ms to arrive and makes the cancel come from the event loop, not
            // from inside the progress callback.
            if (done == 1)
                QTimer::singleShot(200, [] { verify::cancelVerifications(); });
        });
    QVERIFY2(clock.elapsed() < 20'000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(verdicts.size(), sources.size());
    QVERIFY2(verdicts.at(0).kept(), qPrintable(verdicts.at(0).reason));
    for (qsizetype i = 1; i < verdicts.size(); ++i) {
        // The finding is the same as when the whole bound runs out; only the reason tells a cancel
        // from that.
        QCOMPARE(verdicts.at(i).finding, verify::Finding::NotChecked);
        QCOMPARE(verdicts.at(i).reason, QStringLiteral("not checked: the check was cancelled"));
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 5000);
    // With nothing under way, a cancel changes nothing, and the next call runs as ever.
    verify::cancelVerifications();
    QVERIFY(verifiedOnAFiber(post(), {server.url("/kept").toString()}, options).at(0).kept());
}

// Runs the tests under a QCoreApplication, which gives the sockets and timers an event loop
// without needing a display. The moc file is included below because the Q_OBJECT class is defined
// in this source file and not in a header.
QTEST_GUILESS_MAIN(VerifyTest)
#include "VerifyTest.moc"
