// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Page capture against real pages served on 127.0.0.1: the load half's results and errors,
// the serialize half's classic markup, isolation from page scripts and
// cancellation; hostile pages and servers (dialogs, permissions, windows closed or opened,
// pages that navigate themselves or stay busy, logins, untrusted certificates, refused
// addresses, control characters in what a server sends, malformed XHTML), the one bound of
// a gather, and the page never rendered nor its images loaded. One engine, one view (never
// shown) and one capture for the whole program (and a fresh one where the first page of a
// capture matters).
#include "capture/PageCapture.h"
#include "tests/support/EngineTestMain.h"
#include "tests/support/EngineTestUtils.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/TestHttpServer.h"

#include <QApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <csignal>

#include <signal.h>
#include <unistd.h>

using namespace std::chrono_literals;
using capture::LoadResult;

namespace {

// A short bound, so that the never-ending page fails fast.
constexpr auto kShortBound = 1500ms;
// The bound for everything else (pages here load in milliseconds).
constexpr auto kTestBound = 10s;

QByteArray page(const QByteArray& body, const QByteArray& head = "<title>t</title>") {
    return "<!DOCTYPE html>\n<html><head>" + head + "</head><body>" + body + "</body></html>\n";
}

// The hrefs of the lines holding "Trackback from <A href=\"...\"", line by line (CR LF).
QStringList trackbackHrefs(const QByteArray& markup) {
    QStringList hrefs;
    static const QRegularExpression entry(QStringLiteral("Trackback from <A href=\"([^\"]*)\""));
    for (const QByteArray& line : markup.split('\n')) {
        const QString text = QString::fromUtf8(line);
        const QRegularExpressionMatch match = entry.match(text);
        if (match.hasMatch())
            hrefs.append(match.captured(1));
    }
    return hrefs;
}

} // namespace

class PageCaptureTest : public QObject {
    Q_OBJECT

private:
    testsupport::TestHttpServer server_;
    std::unique_ptr<QWebEngineView> view_;
    std::unique_ptr<capture::PageCapture> capture_;

    // One row with the page's scripts on, one with them off.
    static void pageScriptsOnAndOff() {
        QTest::addColumn<bool>("javaScript");
        QTest::newRow("page scripts on") << true;
        QTest::newRow("page scripts off") << false;
    }

    void setJavaScript(bool on) {
        capture_->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
    }

    // Load and serialize; an empty result (and a warning) when either half fails.
    QByteArray gather(const QUrl& url) {
        try {
            const LoadResult loaded = capture_->load(url.toString());
            if (loaded.kind != LoadResult::Kind::Body) {
                qWarning("no body for %s", qPrintable(url.toString()));
                return {};
            }
            return capture_->serialize(loaded.body);
        } catch (const capture::CaptureError& e) {
            qWarning("capture failed: %s", e.what());
            return {};
        }
    }

