// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Each source's own trackback address, judged from its page as served by real servers on
// 127.0.0.1 and 127.0.0.2: what the page advertises for itself (RDF in the markup or in a
// comment), WordPress's own address for a plain permalink, else the address rule's with a
// reason; what a hostile page may not make it; and the one fetch that serves the link-back
// verdict and the endpoint together. Pages are only read: nothing is ever sent to them.
#include "SourceServer.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/TestHttpServer.h"
#include "trackbacks/ParseTrackbacks.h"
#include "verify/TrackbackEndpoint.h"
#include "verify/Verify.h"

#include <QTest>

#include <memory>

// Serves small HTML pages from local servers, runs the source check over them and compares the
// endpoint reported for each source with the one expected. The helpers nest into one another, from
// a single description to an RDF block, an HTML comment and a whole page, so a case differs from
// its neighbours only in the detail it tests. Most pages are registered once in initTestCase() on
// a shared server, and endpoints() goes through a table of rows that refer to them by path. The
// remaining tests start servers of their own where they count requests, hold a connection open or
// need several hosts. Declaring the enum as a metatype is what lets it be a column of that table.
Q_DECLARE_METATYPE(verify::EndpointKind)

namespace {

using verify::EndpointKind;

// Both fragments are inserted as they are, with no escaping, so a test can place broken or hostile
// markup exactly where it wants it.
QByteArray page(const QByteArray& head, const QByteArray& body) {
    return "<!DOCTYPE html><html><head><title>A source</title>" + head + "</head><body>" + body +
           "</body></html>";
}

// One RDF description as TrackBack autodiscovery writes it (WordPress's trackback_rdf()).
QByteArray description(const QByteArray& about, const QByteArray& ping,
                       const QByteArray& identifier = {}) {
    // Values go into the attributes unescaped: a caller that wants an entity writes it, as with
    // &amp; in /rdf-comment/, and a raw & stays raw. Without an identifier, dc:identifier repeats
    // the about address, so both attributes name the same page.
    return "<rdf:Description rdf:about=\"" + about + "\"\n    dc:identifier=\"" +
           (identifier.isEmpty() ? about : identifier) +
           "\"\n    dc:title=\"A source\"\n    trackback:ping=\"" + ping + "\" />\n";
}

QByteArray rdf(const QByteArray& descriptions) {
    return "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
           "\t\txmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
           "\t\txmlns:trackback=\"http://madskills.com/public/xml/rss/module/trackback/\">\n" +
           descriptions + "</rdf:RDF>";
}

// As WordPress themes print it: inside an HTML comment.
QByteArray commented(const QByteArray& markup) {
    return "<!--\n" + markup + "\n-->";
}

// The href is the same root path on all pages that carry the link, so it marks a page as WordPress
// without giving the folder: /wp/?p=12 is still expected to yield /wp/wp-trackback.php?p=12, not
// /wp-trackback.php?p=12.
const QByteArray kRestLink = "<link rel=\"https://api.w.org/\" href=\"/wp-json/\">";
const QByteArray kGenerator = "<meta name=\"generator\" content=\"WordPress 6.4.2\">";

// The check as a gather runs it: on a fiber, other jobs going on meanwhile.
QList<verify::SourceReport> checkedOnAFiber(const QList<QUrl>& post, const QStringList& sources,
                                            const verify::VerifyOptions& options = {}) {
    // The lambda fills this local by reference, so the result is only complete because onAFiber()
    // is expected to return after the job has ended.
    QList<verify::SourceReport> reports;
    testsupport::onAFiber([&] { reports = verify::checkSources(post, sources, options); });
    return reports;
}

QList<verify::SourceVerdict> verifiedOnAFiber(const QList<QUrl>& post, const QStringList& sources,
                                              const verify::VerifyOptions& options = {}) {
    QList<verify::SourceVerdict> verdicts;
    testsupport::onAFiber([&] { verdicts = verify::verifySources(post, sources, options); });
    return verdicts;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// for the slot of the same name. initTestCase() runs once before them all, so its pages are there
// whichever test is selected on the command line.
class EndpointTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void endpoints_data();
    void endpoints();
    void redirectToAnotherHost();
    void oneFetchForBoth();
    void onlyWhatIsAsked();
    void droppedAtTheWholeBound();
    void ruleAddressAsWithoutEndpoints_data();
    void ruleAddressAsWithoutEndpoints();

private:
    // http://127.0.0.1:<port><path> as bytes, for the pages to name themselves.
    QByteArray at(const char* path) const {
        // The address is percent-encoded here, so raw bytes that a page must hold, such as 0xFF or
        // a control character, have to be appended to the result rather than passed in the path.
        return server_->url(QString::fromUtf8(path)).toEncoded();
    }

    // Null until initTestCase() has run; at() dereferences it without a check.
    std::unique_ptr<testsupport::TestHttpServer> server_;
};

void EndpointTest::initTestCase() {
    // Must come before any page is built, because at() asks this server for its address, port
    // included.
    server_ = std::make_unique<testsupport::TestHttpServer>();
    auto& s = *server_;
    // Advertised.
    s.serveBytes(
        "/rdf-markup/",
        page({}, "<p>A post.</p>" + rdf(description(at("/rdf-markup/"), at("/mt-tb.cgi/42")))));
    // The separator is written as &amp; inside an HTML comment, where an HTML parser does not
    // decode entities. The row expects a plain &, so the endpoint code has to decode the attribute
    // itself.
    s.serveBytes(
        "/rdf-comment/",
        page({}, commented(rdf(description(at("/rdf-comment/"),
                                           at("/comment.php?type=trackback&amp;entry_id=7"))))));
    // The matching description stands between two others, so taking simply the first or the last
    // one found would fail the test.
    s.serveBytes("/rdf-several/",
                 page({}, commented(rdf(description(at("/other-a/"), at("/tb/1")))) +
                              commented(rdf(description(at("/rdf-several/"), at("/tb/2")))) +
                              commented(rdf(description(at("/other-b/"), at("/tb/3"))))));
    // Only dc:identifier can match here, as the about address is on another host. It also lacks
    // the final slash of the address asked for, so the comparison has to overlook that slash.
    s.serveBytes("/rdf-identifier/",
                 page({}, commented(rdf(description("http://elsewhere.example/", at("/tb/4"),
                                                    at("/rdf-identifier"))))));
    // A relative ping is resolved against the page's address: tb.cgi/42 on /rdf-relative/ becomes
    // /rdf-relative/tb.cgi/42.
    s.serveBytes("/rdf-relative/",
                 page({}, commented(rdf(description(at("/rdf-relative/"), "tb.cgi/42")))));
    // The path is /t, a tab, b/, a line break and 5, with two spaces at either end of the address.
    // Trimming the ends and dropping the tab and the line break leaves /tb/5.
    s.serveBytes(
        "/rdf-cleaned/",
        page({}, commented(rdf(description(at("/rdf-cleaned/"), "  " + at("/t") + "\tb/\n5  ")))));
    // The raw bytes are joined on after at() so that the page really holds them unencoded, and the
    // charset tells the reader to take them as UTF-8. C3 A9 then comes back as %C3%A9 and E2 80 AE
    // as %E2%80%AE.
    s.serveBytes("/rdf-non-ascii/",
                 page({}, commented(rdf(description(at("/rdf-non-ascii/"),
                                                    at("/tb/") + "caf\xC3\xA9/\xE2\x80\xAEgpj")))),
                 "text/html; charset=utf-8");
    s.serveBytes(
        "/rdf-user/",
        page({}, commented(rdf(description(at("/rdf-user/"),
                                           "http://me:secret@" +
                                               server_->url("/tb/6#top").authority().toLatin1() +
                                               "/tb/6#top")))));
    // This page qualifies for both answers. The WordPress rule alone would give
    // wp-trackback.php?p=3, so the expected ?p=3&tb=1 shows that the advertised address goes
    // first.
    s.serveBytes("/rdf-on-wordpress/",
                 page(kRestLink, commented(rdf(description(at("/rdf-on-wordpress/?p=3"),
                                                           at("/rdf-on-wordpress/?p=3&tb=1"))))));
    // Not taken.
    s.serveBytes("/rdf-other/",
                 page({}, commented(rdf(description(at("/another-post/"), at("/tb/7"))))));
    // Written by hand because description() always adds a ping attribute. The about address
    // matches the page, yet without a ping the description counts as no advertisement at all, not
    // as one for another page.
    s.serveBytes("/rdf-no-ping/",
                 page({}, commented(rdf("<rdf:Description rdf:about=\"" + at("/rdf-no-ping/") +
                                        "\" dc:title=\"no ping\" />"))));
    // The tag has no closing > of its own; the only one that follows belongs to the end of the
    // comment. The attributes are complete, so it is the missing end of the tag that rules it out.
    s.serveBytes("/rdf-unfinished/",
                 page({}, "<!-- <rdf:Description rdf:about=\"" + at("/rdf-unfinished/") +
                              "\" trackback:ping=\"" + at("/tb/8") + "\" -->"));
    // Line breaks become spaces because a single-quoted JavaScript string cannot run over several
    // lines. The RDF uses double quotes only, so it does not end the string early.
    s.serveBytes(
        "/rdf-in-script/",
        page({}, "<script>var rdf = '" +
                     rdf(description(at("/rdf-in-script/"), at("/tb/9"))).replace('\n', ' ') +
                     "';</script>"));
    // The bracket opens an IPv6 host and is never closed, so the address cannot be parsed.
    s.serveBytes("/rdf-invalid/",
                 page({}, commented(rdf(description(at("/rdf-invalid/"), "http://[broken/")))));
    s.serveBytes("/rdf-empty/", page({}, commented(rdf(description(at("/rdf-empty/"), "")))));
    s.serveBytes("/rdf-controls/",
                 page({}, commented(rdf(description(at("/rdf-controls/"),
                                                    at("/tb/") + "\x1b]0;owned\x07/x")))));
    s.serveBytes(
        "/rdf-control-kept/",
        page({}, commented(rdf(description(at("/rdf-control-kept/"), at("/tb/") + "\x7f\x01x")))));
    // The byte 0xFF occurs in no UTF-8 sequence, so under the declared charset it cannot be
    // decoded to a character.
    s.serveBytes("/rdf-ill-formed/",
                 page({}, commented(rdf(description(at("/rdf-ill-formed/"), at("/tb/") + "\xff")))),
                 "text/html; charset=utf-8");
    s.serveBytes("/rdf-javascript/",
                 page({}, commented(rdf(description(at("/rdf-javascript/"),
                                                    "javascript:alert(document.cookie)")))));
    s.serveBytes(
        "/rdf-data/",
        page({}, commented(rdf(description(at("/rdf-data/"), "data:text/html,<b>hi</b>")))));
    s.serveBytes("/rdf-elsewhere/",
                 page({}, commented(rdf(description(at("/rdf-elsewhere/"),
                                                    "http://tracker.example/tb/10")))));
    // The local server's host and port stand before the @, where they are only a user name and a
    // password. The host is tracker.example, and the expected reason names it, so a check on how
    // the address begins would not do.
    s.serveBytes(
        "/rdf-behind-user/",
        page({}, commented(rdf(description(at("/rdf-behind-user/"),
                                           "http://" + server_->url("/").authority().toLatin1() +
                                               "@tracker.example/tb/11")))));
    // The 5000 letters alone exceed the limit of 4096 bytes named in the reason, however short the
    // server's address is.
    s.serveBytes("/rdf-too-long/",
                 page({}, commented(rdf(description(at("/rdf-too-long/"),
                                                    at("/tb/") + QByteArray(5000, 'x'))))));
    // WordPress with plain permalinks, and not.
    s.serveBytes("/wp/", page(kRestLink, "<article>post 12</article>"));
    // The pingback link is the only sign of WordPress on this page. It also gives the folder:
    // xmlrpc.php lies in /home/core/, so the expected address is /home/core/wp-trackback.php
    // rather than one directly in /home/.
    s.serveBytes(
        "/home/",
        page("<link rel=\"pingback\" href=\"" + at("/home/core/xmlrpc.php") + "\">", "post 7"));
    s.serveBytes("/gen/index.php", page(kGenerator, "post 3"));
    // The link still marks the page as WordPress, but its folder is on another host and must not
    // be used. The folder of the page itself is taken instead.
    s.serveBytes("/far-pingback/",
                 page("<link rel=pingback href='http://tracker.example/xmlrpc.php'>", "post 4"));
    // A refused advertisement does not end the search: the address on the other host is dropped,
    // and the plain permalink ?p=5 still gives a WordPress endpoint with an empty reason.
    s.serveBytes("/wp-refused-rdf/",
                 page(kGenerator, commented(rdf(description(at("/wp-refused-rdf/?p=5"),
                                                            "http://tracker.example/tb")))));
    s.serveBytes("/plain/", page({}, "<p>?p=12, but nothing says WordPress</p>"));
    s.serveBytes("/2009/04/pretty/", page(kRestLink + kGenerator, "a pretty permalink"));
    // A generator tag that names another engine and an ordinary trackback link in the body are
    // both present, and neither is enough for an endpoint.
    s.serveBytes("/unknown-engine/", page("<meta name=generator content='Serendipity 2.4'>",
                                          "<a href='/comment.php?type=trackback'>tb</a>"));
    // Redirects: judged against the address given and the final one.
    s.serveRedirect("/moved/", "/landed/", 301);
    s.serveBytes("/landed/",
                 page({}, commented(rdf(description(at("/landed/"), at("/tb/final"))))));
    // Here the description names the address before the redirect, whereas /landed/ names the one
    // after it. Together the two pairs show that either address may match.
    s.serveRedirect("/moved-given/", "/landed-given/");
    s.serveBytes("/landed-given/",
                 page({}, commented(rdf(description(at("/moved-given/"), at("/tb/given"))))));
    // The post number is only in the address given, as the final one has no ?p=. The endpoint is
    // therefore built from the given address, while the page reached by the redirect supplies the
    // proof of WordPress.
    s.serveRedirect("/blog2/", "/blog2/2009/04/a-post/", 301);
    s.serveBytes("/blog2/2009/04/a-post/", page(kRestLink, "a pretty permalink now"));
    // Failures.
    s.serveBytes("/missing/", page({}, commented(rdf(description(at("/missing/"), at("/tb/m"))))),
                 "text/html", 404);
    s.serveBytes("/image", "\x89PNG\r\n", "image/png");
}

// In each row either the address or the reason is empty: an endpoint that was found carries no
// reason, and the address rule carries a reason but no address, since that address is made later
// from the source itself.
void EndpointTest::endpoints_data() {
    QTest::addColumn<QString>("source"); // SERVER/ stands for the test server's root
    QTest::addColumn<EndpointKind>("kind");
    QTest::addColumn<QString>("address"); // SERVER/ too
    QTest::addColumn<QString>("reason");
    const auto advertised = EndpointKind::Advertised;
    const auto wordpress = EndpointKind::WordPressPlain;
    const auto rule = EndpointKind::AddressRule;
    const QString nothing = QStringLiteral(
        "it advertises no trackback address and is not a WordPress post with a plain permalink");
    const QString otherHost =
        QStringLiteral("it advertises a trackback address on another host (tracker.example)");

    QTest::newRow("RDF in the markup")
        << "SERVER/rdf-markup/" << advertised << "SERVER/mt-tb.cgi/42"
        << "";
    QTest::newRow("RDF in a comment, an entity in it")
        << "SERVER/rdf-comment/" << advertised << "SERVER/comment.php?type=trackback&entry_id=7"
        << "";
    QTest::newRow("several, the one for this address")
        << "SERVER/rdf-several/" << advertised << "SERVER/tb/2"
        << "";
    QTest::newRow("dc:identifier names it, without its slash")
        << "SERVER/rdf-identifier/" << advertised << "SERVER/tb/4"
        << "";
    QTest::newRow("a relative address")
        << "SERVER/rdf-relative/" << advertised << "SERVER/rdf-relative/tb.cgi/42"
        << "";
    QTest::newRow("white space, tabs and line breaks dropped as browsers do")
        << "SERVER/rdf-cleaned/" << advertised << "SERVER/tb/5"
        << "";
    QTest::newRow("letters outside ASCII and a bidirectional control encoded")
        << "SERVER/rdf-non-ascii/" << advertised << "SERVER/tb/caf%C3%A9/%E2%80%AEgpj"
        << "";
    QTest::newRow("user information and fragment dropped")
        << "SERVER/rdf-user/" << advertised << "SERVER/tb/6"
        << "";
    QTest::newRow("RDF first on a WordPress plain permalink")
        << "SERVER/rdf-on-wordpress/?p=3" << advertised << "SERVER/rdf-on-wordpress/?p=3&tb=1"
        << "";

    QTest::newRow("RDF for another address only")
        << "SERVER/rdf-other/" << rule << ""
        << "it advertises trackback addresses for other pages only";
    QTest::newRow("RDF without a ping") << "SERVER/rdf-no-ping/" << rule << "" << nothing;
    QTest::newRow("an unfinished RDF tag") << "SERVER/rdf-unfinished/" << rule << "" << nothing;
    QTest::newRow("RDF only in a script's string")
        << "SERVER/rdf-in-script/" << rule << "" << nothing;
    QTest::newRow("not a valid address")
        << "SERVER/rdf-invalid/" << rule << ""
        << "the trackback address it advertises is not a valid address";
    QTest::newRow("an empty address")
        << "SERVER/rdf-empty/" << rule << ""
        << "the trackback address it advertises is not a valid address";
    QTest::newRow("control characters")
        << "SERVER/rdf-controls/" << rule << ""
        << "the trackback address it advertises holds control characters or undecodable bytes";
    QTest::newRow("a control character the parser keeps")
        << "SERVER/rdf-control-kept/" << rule << ""
        << "the trackback address it advertises holds control characters or undecodable bytes";
    QTest::newRow("a byte of no character")
        << "SERVER/rdf-ill-formed/" << rule << ""
        << "the trackback address it advertises holds control characters or undecodable bytes";
    QTest::newRow("javascript:")
        << "SERVER/rdf-javascript/" << rule << ""
        << "the trackback address it advertises is not an http or https address";
    QTest::newRow("data:") << "SERVER/rdf-data/" << rule << ""
                           << "the trackback address it advertises is not an http or https address";
    QTest::newRow("another host") << "SERVER/rdf-elsewhere/" << rule << "" << otherHost;
    QTest::newRow("another host behind user information")
        << "SERVER/rdf-behind-user/" << rule << "" << otherHost;
    QTest::newRow("longer than a line")
        << "SERVER/rdf-too-long/" << rule << ""
        << "the trackback address it advertises is longer than 4096 bytes";

    QTest::newRow("WordPress, plain, its REST link")
        << "SERVER/wp/?p=12" << wordpress << "SERVER/wp/wp-trackback.php?p=12"
        << "";
    QTest::newRow("WordPress, plain, in the folder of its xmlrpc.php")
        << "SERVER/home/?p=7&cpage=2" << wordpress << "SERVER/home/core/wp-trackback.php?p=7"
        << "";
    // Three things are tidied at once: index.php is left out of the folder, 03 is read as the
    // number 3, and the #comments fragment is dropped.
    QTest::newRow("WordPress, plain, through index.php, its generator")
        << "SERVER/gen/index.php?p=03#comments" << wordpress << "SERVER/gen/wp-trackback.php?p=3"
        << "";
    QTest::newRow("a pingback link on another host names no folder")
        << "SERVER/far-pingback/?p=4" << wordpress << "SERVER/far-pingback/wp-trackback.php?p=4"
        << "";
    QTest::newRow("WordPress, plain, its RDF refused")
        << "SERVER/wp-refused-rdf/?p=5" << wordpress << "SERVER/wp-refused-rdf/wp-trackback.php?p=5"
        << "";
    // The reason differs from the general one because the address does look like a plain
    // permalink; what is lacking is any sign of WordPress on the page.
    QTest::newRow("?p=N on a page that does not show WordPress")
        << "SERVER/plain/?p=12" << rule << ""
        << "it advertises no trackback address, and its plain permalink is not on a page that "
           "shows it is WordPress";
    // This row and the next two use the same page as the accepted ?p=12 above, so only the query
    // can make the difference: zero, a repeated p and trailing letters are not post numbers.
    QTest::newRow("?p=0") << "SERVER/wp/?p=0" << rule << "" << nothing;
    QTest::newRow("?p= twice") << "SERVER/wp/?p=1&p=2" << rule << "" << nothing;
    QTest::newRow("?p=N with letters") << "SERVER/wp/?p=12abc" << rule << "" << nothing;
    QTest::newRow("WordPress, a pretty permalink")
        << "SERVER/2009/04/pretty/" << rule << "" << nothing;
    QTest::newRow("an unknown engine") << "SERVER/unknown-engine/" << rule << "" << nothing;

    QTest::newRow("redirected, RDF for the final address")
        << "SERVER/moved/" << advertised << "SERVER/tb/final"
        << "";
    QTest::newRow("redirected, RDF for the address given")
        << "SERVER/moved-given/" << advertised << "SERVER/tb/given"
        << "";
    QTest::newRow("a plain permalink sent on to a pretty one")
        << "SERVER/blog2/?p=9" << wordpress << "SERVER/blog2/wp-trackback.php?p=9"
        << "";

    QTest::newRow("404, though it advertises") << "SERVER/missing/" << rule << ""
                                               << "its page was not read (HTTP status 404)";
    // The outer brackets come from the endpoint's wording and the inner ones from the reason the
    // page could not be used, hence the double bracket at the end.
    QTest::newRow("not an HTML page")
        << "SERVER/image" << rule << ""
        << "its page was not read (not an HTML page (its type is image/png))";
    QTest::newRow("refused") << "REFUSED/" << rule << ""
                             << "its page was not read (could not be reached: Connection refused)";
    QTest::newRow("not a web address")
        << "mailto:me@blog.example" << rule << ""
        << "its page was not read (could not be reached: not an http or https address)";
}

void EndpointTest::endpoints() {
    QFETCH(QString, source);
    QFETCH(EndpointKind, kind);
    QFETCH(QString, address);
    QFETCH(QString, reason);
    const QString root = server_->url("/").toString();
    source.replace(QStringLiteral("SERVER/"), root);
    source.replace(QStringLiteral("REFUSED/"), testsupport::refusedUrl().toString());
    address.replace(QStringLiteral("SERVER/"), root);

    verify::VerifyOptions options;
    // With the link-back check off, no post is needed, which is why the list of posts passed below
    // is empty and the report must come without a verdict.
    options.checkLinkBack = false;
    options.findEndpoint = true;
    const QList<verify::SourceReport> reports = checkedOnAFiber({}, {source}, options);
    QCOMPARE(reports.size(), 1);
    QVERIFY(!reports.at(0).verdict);
    QVERIFY(reports.at(0).endpoint);
    // Refers into the list of reports, so it relies on the checks just above that there is a
    // report and that it holds an endpoint.
    const verify::TrackbackEndpoint& endpoint = *reports.at(0).endpoint;
    QCOMPARE(endpoint.reason, reason);
    QCOMPARE(QString::fromStdString(endpoint.address), address);
    QCOMPARE(endpoint.kind, kind);
    // What goes to pass 2: the endpoint, or the rule's address of the source as given.
    const std::string written = verify::trackbackAddressOf(source.toStdString(), endpoint);
    // For the address rule the endpoint's own address is empty, so the text written has to come
    // from the source as given, not from the page's final address.
    QCOMPARE(written, kind == EndpointKind::AddressRule
                          ? trackbacks::trackbackAddress(source.toStdString())
                          : endpoint.address);
}

// A source on one host sent on to another: an advertised address on either is the source's
// own site; one on a third host is not.
void EndpointTest::redirectToAnotherHost() {
    // Three addresses are needed because the rule is about hosts: the first is the one given, the
    // second the one redirected to, and the third belongs to neither.
    SourceServer first(QHostAddress(QStringLiteral("127.0.0.1")));
    SourceServer second(QHostAddress(QStringLiteral("127.0.0.2")));
    SourceServer third(QHostAddress(QStringLiteral("127.0.0.3")));
    const QByteArray secondHome = second.url("/new-home/").toEncoded();
    first.route("/old-home/", SourceServer::response(301, {}, "Location: " + secondHome + "\r\n"));
    first.route("/old-too/",
                SourceServer::response(
                    301, {}, "Location: " + second.url("/new-too/").toEncoded() + "\r\n"));
    first.route("/old-far/",
                SourceServer::response(
                    301, {}, "Location: " + second.url("/new-far/").toEncoded() + "\r\n"));
    second.route(
        "/new-home/",
        SourceServer::response(
            200,
            page({}, commented(rdf(description(secondHome, second.url("/tb/1").toEncoded()))))));
    second.route("/new-too/",
                 SourceServer::response(
                     200, page({}, commented(rdf(description(first.url("/old-too/").toEncoded(),
                                                             first.url("/tb/2").toEncoded()))))));
    second.route("/new-far/",
                 SourceServer::response(
                     200, page({}, commented(rdf(description(second.url("/new-far/").toEncoded(),
                                                             third.url("/tb/3").toEncoded()))))));
    verify::VerifyOptions options;
    options.checkLinkBack = false;
    options.findEndpoint = true;
    // The checks below pick reports by index, so they also rely on the reports coming back in the
    // order of the sources.
    const QList<verify::SourceReport> reports =
        checkedOnAFiber({},
                        {first.url("/old-home/").toString(), first.url("/old-too/").toString(),
                         first.url("/old-far/").toString()},
                        options);
    QCOMPARE(reports.size(), 3);
    QCOMPARE(reports.at(0).endpoint->kind, EndpointKind::Advertised);
    QCOMPARE(QString::fromStdString(reports.at(0).endpoint->address),
             second.url("/tb/1").toString());
    QCOMPARE(reports.at(1).endpoint->kind, EndpointKind::Advertised);
    QCOMPARE(QString::fromStdString(reports.at(1).endpoint->address),
             first.url("/tb/2").toString());
    QCOMPARE(reports.at(2).endpoint->kind, EndpointKind::AddressRule);
    QCOMPARE(reports.at(2).endpoint->reason,
             QStringLiteral("it advertises a trackback address on another host (127.0.0.3)"));
    // Only read: every request a GET, none to the advertised addresses.
    QVERIFY(third.requests().isEmpty());
    for (const SourceServer* server : {&first, &second})
        for (const SourceServer::Request& request : server->requests()) {
            QCOMPARE(request.method, QByteArray("GET"));
            // The advertised addresses all lie under /tb/, so a single request there would mean
            // that an endpoint was contacted instead of only reported.
            QVERIFY2(!request.target.startsWith("/tb/"), request.target.constData());
        }
    // Closing a connection reaches the server only through the event loop, so the count is polled
    // for up to 5 seconds rather than compared once.
    for (const SourceServer* server : {&first, &second})
        QTRY_COMPARE_WITH_TIMEOUT(server->openConnections(), 0, 5000);
}

// Asked for both, each source is fetched once and gets its verdict and its endpoint; the
// same address written twice is fetched once too.
void EndpointTest::oneFetchForBoth() {
    // A server of its own, so that the request counts below start at zero.
    testsupport::TestHttpServer server;
    const QByteArray post = "http://blog.example/2009/04/a-post/";
    server.serveBytes(
        "/both/", page({}, "<a href='" + post + "'>a post</a>" +
                               commented(rdf(description(server.url("/both/").toEncoded(),
                                                         server.url("/tb/both").toEncoded())))));
    server.serveBytes("/no-link/", page(kRestLink, "no link"));
    // The first and third addresses differ only by #comments. A fragment is not part of an HTTP
    // request, so both stand for the same page, and three sources need just two fetches.
    const QStringList sources{server.url("/both/").toString(),
                              server.url("/no-link/?p=8").toString(),
                              server.url("/both/#comments").toString()};
    verify::VerifyOptions options;
    // The link-back check keeps its default, which has to be on, as the test goes on to expect a
    // verdict beside each endpoint.
    options.findEndpoint = true;
    const QList<verify::SourceReport> reports =
        checkedOnAFiber({QUrl(QString::fromLatin1(post))}, sources, options);
    QCOMPARE(server.requestCount("/both/"), 1);
    QCOMPARE(server.requestCount("/no-link/"), 1);
    QCOMPARE(reports.size(), 3);
    // Both spellings of the shared address must get a full report, although only one fetch was
    // made for them.
    for (qsizetype i : {0, 2}) {
        QVERIFY(reports.at(i).verdict && reports.at(i).verdict->kept());
        QCOMPARE(reports.at(i).endpoint->kind, EndpointKind::Advertised);
        QCOMPARE(QString::fromStdString(reports.at(i).endpoint->address),
                 server.url("/tb/both").toString());
    }
    QCOMPARE(reports.at(1).verdict->reason, QStringLiteral("no link to the post"));
    // The two judgements are independent: this source fails the link-back check and still gets its
    // WordPress endpoint, made from ?p=8 and the REST link.
    QCOMPARE(reports.at(1).endpoint->kind, EndpointKind::WordPressPlain);
}

// A run asks for what it needs: the verdict alone is verifySources()' as ever, and no
// endpoint is judged.
void EndpointTest::onlyWhatIsAsked() {
    const QString source = server_->url("/rdf-markup/").toString();
    // No options are passed, so this also pins the defaults: a verdict is given and no endpoint.
    // With an empty list of posts no link can match, hence the reason checked below.
    const QList<verify::SourceReport> verdictOnly = checkedOnAFiber({}, {source});
    QVERIFY(verdictOnly.at(0).verdict);
    QCOMPARE(verdictOnly.at(0).verdict->reason, QStringLiteral("no link to the post"));
    QVERIFY(!verdictOnly.at(0).endpoint);

    verify::VerifyOptions both;
    // Asking for the endpoint as well must not disturb verifySources(), which returns verdicts
    // alone.
    both.findEndpoint = true;
    const QList<verify::SourceVerdict> verdicts = verifiedOnAFiber({}, {source}, both);
    QCOMPARE(verdicts.size(), 1);
    QCOMPARE(verdicts.at(0).reason, QStringLiteral("no link to the post"));
}

// A source not read within the whole bound keeps the rule's address, and says why.
void EndpointTest::droppedAtTheWholeBound() {
    SourceServer server;
    server.hang("/dead/");
    verify::VerifyOptions options;
    options.checkLinkBack = false;
    options.findEndpoint = true;
    // Far longer than the overall bound of 1 second, so only the overall one can end this fetch;
    // the "1 second" in the expected reason confirms which of the two it was.
    options.sourceTimeout = std::chrono::seconds(30);
    options.overallTimeout = std::chrono::seconds(1);
    const QList<verify::SourceReport> reports =
        checkedOnAFiber({}, {server.url("/dead/").toString()}, options);
    QCOMPARE(reports.at(0).endpoint->kind, EndpointKind::AddressRule);
    QCOMPARE(reports.at(0).endpoint->reason,
             QStringLiteral("its page was not read (not checked within 1 second)"));
    // The fetch under way was closed (and the server is not gone before it sees that).
    QTRY_COMPARE_WITH_TIMEOUT(server.openConnections(), 0, 5000);
}

void EndpointTest::ruleAddressAsWithoutEndpoints_data() {
    // The column holds bytes rather than a QString, because a target such as the one with 0xFF is
    // not valid text and would be altered by a conversion.
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("plain") << QByteArray("http://a.example/p");
    QTest::newRow("a plain permalink") << QByteArray("http://a.example/?p=12");
    QTest::newRow("controls and spaces") << QByteArray("http://a.example/a b\x1b[2J");
    QTest::newRow("an ill-formed byte") << QByteArray("http://a.example/\xff/");
    QTest::newRow("empty") << QByteArray();
}

// The rule's address is made from the entry's own bytes, exactly as without endpoints.
void EndpointTest::ruleAddressAsWithoutEndpoints() {
    QFETCH(QByteArray, target);
    // The endpoint is built directly, without a server: the text passed in is wrapped as "its page
    // was not read (...)", the same wording the 404 row of endpoints() expects.
    const verify::TrackbackEndpoint rule =
        verify::notReadEndpoint(QStringLiteral("HTTP status 404"));
    QCOMPARE(rule.reason, QStringLiteral("its page was not read (HTTP status 404)"));
    QCOMPARE(verify::trackbackAddressOf(target.toStdString(), rule),
             trackbacks::trackbackAddress(target.toStdString()));
}

// Creates a main() with a QCoreApplication, which provides the event loop the servers and polling
// checks need without requiring a display. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(EndpointTest)
#include "EndpointTest.moc"