    // The message of the CaptureError that load() raises, or "" when it raises none.
    QString loadError(const QString& address) {
        try {
            capture_->load(address);
        } catch (const capture::CaptureError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // The message of the CaptureError that load() or serialize() raises, or "".
    QString gatherError(const QString& address) {
        try {
            const LoadResult loaded = capture_->load(address);
            if (loaded.kind == LoadResult::Kind::Body)
                capture_->serialize(loaded.body);
        } catch (const capture::CaptureError& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    QString port() const { return QString::number(server_.port()); }

    // The text of the page's element #r, read in the page's own world.
    QString resultText() {
        return testsupport::runJavaScriptSync(capture_->page(),
                                              QStringLiteral("document.getElementById('r') "
                                                             "&& document.getElementById('r')"
                                                             ".textContent"))
            .toString();
    }

    static int visibleWindows() {
        int visible = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            visible += widget->isVisible() ? 1 : 0;
        return visible;
    }

private slots:
    void initTestCase() {
        server_.serveFixture("/post/", "wordpress-post.html");
        server_.serveFixture("/plain-post/", "wordpress-post-no-trackbacks.html");
        server_.serveFixture("/tamper/", "tamper.html");
        server_.serveBytes("/first/", page("<p id=first>first page</p>"));
        server_.serveBytes("/second/", page("<p id=second>second page</p>"));
        server_.serveBytes("/error/", page("<p>Not here</p>"), "text/html", 404);
        server_.serveBytes("/broken/", page("<p>Broken</p>"), "text/html", 500);
        server_.serveBytes("/notes.txt", "Trackback from <A href=\"http://x/\">x</A>\n",
                           "text/plain; charset=utf-8");
        server_.serveBytes(
            "/image.png",
            QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk"
                                   "YPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=="),
            "image/png");
        server_.serveBytes("/feed.xml", "<?xml version=\"1.0\"?><rss><channel/></rss>",
                           "application/xml");
        server_.serveBytes("/page.xhtml",
                           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>x</title>"
                           "</head><body><p class=\"a b\">T&amp;C&#160;<br/>M\xc3\xbchle</p>"
                           "<ol><li>Trackback from <a href='/x?p=1&amp;c=2'>X</a></li></ol>"
                           "<script>if (1 &lt; 2) {}</script></body></html>",
                           "application/xhtml+xml");
        server_.serveBytes("/bodiless.xhtml",
                           "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                           "<head><title>no body</title></head></html>",
                           "application/xhtml+xml");
        server_.serveDownload("/download.zip", "PK\x03\x04 not really a zip", "application/zip",
                              "archive.zip");
        server_.serveBytes("/no-content/", {}, "text/html", 204);
        server_.serveSlow("/slow/", 300ms, page("<p id=slow>slow page</p>"));
        server_.serveNeverEnding("/hangs/");
        // (Its stylesheet is asked for once the document has begun in the page's process.)
        server_.serveNeverEnding("/hangs-drawn/",
                                 "<html><head><link rel=\"stylesheet\" href=\"/drawn.css\">");
        server_.serveRedirect("/moved/", "/second/");

        view_ = std::make_unique<QWebEngineView>();
        capture_ = std::make_unique<capture::PageCapture>(view_.get());
        capture_->setTimeout(kTestBound);
    }

    void init() { setJavaScript(true); }

    void cleanupTestCase() {
        capture_.reset();
        view_.reset();
    }

    // The test main called prepareEngine(): the sandbox is off exactly when running as root.
    void sandboxOffOnlyAsRoot() {
        testsupport::onAFiber(
            [&] { QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX") == "1", geteuid() == 0); });
    }

    void profileKeepsNothing() {
        testsupport::onAFiber([&] {
            QWebEngineProfile* profile = capture_->page()->profile();
            QVERIFY(profile->isOffTheRecord());
            QCOMPARE(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);
            QCOMPARE(profile->httpCacheType(), QWebEngineProfile::MemoryHttpCache);
            QCOMPARE(view_->page(), capture_->page());
        });
    }

    void wordPressTrackbacks_data() { pageScriptsOnAndOff(); }
    // WordPress's single-quoted entries come out as "Trackback from <A href=\"...\"" lines.
    void wordPressTrackbacks() {
        testsupport::onAFiber([&] {
            QFETCH(bool, javaScript);
            setJavaScript(javaScript);
            const QByteArray markup = gather(server_.url("/post/"));
            QCOMPARE(trackbackHrefs(markup), testsupport::kWordPressPostTrackbacks);
            QVERIFY(markup.startsWith("<HTML"));
            QVERIFY(markup.contains("\r\n<LI class=\"trackback even thread-even depth-1\" "
                                    "id=comment-23>Trackback from <A "
                                    "href=\"http://notes.example/?p=42&cpage=2\" "
                                    "rel=\"external nofollow\" class=url>Notes &amp; queries</A>"));
            QVERIFY(markup.contains("Wäldchen und Mühlen"));

            QVERIFY(trackbackHrefs(gather(server_.url("/plain-post/"))).isEmpty());
        });
    }

    void classicRules_data() {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("absent");

        // Only the root element: no doctype, nothing outside the root.
        QTest::newRow("root only")
            << QByteArray("<!DOCTYPE html><!-- before --><html><body><p>x</p></body></html>"
                          "<!-- after -->")
            << QByteArray("<HTML>\r\n<HEAD></HEAD>\r\n<BODY>\r\n<P>x</P></BODY></HTML>")
            << QByteArray("DOCTYPE");
        QTest::newRow("upper-case names")
            << page("<div><span>a</span><a href=/x>b</a></div>")
            << QByteArray("\r\n<DIV><SPAN>a</SPAN><A href=") << QByteArray("<span");
        QTest::newRow("void elements")
            << page("<div>a<br>b<img src=i.png><hr><input value=v><wbr></div>")
            << QByteArray("<DIV>a<BR>b<IMG src=i.png>\r\n<HR><INPUT value=v><WBR></DIV>")
            << QByteArray("</BR>");
        QTest::newRow("bare and quoted values")
            << page("<p class=alt id='' title='two words' data-q='a\"b' data-e='x=y' "
                    "data-t='`'>x</p>")
            << QByteArray("<P class=alt id=\"\" title=\"two words\" data-q=\"a&quot;b\" "
                          "data-e=\"x=y\" data-t=\"`\">")
            << QByteArray("&amp;");
        QTest::newRow("ampersand in values")
            << page("<form action='/post/?a=1&amp;b=2'><p data-x='a&b' data-y='&lt;'>x</p></form>")
            << QByteArray("<FORM action=\"/post/?a=1&b=2\">\r\n<P data-x=a&b data-y=\"<\">")
            << QByteArray("&amp;");
        QTest::newRow("absolute href")
            << page("<a href='../up/'>a</a><map name=m><area href='/area/' alt=r></map>"
                    "<a name=n>no href</a>")
            << QByteArray("<A href=\"http://127.0.0.1:%PORT%/up/\">a</A><MAP name=m><AREA "
                          "href=http://127.0.0.1:%PORT%/area/ alt=r></MAP><A name=n>no href</A>")
            << QByteArray("</AREA>");
        QTest::newRow("raw-text elements")
            << page("<p>a &lt; b &amp; c &gt; d&nbsp;e</p><script>if (1 < 2 && 3 > 2) {}</script>"
                    "<style>p > a { content: '&'; }</style><xmp><b>&</b></xmp>")
            << QByteArray(
                   "<P>a &lt; b &amp; c &gt; d&nbsp;e</P>\r\n<SCRIPT>if (1 < 2 && 3 > 2) "
                   "{}</SCRIPT>\r\n<STYLE>p > a { content: '&'; }</STYLE><XMP><b>&</b></XMP>")
            << QByteArray("&amp;&amp;");
        QTest::newRow("comments") << page("<p>a<!-- note & <b> -->b</p>")
                                  << QByteArray("<P>a<!-- note & <b> -->b</P>")
                                  << QByteArray("<B>");
        QTest::newRow("line ends and block breaks")
            << page("<div>one\ntwo\r\nthree\rfour</div><ul><li>a</li><li>b\n</li></ul>")
            << QByteArray("\r\n<DIV>one\r\ntwo\r\nthree\r\nfour</DIV>\r\n<UL>\r\n<LI>a</LI>"
                          "\r\n<LI>b\r\n</LI></UL>")
            << QByteArray("\n\n");
        QTest::newRow("UTF-8 text")
            << page("<p title='Grüße'>Mühle — ☃ 𝄞</p>", "<meta charset=utf-8>")
            << QByteArray("<P title=Grüße>Mühle — ☃ 𝄞</P>") << QByteArray("&#");
    }
    // Each rule of the classic markup, on a page served over HTTP.
    void classicRules() {
        testsupport::onAFiber([&] {
            QFETCH(QByteArray, html);
            QFETCH(QByteArray, expected);
            QFETCH(QByteArray, absent);
            const QString path = QStringLiteral("/rule/%1")
                                     .arg(QTest::currentDataTag())
                                     .replace(QLatin1Char(' '), QLatin1Char('-'));
            server_.serveBytes(path, html);
            expected.replace("%PORT%", QByteArray::number(server_.port()));
            const QByteArray markup = gather(server_.url(path));
            if (!markup.contains(expected))
                qWarning("markup:\n%s", markup.constData());
            QVERIFY(markup.contains(expected));
            QVERIFY(!markup.contains(absent));
        });
    }

    void noscript_data() {
        QTest::addColumn<bool>("javaScript");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("page scripts on")
            << true << QByteArray("<NOSCRIPT><a href='/n/'>n &amp; m</a></NOSCRIPT>");
        QTest::newRow("page scripts off")
            << false
            << QByteArray("<NOSCRIPT><A href=\"http://127.0.0.1:%PORT%/n/\">n &amp; m"
                          "</A></NOSCRIPT>");
    }
    // NOSCRIPT holds raw text while scripting is on, elements while it is off.
    void noscript() {
        testsupport::onAFiber([&] {
            QFETCH(bool, javaScript);
            QFETCH(QByteArray, expected);
            setJavaScript(javaScript);
            server_.serveBytes("/noscript/",
                               page("<noscript><a href='/n/'>n &amp; m</a></noscript>"));
            expected.replace("%PORT%", QByteArray::number(server_.port()));
            const QByteArray markup = gather(server_.url("/noscript/"));
            QVERIFY2(markup.contains(expected), markup);
        });
    }

    void xhtmlDocument() {
        testsupport::onAFiber([&] {
            const QByteArray markup = gather(server_.url("/page.xhtml"));
            QVERIFY2(markup.contains("<P class=\"a b\">T&amp;C&nbsp;<BR>Mühle</P>"), markup);
            QVERIFY2(markup.contains("<LI>Trackback from <A href=\"http://127.0.0.1:" +
                                     QByteArray::number(server_.port()) +
                                     "/x?p=1&c=2\">X</A></LI>"),
                     markup);
            QVERIFY2(markup.contains("<SCRIPT>if (1 < 2) {}</SCRIPT>"), markup);
        });
    }

    void tamperingPage_data() { pageScriptsOnAndOff(); }
    // Page scripts that override what a serializer uses change nothing in the capture.
    void tamperingPage() {
        testsupport::onAFiber([&] {
            QFETCH(bool, javaScript);
            setJavaScript(javaScript);
            const QByteArray markup = gather(server_.url("/tamper/"));
            QCOMPARE(trackbackHrefs(markup), QStringList{server_.url("/2009/04/kept/").toString()});
            QVERIFY(markup.startsWith("<HTML>\r\n<HEAD>\r\n<TITLE>Tampering page</TITLE>"));
            QVERIFY(markup.contains("\r\n<LI class=trackback id=comment-1>Trackback from <A "));
            QVERIFY(!markup.contains("<P>TAMPERED</P>"));
            // The tampering is real in the page's world, and absent from the isolated one.
            QWebEnginePage* page = capture_->page();
            const QString probe = QStringLiteral("'a'.toUpperCase() + document.body");
            QCOMPARE(
                testsupport::runJavaScriptSync(page, probe, QWebEngineScript::ApplicationWorld),
                QVariant(QStringLiteral("A[object HTMLBodyElement]")));
            if (javaScript)
                QCOMPARE(testsupport::runJavaScriptSync(page, probe),
                         QVariant(QStringLiteral("TAMPEREDnull")));
            // Proof that the page's scripts really ran (or really did not).
            QCOMPARE(markup.contains("<SPAN id=mark>page scripts ran</SPAN>"), javaScript);
        });
    }

    void loadErrors_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("fragments");
        QTest::newRow("empty") << QString() << QStringList{"No address was given."};
        QTest::newRow("only spaces")
            << QStringLiteral("   ") << QStringList{"No address was given."};
        QTest::newRow("invalid") << QStringLiteral(" exa mple ")
                                 << QStringList{"\"exa mple\" is not a valid address."};
        QTest::newRow("invalid bracket")
            << QStringLiteral("[") << QStringList{"\"[\" is not a valid address."};
        QTest::newRow("404") << server_.url("/error/").toString()
                             << QStringList{"HTTP status 404", "/error/"};
        QTest::newRow("500") << server_.url("/broken/").toString()
                             << QStringList{"HTTP status 500", "/broken/"};
        const QUrl refused = testsupport::refusedUrl("/nobody/");
        QTest::newRow("refused") << refused.toString()
                                 << QStringList{"could not be loaded", refused.toString(),
                                                "refused"};
        QTest::newRow("unsafe port")
            << QStringLiteral("http://127.0.0.1:6000/x")
            << QStringList{"could not be loaded", "127.0.0.1:6000", "unsafe"};
        // With a network the name lookup fails; in a network namespace with loopback alone
        // (a package build, some CI) the engine tries nothing and says there is no network.
        QTest::newRow("unknown host")
            << QStringLiteral("http://no-such-host.invalid/")
            << QStringList{"could not be loaded", "no-such-host",
                           "resolve|this computer is not connected to any network "
                           "(net::ERR_INTERNET_DISCONNECTED)."};
        QTest::newRow("text/plain") << server_.url("/notes.txt").toString()
                                    << QStringList{"not an HTML document", "text/plain"};
        QTest::newRow("image") << server_.url("/image.png").toString()
                               << QStringList{"not an HTML document", "image/png"};
        QTest::newRow("xml") << server_.url("/feed.xml").toString()
                             << QStringList{"not an HTML document", "xml"};
    }
    void loadErrors() {
        testsupport::onAFiber([&] {
            QFETCH(QString, address);
            QFETCH(QStringList, fragments);
            const QString message = loadError(address);
            // A fragment "a|b" is found when either of its alternatives is.
            for (const QString& fragment : fragments) {
                const QStringList alternatives = fragment.split(u'|');
                QVERIFY2(std::any_of(alternatives.begin(), alternatives.end(),
                                     [&](const QString& alternative) {
                                         return message.contains(alternative, Qt::CaseInsensitive);
                                     }),
                         qPrintable(message));
            }
        });
    }

    // A typed address is read like a browser's address bar reads it.
    void addressAsTyped() {
        testsupport::onAFiber([&] {
            const QString typed = QStringLiteral("  127.0.0.1:%1/first/  ").arg(server_.port());
            const LoadResult loaded = capture_->load(typed);
            QCOMPARE(loaded.kind, LoadResult::Kind::Body);
            QVERIFY(capture_->serialize(loaded.body).contains("first page"));
        });
    }

    // The wait lasts until the answer came, however late.
    void slowPage() {
        testsupport::onAFiber([&] {
            QCOMPARE(capture_->load(server_.url("/first/").toString()).kind,
                     LoadResult::Kind::Body);
            QVERIFY(gather(server_.url("/slow/")).contains("<P id=slow>slow page</P>"));
            QCOMPARE(server_.requestCount("/slow/"), 1);
        });
    }

    void neverEndingPage() {
        testsupport::onAFiber([&] {
            capture_->setTimeout(kShortBound);
            const QString message = loadError(server_.url("/hangs/").toString());
            capture_->setTimeout(kTestBound);
            QCOMPARE(message, QStringLiteral("The page did not finish loading within 1500 "
                                             "milliseconds."));
            QVERIFY(!capture_->isLoading());
        });
    }

    // A load right after one that ran out of time is not swallowed by the stop of the one
    // given up (the engine may still be stopping it when the next load starts).
    void loadAfterATimeout() {
        testsupport::onAFiber([&] {
            for (int round = 0; round < 3; ++round) {
                capture_->setTimeout(std::chrono::milliseconds(300));
                const QString message = loadError(server_.url("/hangs/?after").toString());
                capture_->setTimeout(kTestBound);
                QCOMPARE(message, QStringLiteral("The page did not finish loading within 300 "
                                                 "milliseconds."));
                QCOMPARE(capture_->load(server_.url("/first/").toString()).kind,
                         LoadResult::Kind::Body);
            }
        });
    }

    void timeoutMessage_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("message");
        QTest::newRow("default bound")
            << qint64(capture::PageCapture::kDefaultTimeout.count())
            << QStringLiteral("The page did not finish loading within 60 seconds.");
        QTest::newRow("one second")
            << qint64(1000) << QStringLiteral("The page did not finish loading within 1 second.");
        QTest::newRow("milliseconds")
            << qint64(250)
            << QStringLiteral("The page did not finish loading within 250 milliseconds.");
    }
    void timeoutMessage() {
        testsupport::onAFiber([&] {
            QFETCH(qint64, ms);
            QFETCH(QString, message);
            QCOMPARE(capture::loadTimeoutMessage(std::chrono::milliseconds(ms)), message);
        });
    }

    void noDocument_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("download") << QStringLiteral("/download.zip");
        QTest::newRow("no content") << QStringLiteral("/no-content/");
    }
    // A navigation that produces no document (a download, which is refused, or an answer
    // without content): no document, and not the previous page in its place.
    void noDocument() {
        testsupport::onAFiber([&] {
            QFETCH(QString, path);
            QCOMPARE(capture_->load(server_.url("/first/").toString()).kind,
                     LoadResult::Kind::Body);
            const int before = server_.requestCount(path);
            QCOMPARE(capture_->load(server_.url(path).toString()).kind,
                     LoadResult::Kind::NoDocument);
            QCOMPARE(server_.requestCount(path), before + 1);
        });
    }

    // cancel() from the event loop ends the waiting load at once, on a page that would
    // never complete; the next load works as usual, also when it is redirected.
    void cancelEndsTheWait() {
        QSignalSpy loading(capture_.get(), &capture::PageCapture::loadingChanged);
        QTimer::singleShot(300ms, capture_.get(), [this] {
            QVERIFY(capture_->isLoading());
            capture_->cancel();
        });
        testsupport::onAFiber([&] {
            const LoadResult loaded = capture_->load(server_.url("/hangs/").toString());
            QCOMPARE(loaded.kind, LoadResult::Kind::Cancelled);
            QVERIFY(!capture_->isLoading());
            QCOMPARE(loading.size(), 2);
            QCOMPARE(loading.at(0).at(0).toBool(), true);
            QCOMPARE(loading.at(1).at(0).toBool(), false);
            const LoadResult next = capture_->load(server_.url("/moved/").toString());
            QCOMPARE(next.kind, LoadResult::Kind::Body);
            QVERIFY(capture_->serialize(next.body).contains("second page"));
        });
    }

    // A cancel ends the rest of its gather too: a further page of it (a later comment page)
    // is not loaded at all, while the next gather loads as usual.
    void cancelEndsTheRestOfItsGather() {
        testsupport::onAFiber([&] {
            QCOMPARE(capture_->load(server_.url("/first/").toString()).kind,
                     LoadResult::Kind::Body);
            capture_->cancel();
            const int before = server_.requestCount("/second/");
            QCOMPARE(capture_
                         ->load(server_.url("/second/").toString(),
                                capture::PageCapture::Bound::Continues)
                         .kind,
                     LoadResult::Kind::Cancelled);
            QCOMPARE(server_.requestCount("/second/"), before);
            const LoadResult next = capture_->load(server_.url("/second/").toString());
            QCOMPARE(next.kind, LoadResult::Kind::Body);
            QVERIFY(capture_->serialize(next.body).contains("second page"));
        });
    }

    void serializeErrors() {
        testsupport::onAFiber([&] {
            // A document without a body element.
            const LoadResult bodiless = capture_->load(server_.url("/bodiless.xhtml").toString());
            QCOMPARE(bodiless.kind, LoadResult::Kind::Body);
            QVERIFY_THROWS_EXCEPTION(capture::CaptureError, capture_->serialize(bodiless.body));
            // A body of a document the engine no longer holds.
            const LoadResult first = capture_->load(server_.url("/first/").toString());
            QCOMPARE(capture_->load(server_.url("/second/").toString()).kind,
                     LoadResult::Kind::Body);
            QVERIFY_THROWS_EXCEPTION(capture::CaptureError, capture_->serialize(first.body));
        });
    }

    // A navigation to an anchor of the page held keeps its document, and that is captured.
    void sameDocumentNavigation() {
        testsupport::onAFiber([&] {
            QCOMPARE(capture_->load(server_.url("/first/").toString()).kind,
                     LoadResult::Kind::Body);
            for (const char* path : {"/first/#part", "/first/#part", "/first/#other"}) {
                const LoadResult loaded = capture_->load(server_.url(path).toString());
                QCOMPARE(loaded.kind, LoadResult::Kind::Body);
                QVERIFY(capture_->serialize(loaded.body).contains("first page"));
            }
            QCOMPARE(capture_->page()->url(), server_.url("/first/#other"));
        });
    }

    // The page's process ending is an error at once, for a waiting load and for a later
    // serialization; the next load works again. It is killed while a load waits for a page
    // that never ends: soon after the load began (the process may still hold the page
    // before), or once the new document has begun in it (the engine then reports the
    // navigation as ended as well). On a fiber, the engine's reports after the kill reach
    // the load before it goes on.
    void engineStops_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("begun"); // asked for once the document has begun
        QTest::newRow("soon after the load") << "/hangs/" << QString();
        QTest::newRow("in the new document") << "/hangs-drawn/"
                                             << "/drawn.css";
    }

    void engineStops() {
        QFETCH(QString, path);
        QFETCH(QString, begun);
        LoadResult first;
        testsupport::onAFiber([&] { first = capture_->load(server_.url("/first/").toString()); });
        QCOMPARE(first.kind, LoadResult::Kind::Body);
        const int begunBefore = server_.requestCount(begun);
        QTimer killer;
        connect(&killer, &QTimer::timeout, capture_.get(), [&] {
            if (server_.requestCount(begun) > begunBefore || begun.isEmpty()) {
                killer.stop();
                ::kill(pid_t(capture_->page()->renderProcessPid()), SIGKILL);
            }
        });
        killer.start(begun.isEmpty() ? 200ms : 20ms);
        QString error;
        testsupport::onAFiber([&] { error = loadError(server_.url(path + "?killed").toString()); });
        QVERIFY2(error.startsWith("The browser engine stopped while loading"), qPrintable(error));
        QVERIFY(!killer.isActive());
        testsupport::onAFiber([&] {
            QVERIFY_THROWS_EXCEPTION(capture::CaptureError, capture_->serialize(first.body));
            const LoadResult again = capture_->load(server_.url("/first/").toString());
            QCOMPARE(again.kind, LoadResult::Kind::Body);
            QVERIFY(capture_->serialize(again.body).contains("first page"));
        });
    }

    // The page's process killed while the serialization waits for it (the page is busy)
    // is an error, not an empty page.
    void engineStopsWhileReading() {
        QString error = QStringLiteral("no error");
        const auto gather = [&] {
            try {
                const LoadResult loaded = capture_->load(server_.url("/first/").toString());
                // Busy before the serialization's script can run.
                capture_->page()->runJavaScript(QStringLiteral("for (;;) {}"));
                QTimer::singleShot(300ms, capture_.get(), [this] {
                    ::kill(pid_t(capture_->page()->renderProcessPid()), SIGKILL);
                });
                capture_->serialize(loaded.body);
            } catch (const capture::CaptureError& e) {
                error = QString::fromUtf8(e.what());
            }
        };
        testsupport::onAFiber(gather);
        QVERIFY2(error.startsWith("The browser engine stopped while reading"), qPrintable(error));
    }

    // Navigations add no history entries.
    void noHistory() {
        testsupport::onAFiber([&] {
            for (const char* path : {"/first/", "/second/", "/first/"})
                QCOMPARE(capture_->load(server_.url(path).toString()).kind, LoadResult::Kind::Body);
            QCOMPARE(capture_->page()->history()->count(), 1);
            QVERIFY(!capture_->page()->history()->canGoBack());
        });
    }

    void pageAsksTheUser_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("result");
        QTest::newRow("alert") << QByteArray("alert('hello'); r.textContent = 'after alert';")
                               << "after alert";
        QTest::newRow("confirm")
            << QByteArray("r.textContent = confirm('sure?') ? 'confirmed' : 'cancelled';")
            << "cancelled";
        QTest::newRow("prompt")
            << QByteArray("r.textContent = 'prompt gave ' + prompt('name?', 'someone');")
            << "prompt gave null";
        QTest::newRow("print") << QByteArray("window.print(); r.textContent = 'after print';")
                               << "after print";
        QTest::newRow("file picker")
            << QByteArray("const input = document.createElement('input'); input.type = 'file';"
                          "input.onchange = () => { r.textContent = 'files chosen'; };"
                          "document.body.append(input); input.click();"
                          "r.textContent = 'after picker';")
            << "after picker";
        QTest::newRow("new window")
            << QByteArray("r.textContent = window.open('/first/') === null ? 'no window' : "
                          "'a window';")
            << "no window";
        QTest::newRow("notifications")
            << QByteArray("Notification.requestPermission().then((answer) => {"
                          "r.textContent = 'notifications ' + answer; });")
            << "notifications denied";
        QTest::newRow("geolocation")
            << QByteArray("navigator.geolocation.getCurrentPosition("
                          "() => { r.textContent = 'located'; },"
                          "(e) => { r.textContent = 'geolocation error ' + e.code; });"
                          "r.textContent = 'position asked';")
            << "position asked";
        QTest::newRow("camera") << QByteArray(
                                       "navigator.mediaDevices.getUserMedia({video: true}).then("
                                       "() => { r.textContent = 'camera on'; },"
                                       "() => { r.textContent = 'camera refused'; });")
                                << "camera refused";
        QTest::newRow("full screen")
            << QByteArray("document.documentElement.requestFullscreen().then("
                          "() => { r.textContent = 'full screen'; },"
                          "() => { r.textContent = 'full screen refused'; });")
            << "full screen refused";
        QTest::newRow("close") << QByteArray("window.close(); r.textContent = 'after close';")
                               << "after close";
    }
    // What a page asks of a user is answered at once, as a user who declines would, and
    // nothing of it shows: the gather goes on, with the page's document.
    void pageAsksTheUser() {
        QFETCH(QByteArray, script);
        QFETCH(QString, result);
        const int windows = visibleWindows();
        const QString path = QStringLiteral("/asks/") + QTest::currentDataTag();
        server_.serveBytes(
            path.toUtf8().replace(' ', "%20"),
            page("<p id=r>before</p><script>const r = document.getElementById('r');" + script +
                 "</script><ol><li>Trackback from <a href='/asked/'>x</a>"
                 "</li></ol>"));
        LoadResult loaded;
        testsupport::onAFiber([&] { loaded = capture_->load(server_.url(path).toString()); });
        QCOMPARE(loaded.kind, LoadResult::Kind::Body);
        // (Some answers come after the page completed.)
        QTRY_COMPARE_WITH_TIMEOUT(resultText(), result, 10000);
        QByteArray markup;
        testsupport::onAFiber([&] { markup = capture_->serialize(loaded.body); });
        QVERIFY2(markup.contains("<P id=r>" + result.toUtf8() + "</P>"), markup);
        QCOMPARE(trackbackHrefs(markup), QStringList{server_.url("/asked/").toString()});
        QCOMPARE(visibleWindows(), windows);
    }

    // A page that asks "leave this page?" does not keep the next load from going ahead.
    void beforeUnloadNeverAsks() {
        testsupport::onAFiber([&] {
            server_.serveBytes("/stay/",
                               page("<p>stay</p><script>addEventListener('beforeunload', "
                                    "(e) => { e.preventDefault(); e.returnValue = 'stay'; "
                                    "return 'stay'; });</script>"));
            QCOMPARE(capture_->load(server_.url("/stay/").toString()).kind, LoadResult::Kind::Body);
            QVERIFY(gather(server_.url("/second/")).contains("second page"));
        });
    }

    void selfNavigatingPage_data() {
        QTest::addColumn<QByteArray>("html");
        QTest::newRow("refresh at once")
            << page("<p>refreshing page</p>",
                    "<meta http-equiv=refresh content='0;url=/second/'><title>t</title>");
        QTest::newRow("location set in the load handler")
            << page("<p>refreshing page</p><script>addEventListener('load', () => "
                    "{ location = '/second/'; });</script>");
        QTest::newRow("location set after the load")
            << page("<p>refreshing page</p><script>addEventListener('load', () => "
                    "setTimeout(() => { location.replace('/second/'); }, 0));</script>");
    }
    // A page that navigates itself once complete never makes the gather fail: it gives a
    // complete document, the one the engine holds once complete again.
    void selfNavigatingPage() {
        testsupport::onAFiber([&] {
            QFETCH(QByteArray, html);
            const QString path =
                QStringLiteral("/navigates/%1/").arg(QTest::currentDataTag()).replace(' ', '-');
            server_.serveBytes(path, html);
            for (int run = 0; run < 50; ++run) {
                const QByteArray markup = gather(server_.url(path));
                QVERIFY2(markup.contains("second page") || markup.contains("refreshing page"),
                         qPrintable(QStringLiteral("run %1").arg(run)));
                QVERIFY(markup.endsWith("</BODY></HTML>"));
            }
        });
    }

    // A page that never stops navigating ends with the bound's message. (Each answer comes
    // 40 ms late: the engine itself stops a page that navigates 100 times within seconds.)
    void pageNavigatingForever() {
        testsupport::onAFiber([&] {
            server_.serveSlow("/forever/", 40ms,
                              page("<p>again</p><script>addEventListener('load', () => { "
                                   "location.search = '?' + (Number(location.search.slice(1)) + 1);"
                                   " });</script>"));
            capture_->setTimeout(kShortBound);
            const QString message = gatherError(server_.url("/forever/").toString());
            capture_->setTimeout(kTestBound);
            QVERIFY2(message.contains("within 1500 milliseconds."), qPrintable(message));
            QVERIFY(server_.requestCount("/forever/") > 1);
        });
    }

    // One bound covers the whole gather: a late answer and then a page script that keeps
    // the page busy for longer than the bound leaves, end within it. (The script is started
    // between the load and the serialization, so that it surely holds up the latter.)
    void oneBoundForTheWholeGather() {
        testsupport::onAFiber([&] {
            server_.serveSlow("/late/", 1000ms, page("<p>late</p>"));
            capture_->setTimeout(kShortBound);
            QString message;
            try {
                const LoadResult loaded = capture_->load(server_.url("/late/").toString());
                QCOMPARE(loaded.kind, LoadResult::Kind::Body);
                capture_->page()->runJavaScript(
                    QStringLiteral("const end = Date.now() + 900; while (Date.now() < end) {}"));
                capture_->serialize(loaded.body);
            } catch (const capture::CaptureError& e) {
                message = QString::fromUtf8(e.what());
            }
            capture_->setTimeout(kTestBound);
            QVERIFY2(message.contains("within 1500 milliseconds."), qPrintable(message));
        });
    }

    void addressesRefusedAtOnce_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        for (const char* typed : {"http://exa mple.com/", "http://[::1", "http://-/",
                                  "http://example.com:99999/", "http://127.0.0.1:-1/"})
            QTest::newRow(typed) << typed
                                 << QStringLiteral("\"%1\" is not a valid address.").arg(typed);
        for (const char* typed : {"http://", "http://:80/"})
            QTest::newRow(typed)
                << typed
                << QStringLiteral("\"%1\" is not a valid address: it names no server.").arg(typed);
        for (const char* typed :
             {"javascript:document.title = 'script ran'", "about:blank", "chrome://kill",
              "qrc:/capture/probe.js", "view-source:http://127.0.0.1/"})
            QTest::newRow(typed) << typed
                                 << QStringLiteral("\"%1\" is not the address of a page: only "
                                                   "http, https, file and data addresses are "
                                                   "loaded.")
                                        .arg(typed);
    }
    // Addresses that are invalid, or that no page comes from, fail at once and leave the
    // page held alone (javascript: never runs in it).
    void addressesRefusedAtOnce() {
        testsupport::onAFiber([&] {
            QFETCH(QString, address);
            QFETCH(QString, message);
            QCOMPARE(capture_->load(server_.url("/first/").toString()).kind,
                     LoadResult::Kind::Body);
            QCOMPARE(loadError(address), message);
            QCOMPARE(testsupport::runJavaScriptSync(capture_->page(), "document.title").toString(),
                     QStringLiteral("t"));
            QCOMPARE(capture_->page()->url(), server_.url("/first/"));
        });
    }

    void schemesLoaded_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("http") << server_.url("/first/").toString() << QByteArray("first page");
        QTest::newRow("file")
            << QUrl::fromLocalFile(testsupport::fixturePath("tamper.html")).toString()
            << QByteArray("<TITLE>Tampering page</TITLE>");
        QTest::newRow("data") << QStringLiteral("data:text/html,<p>data page</p>")
                              << QByteArray("<P>data page</P>");
    }
    // The schemes that are loaded give their page (https: see untrustedCertificate).
    void schemesLoaded() {
        testsupport::onAFiber([&] {
            QFETCH(QString, address);
            QFETCH(QByteArray, expected);
            const LoadResult loaded = capture_->load(address);
            QCOMPARE(loaded.kind, LoadResult::Kind::Body);
            QVERIFY(capture_->serialize(loaded.body).contains(expected));
        });
    }

    void loginRefused_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("407") << 407;
    }
    // A server that asks for a login gets one request and no credentials, and the message
    // names the status.
    void loginRefused() {
        testsupport::onAFiber([&] {
            QFETCH(int, status);
            const QString path = QStringLiteral("/login/%1/").arg(status);
            server_.serveLogin(path, status);
            const QUrl url = server_.url(path);
            QCOMPARE(loadError(url.toString()),
                     QStringLiteral("The server answered %1 with HTTP status %2 (it asks for a "
                                    "login).")
                         .arg(url.toString(), QString::number(status)));
            const QList<QByteArray> heads = server_.requestHeads(path);
            QCOMPARE(heads.size(), 1);
            QVERIFY2(!heads.first().contains("Authorization"), heads.first());
        });
    }

    // A certificate the engine does not trust is refused, with the address and the reason;
    // no request is ever sent over it.
    void untrustedCertificate() {
        testsupport::onAFiber([&] {
            testsupport::TestHttpServer tls(testsupport::TestHttpServer::Transport::Tls);
            tls.serveBytes("/secret/", page("<p>over TLS</p>"));
            const QUrl url = tls.url("/secret/");
            const QString message = loadError(url.toString());
            QVERIFY2(message.startsWith(QStringLiteral("The page %1 could not be loaded: its "
                                                       "server's certificate is not trusted (")
                                            .arg(url.toString())),
                     qPrintable(message));
            QVERIFY(message.endsWith(")."));
            QVERIFY(!message.contains('\n'));
            QCOMPARE(tls.requestCount("/secret/"), 0);
        });
    }

    void statusMessageKeepsTheAddress_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("%2B") << QStringLiteral("/tag/c%2B%2B/");
        QTest::newRow("%1F") << QStringLiteral("/p/%1F/");
        QTest::newRow("%0D") << QStringLiteral("/a%0Db");
        QTest::newRow("%25 and %1") << QStringLiteral("/q%251?x=%2525");
    }
    // The HTTP status message holds the address exactly as it was loaded.
    void statusMessageKeepsTheAddress() {
        testsupport::onAFiber([&] {
            QFETCH(QString, path);
            const QString address = QStringLiteral("http://127.0.0.1:") + port() + path;
            QCOMPARE(loadError(address),
                     QStringLiteral("The server answered ") + address + " with HTTP status 404.");
        });
    }

    void outsideTextIsEscaped_data() {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("shownType");
        QTest::newRow("escape sequence")
            << QByteArray("text/pl\x1b[31main") << "text/pl\\x1b[31main";
        QTest::newRow("bell") << QByteArray("text/x\x07y") << "text/x\\x07y";
    }
    // A content type holding control characters reaches the message escaped.
    void outsideTextIsEscaped() {
        testsupport::onAFiber([&] {
            QFETCH(QByteArray, contentType);
            QFETCH(QString, shownType);
            const QString path =
                QStringLiteral("/odd-type/") + QString(QTest::currentDataTag()).replace(' ', '-');
            server_.serveRaw(path, "HTTP/1.1 200 OK\r\nContent-Type: " + contentType +
                                       "\r\nContent-Length: 5\r\nConnection: close\r\n\r\nplain");
            const QString message = loadError(server_.url(path).toString());
            QVERIFY2(message.endsWith("its type is " + shownType + "."), qPrintable(message));
            for (const QChar c : message)
                QVERIFY(c.unicode() >= 0x20);
        });
    }

    // A malformed XHTML page, which the engine shows as a parser error with what it read up
    // to the error, is an error that says so.
    void malformedXhtml() {
        testsupport::onAFiber([&] {
            server_.serveBytes(
                "/broken.xhtml",
                "<?xml version=\"1.0\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
                "<head><title>x</title></head><body><p>unclosed<ol><li>Trackback "
                "from <a href='/x/'>x</a></li></ol></body></html>",
                "application/xhtml+xml");
            const QString message = loadError(server_.url("/broken.xhtml").toString());
            QVERIFY2(
                message.startsWith(QStringLiteral("The page %1 is malformed XHTML: error on line ")
                                       .arg(server_.url("/broken.xhtml").toString())),
                qPrintable(message));
            // A well-formed page still loads.
            QCOMPARE(capture_->load(server_.url("/page.xhtml").toString()).kind,
                     LoadResult::Kind::Body);
        });
    }

    // Images, media and icons are not loaded; the page's scripts, and what they fetch, are.
    void onlyWhatTheDocumentNeeds() {
        server_.serveBytes("/pictures/a.png", "not really a png", "image/png");
        server_.serveBytes("/pictures/b.png", "not really a png", "image/png");
        server_.serveBytes("/pictures/icon.ico", "not really an icon", "image/x-icon");
        server_.serveBytes("/pictures/film.webm", "not really a film", "video/webm");
        server_.serveBytes("/pictures/data.json", "{\"n\": 7}", "application/json");
        server_.serveBytes("/pictures/script.js",
                           "document.getElementById('s').textContent = 'script ran';",
                           "text/javascript");
        server_.serveBytes(
            "/pictures/",
            page("<img src=/pictures/a.png><div style='background: url(/pictures/b.png)'>x</div>"
                 "<video src=/pictures/film.webm preload=auto></video><p id=s></p><p id=f></p>"
                 "<script src=/pictures/script.js></script>"
                 "<script>fetch('/pictures/data.json').then((r) => r.json()).then((j) => {"
                 "document.getElementById('f').textContent = 'fetched ' + j.n; });</script>",
                 "<link rel=icon href=/pictures/icon.ico><title>t</title>"));
        LoadResult loaded;
        testsupport::onAFiber(
            [&] { loaded = capture_->load(server_.url("/pictures/").toString()); });
        QCOMPARE(loaded.kind, LoadResult::Kind::Body);
        QTRY_COMPARE_WITH_TIMEOUT(testsupport::runJavaScriptSync(
                                      capture_->page(), "document.getElementById('f').textContent")
                                      .toString(),
                                  QStringLiteral("fetched 7"), 10000);
        testsupport::onAFiber(
            [&] { QVERIFY(capture_->serialize(loaded.body).contains("<P id=s>script ran</P>")); });
        for (const char* path :
             {"/pictures/a.png", "/pictures/b.png", "/pictures/icon.ico", "/pictures/film.webm"})
            QVERIFY2(server_.requestCount(QString::fromLatin1(path)) == 0, path);
    }

    void neverRendered_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::newRow("page leaves its style sheets") << QByteArray();
        QTest::newRow("page replaces its adopted style sheets")
            << QByteArray("const own = new CSSStyleSheet(); own.replaceSync('p { color: red; }');"
                          "document.adoptedStyleSheets = [own];");
    }
    // The page is kept from being laid out for show without a change to its document, and
    // a page that measures a box gets it; a page that replaces its adopted style sheets is
    // captured all the same.
    void neverRendered() {
        testsupport::onAFiber([&] {
            QFETCH(QByteArray, script);
            const QString path =
                QStringLiteral("/unrendered/") + QString(QTest::currentDataTag()).replace(' ', '-');
            server_.serveBytes(path, page("<p id=r>x</p><script>" + script +
                                          "const box = document.getElementById('r');"
                                          "box.textContent = box.offsetHeight > 0 ? 'measured' : "
                                          "'not measured';</script>"));
            const QByteArray markup = gather(server_.url(path));
            QVERIFY2(markup.contains("<P id=r>measured</P>"), markup);
            QVERIFY(markup.startsWith("<HTML>\r\n<HEAD>"));
            QWebEnginePage* page = capture_->page();
            // Nothing of it in the document, as the page sees it.
            QCOMPARE(testsupport::runJavaScriptSync(
                         page, "document.documentElement.attributes.length + ' ' + "
                               "document.querySelectorAll('style, link').length")
                         .toString(),
                     QStringLiteral("0 0"));
            if (script.isEmpty())
                QCOMPARE(testsupport::runJavaScriptSync(
                             page, "getComputedStyle(document.documentElement).contentVisibility",
                             QWebEngineScript::ApplicationWorld)
                             .toString(),
                         QStringLiteral("hidden"));
        });
    }

    void stopsItself_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<bool>("entryKept");
        QTest::newRow("window.close()") << QByteArray("window.close();") << true;
        QTest::newRow("window.stop()") << QByteArray("window.stop();") << false;
    }
    // A page that closes its window, as the first page of a new page capture (the one page
    // a script may close), keeps its whole document; one that stops its own load keeps
    // what it read up to there.
    void stopsItself() {
        testsupport::onAFiber([&] {
            QFETCH(QByteArray, script);
            QFETCH(bool, entryKept);
            const QString path = QStringLiteral("/stops/%1").arg(entryKept);
            server_.serveBytes(path, page("<p id=r>before</p><script>" + script +
                                          "</script><ol><li>Trackback from <a href='/closed/'>x</a>"
                                          "</li></ol>"));
            QWebEngineView view;
            capture::PageCapture fresh(&view);
            fresh.setTimeout(kTestBound);
            const LoadResult loaded = fresh.load(server_.url(path).toString());
            QCOMPARE(loaded.kind, LoadResult::Kind::Body);
            const QByteArray markup = fresh.serialize(loaded.body);
            QVERIFY(markup.contains("<P id=r>before</P>"));
            QCOMPARE(trackbackHrefs(markup),
                     entryKept ? QStringList{server_.url("/closed/").toString()} : QStringList{});
        });
    }

    // A page that navigates itself after load() took its document: serialize() gives the
    // document the engine holds once complete again. A later load() of the caller's own
    // still makes an older body an error (serializeErrors).
    void serializeFollowsThePage() {
        LoadResult loaded;
        testsupport::onAFiber([&] { loaded = capture_->load(server_.url("/first/").toString()); });
        QCOMPARE(loaded.kind, LoadResult::Kind::Body);
        QSignalSpy started(capture_->page(), &QWebEnginePage::loadStarted);
        testsupport::runJavaScriptSync(capture_->page(), "location.href = '/second/'; 1");
        if (started.isEmpty())
            QVERIFY(started.wait(10'000));
        QByteArray markup;
        testsupport::onAFiber([&] { markup = capture_->serialize(loaded.body); });
        QVERIFY2(markup.contains("second page"), markup);
        QVERIFY(!markup.contains("first page"));
    }
};

LINTWICK_ENGINE_TEST_MAIN(PageCaptureTest)
#include "PageCaptureTest.moc"
