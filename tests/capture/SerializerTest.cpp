// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The serialize half on real pages served on 127.0.0.1: the stored captures of whole pages,
// each rule of the classic markup (parsed pages and DOMs built by script), links written as
// IRIs, the DOMs that broke the serializer once, and random DOMs built by script. Every
// capture is also made by walking every node (no part taken from the engine), and the two
// must be the same bytes.
#include "capture/CaptureScript.h"
#include "capture/ClassicMarkup.h"
#include "capture/PageCapture.h"
#include "tests/support/EngineTestMain.h"
#include "tests/support/EngineTestUtils.h"
#include "tests/support/OnAFiber.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

using namespace std::chrono_literals;
using capture::LoadResult;

namespace {

// Where the stored captures are (relative to the fixtures folder).
const QString kStored = QStringLiteral("serializer/");

// A page whose body is `body`; `build` runs once the document is parsed (page scripts on).
QByteArray page(const QByteArray& body, const QByteArray& build = {}) {
    QByteArray head = "<meta charset=utf-8>";
    if (!build.isEmpty())
        head += "<script>addEventListener('DOMContentLoaded', () => { const b = document.body; " +
                build + " });</script>";
    return "<!DOCTYPE html>\n<html><head>" + head + "</head><body>" + body + "</body></html>";
}

QByteArray xhtmlPage(const QByteArray& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html "
           "xmlns=\"http://www.w3.org/1999/xhtml\">"
           "<head><title>t</title></head><body>" +
           body + "</body></html>";
}

// What the markup holds between <BODY> and </BODY>.
QByteArray bodyOf(const QByteArray& markup) {
    const qsizetype start = markup.indexOf("<BODY>");
    const qsizetype end = markup.lastIndexOf("</BODY>");
    if (start < 0 || end < start)
        return "(no body in: " + markup + ")";
    return markup.mid(start + 6, end - start - 6);
}

// A route path made of a row's name.
QString pathFor(const QString& folder) {
    return folder +
           QString::fromUtf8(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
}

} // namespace

class SerializerTest : public QObject {
    Q_OBJECT

private:
    testsupport::TestHttpServer server_;
    std::unique_ptr<QWebEngineView> view_;
    std::unique_ptr<capture::PageCapture> capture_;

    QByteArray origin() const {
        return server_.url(QStringLiteral("/")).toString().chopped(1).toUtf8();
    }

    void setJavaScript(bool on) {
        capture_->page()->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, on);
    }

    // On a fiber, as both front ends load pages.
    LoadResult load(const QString& path) {
        LoadResult loaded;
        testsupport::onAFiber([&] { loaded = capture_->load(server_.url(path).toString()); });
        if (loaded.kind != LoadResult::Kind::Body)
            qWarning("no body at %s", qPrintable(path));
        return loaded;
    }

    // The serializer with every node walked (%3 false): no part is taken from the engine.
    QByteArray walkEveryNode(const LoadResult& loaded) {
        const bool scripting =
            capture_->page()->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
        const QString script =
            capture::serializerScript(loaded.body.document, scripting, false, 1LL << 30);
        const QVariant reply = testsupport::runJavaScriptSync(capture_->page(), script,
                                                              QWebEngineScript::ApplicationWorld);
        return capture::writeClassicMarkup(
            reply.toMap().value(QStringLiteral("markup")).toString());
    }

    // The capture of what the engine holds now, checked against the capture of every node
    // walked; empty (with a failure) when serialize() throws.
    QByteArray serialize(const LoadResult& loaded) {
        QByteArray markup;
        try {
            testsupport::onAFiber([&] { markup = capture_->serialize(loaded.body); });
        } catch (const capture::CaptureError& e) {
            qWarning("serialize failed: %s", e.what());
            return {};
        }
        const QByteArray walked = walkEveryNode(loaded);
        if (walked != markup)
            qWarning("walking every node gave another markup:\n%s\n---- instead of ----\n%s",
                     walked.constData(), markup.constData());
        return walked == markup ? markup : QByteArray("(walking every node differs)");
    }

private slots:
    void initTestCase() {
        view_ = std::make_unique<QWebEngineView>();
        capture_ = std::make_unique<capture::PageCapture>(view_.get());
        capture_->setTimeout(30s);
    }

    void init() { setJavaScript(true); }

    void cleanupTestCase() {
        capture_.reset();
        view_.reset();
    }

    void storedCaptures_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("javaScript");
        QTest::addColumn<QString>("stored");
        const QByteArray html = "text/html; charset=utf-8";
        QTest::newRow("wordpress post")
            << "wordpress-post.html" << html << true << "wordpress-post.scripts-on.markup";
        QTest::newRow("wordpress post, scripts off")
            << "wordpress-post.html" << html << false << "wordpress-post.scripts-off.markup";
        QTest::newRow("wordpress post without trackbacks")
            << "wordpress-post-no-trackbacks.html" << html << true
            << "wordpress-post-no-trackbacks.scripts-on.markup";
        QTest::newRow("tampering page")
            << "tamper.html" << html << true << "tamper.scripts-on.markup";
        QTest::newRow("tampering page, scripts off")
            << "tamper.html" << html << false << "tamper.scripts-off.markup";
        QTest::newRow("rules") << "serializer/rules.html" << html << true
                               << "rules.scripts-on.markup";
        QTest::newRow("rules, scripts off")
            << "serializer/rules.html" << html << false << "rules.scripts-off.markup";
        QTest::newRow("built by script")
            << "serializer/scripted.html" << html << true << "scripted.scripts-on.markup";
        QTest::newRow("XHTML") << "serializer/page.xhtml" << QByteArray("application/xhtml+xml")
                               << true << "page.scripts-on.markup";
        QTest::newRow("plaintext")
            << "serializer/plaintext.html" << html << true << "plaintext.scripts-on.markup";
    }
    // Whole pages give exactly the stored capture (@ORIGIN@ stands for the server).
    void storedCaptures() {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, javaScript);
        QFETCH(QString, stored);
        setJavaScript(javaScript);
        const QString path = QStringLiteral("/serializer/") + fixture.section(QLatin1Char('/'), -1);
        server_.serveFixture(path, fixture, contentType);
        QByteArray expected = testsupport::readFixture(kStored + stored);
        expected.replace("@ORIGIN@", origin());
        const QByteArray markup = serialize(load(path));
        if (markup != expected)
            qWarning("markup:\n%s", markup.constData());
        QCOMPARE(markup, expected);
    }

    void rules_data() {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<bool>("javaScript");
        QTest::addColumn<QByteArray>("body"); // @O stands for the server's origin

        // Element names in ASCII upper case, end tags too; attribute names as the DOM has them.
        QTest::newRow("names")
            << page("<span>a</span><svg viewBox='0 0 1 1'><foreignObject></foreignObject></svg>"
                    "<my-élément>b</my-élément>")
            << true
            << QByteArray("<SPAN>a</SPAN><SVG viewBox=\"0 0 1 1\"><FOREIGNOBJECT></FOREIGNOBJECT>"
                          "</SVG><MY-éLéMENT>b</MY-éLéMENT>");
        QTest::newRow("attribute names as the DOM has them")
            << page({},
                    "const i = document.createElement('i'); i.setAttributeNS(null, 'data-Mixed', "
                    "'x'); b.append(i, document.createElementNS('http://www.w3.org/1999/xhtml', "
                    "'h:P'));")
            << true << QByteArray("<I data-Mixed=x></I><H:P></H:P>");
        // No end tag for the void elements; other elements always get one.
        QTest::newRow("void elements")
            << page({}, "for (const n of ['area', 'base', 'br', 'col', 'embed', 'hr', 'img', "
                        "'input', 'link', 'meta', 'param', 'source', 'track', 'wbr', 'frame', "
                        "'keygen', 'basefont', 'bgsound']) b.append(document.createElement(n));")
            << true
            << QByteArray("<AREA><BASE><BR><COL><EMBED>\r\n<HR><IMG><INPUT>\r\n<LINK>\r\n<META>"
                          "<PARAM><SOURCE><TRACK><WBR><FRAME></FRAME><KEYGEN></KEYGEN>"
                          "<BASEFONT></BASEFONT><BGSOUND></BGSOUND>");
        // What a script puts into a void element is written after it, links included.
        QTest::newRow("void element holding nodes")
            << page({}, "const img = document.createElement('img'); const a = "
                        "document.createElement('a'); a.href = '/in-img/'; a.append('x'); "
                        "img.append('t', a); const br = document.createElement('br'); "
                        "br.append(document.createComment('c')); b.append(img, br);")
            << true << QByteArray("<IMG>t<A href=\"@O/in-img/\">x</A><BR><!--c-->");
        QTest::newRow("void name of another namespace")
            << page("<math><mi>x</mi></math>", "b.firstChild.append(document.createElementNS("
                                               "'http://www.w3.org/1998/Math/MathML', 'br'));")
            << true << QByteArray("<MATH><MI>x</MI><BR></MATH>");
        // Bare unless empty, white space or one of " ' = < > `; & as it stands.
        QTest::newRow("bare and quoted values")
            << page("<i a=alt b='' c='x y' d='x&#9;y' e='a\"b' f=\"a'b\" g='a=b' h='a<b' i='a>b' "
                    "j='a`b' k='/post/' l='a&#10;b' m='a&#12;b' n='a&nbsp;b' o='?p=1&amp;c=2' "
                    "p='a&amp;b'></i>")
            << true
            << QByteArray("<I a=alt b=\"\" c=\"x y\" d=\"x\ty\" e=\"a&quot;b\" f=\"a'b\" "
                          "g=\"a=b\" h=\"a<b\" i=\"a>b\" j=\"a`b\" k=/post/ l=\"a\r\nb\" "
                          "m=\"a\fb\" n=a\xc2\xa0"
                          "b o=\"?p=1&c=2\" p=a&b></I>");
        QTest::newRow("values as the DOM holds them")
            << page("<i></i>", "const i = b.firstChild; i.setAttribute('a', '?p=1&c=2'); "
                               "i.setAttribute('b', 'x&amp;y'); i.setAttribute('c', '&lt;'); "
                               "i.setAttribute('d', 'say \"hi\" & go');")
            << true
            << QByteArray("<I a=\"?p=1&c=2\" b=x&amp;y c=&lt; d=\"say &quot;hi&quot; & go\"></I>");
        // The href of an A is always quoted; of an AREA only when it must be.
        QTest::newRow("href quoting")
            << page("<a href=x>1</a><map name=m><area href=x><area href='?a=b'></map>"
                    "<a name=n>2</a>")
            << true
            << QByteArray("<A href=\"@O/rules/x\">1</A><MAP name=m><AREA href=@O/rules/x>"
                          "<AREA href=\"@O/rules/href-quoting?a=b\"></MAP><A name=n>2</A>");
        // href of A and AREA: the resolved address; where it does not resolve, as it stands.
        QTest::newRow("resolved hrefs")
            << page("<a href='../a'>1</a><a href='/b?c=1&amp;d=2#e'>2</a><a href='http://[bad'>3"
                    "</a><a href=''>4</a><a href=' /s/ '>5</a><a href='//h.example/x'>6</a>")
            << true
            << QByteArray("<A href=\"@O/a\">1</A><A href=\"@O/b?c=1&d=2#e\">2</A>"
                          "<A href=\"http://[bad\">3</A><A href=\"@O/rules/resolved-hrefs\">4</A>"
                          "<A href=\"@O/s/\">5</A><A href=\"http://h.example/x\">6</A>");
        QTest::newRow("SVG a keeps its href") << page("<svg><a href='s/'>x</a></svg>") << true
                                              << QByteArray("<SVG><A href=\"s/\">x</A></SVG>");
        // A link with a second, namespaced attribute named href.
        QTest::newRow("two attributes named href")
            << page("<div><a href='own/'>x</a></div>",
                    "b.querySelector('a').setAttributeNS('urn:x', 'href', 'other/');")
            << true << QByteArray("\r\n<DIV><A href=\"@O/rules/own/\" href=\"other/\">x</A></DIV>");
        // Text escapes & < > and U+00A0, nothing else.
        QTest::newRow("text escapes")
            << page("<p>a &amp; b &lt; c &gt; d&nbsp;e \" ' &copy;</p>") << true
            << QByteArray("\r\n<P>a &amp; b &lt; c &gt; d&nbsp;e \" ' \xc2\xa9</P>");
        QTest::newRow("text escapes, text set by script")
            << page("<span></span>",
                    "b.firstChild.textContent = '<a href=\"x\">&amp;</a> \\u00a0';")
            << true << QByteArray("<SPAN>&lt;a href=\"x\"&gt;&amp;amp;&lt;/a&gt; &nbsp;</SPAN>");
        // Raw-text elements: their text as it stands.
        QTest::newRow("raw text")
            << page("<script>if (1 < 2 && 3) {}</script><style>a > b {}</style><xmp><b>&</b></xmp>"
                    "<iframe><p>&amp;</iframe><noembed>&</noembed><noframes><</noframes>")
            << true
            << QByteArray("\r\n<SCRIPT>if (1 < 2 && 3) {}</SCRIPT>\r\n<STYLE>a > b {}</STYLE>"
                          "<XMP><b>&</b></XMP><IFRAME><p>&amp;</IFRAME><NOEMBED>&</NOEMBED>"
                          "<NOFRAMES><</NOFRAMES>");
        // Text set by script that holds the element's own end tag and a link: still one
        // element, and only the real link is a link.
        QTest::newRow("raw text holding its own end tag")
            << page("<style></style><script type=text/x-none></script><xmp></xmp>"
                    "<p>Trackback from <a href='/real/'>real</a></p>",
                    "b.children[0].textContent = 'p{}</style><a href=x>y</a>'; "
                    "b.children[1].textContent = '<\\/script><a href=\"x\">'; "
                    "b.children[2].textContent = '</XMP><A href=\"x\">';")
            << true
            << QByteArray(
                   "\r\n<STYLE>p{}</style><a href=x>y</a></STYLE>\r\n<SCRIPT "
                   "type=text/x-none></script><a href=\"x\"></SCRIPT><XMP></XMP><A "
                   "href=\"x\"></XMP>\r\n<P>Trackback from <A href=\"@O/real/\">real</A></P>");
        QTest::newRow("raw-text element holding elements")
            << page("<style></style>", "const a = document.createElement('a'); a.href = "
                                       "'/in-style/'; a.append('s'); b.firstChild.append('x', a);")
            << true << QByteArray("\r\n<STYLE>x<A href=\"@O/in-style/\">s</A></STYLE>");
        // Script and style of another namespace are no raw-text elements in an HTML page.
        QTest::newRow("SVG style") << page("<svg><style>a > b</style></svg>") << true
                                   << QByteArray("<SVG>\r\n<STYLE>a &gt; b</STYLE></SVG>");
        // NOSCRIPT holds raw text while scripting is on, elements while it is off.
        QTest::newRow("noscript, scripting on")
            << page("<noscript><a href='/n/'>n &amp; m</a></noscript>") << true
            << QByteArray("<NOSCRIPT><a href='/n/'>n &amp; m</a></NOSCRIPT>");
        QTest::newRow("noscript, scripting off")
            << page("<noscript><a href='/n/'>n &amp; m</a></noscript>") << false
            << QByteArray("<NOSCRIPT><A href=\"@O/n/\">n &amp; m</A></NOSCRIPT>");
        QTest::newRow("comments")
            << page("<b><!-- a < b & c\nd --></b>", "b.append(document.createComment('x --> "
                                                    "<a href=\"y\">'));")
            << true << QByteArray("<B><!-- a < b & c\r\nd --></B><!--x --> <a href=\"y\">-->");
        QTest::newRow("processing instruction")
            << page({}, "b.append(document.createProcessingInstruction('x', 'y > z'));") << true
            << QByteArray("<?x y > z?>");
        // LF, CR and CR LF all become CR LF: in text, raw text, values and comments, and
        // across two text nodes.
        QTest::newRow("line ends")
            << page("<span></span><script type=text/x-none></script><b></b>",
                    "const [s, c, t] = b.children; s.textContent = 'a\\nb\\rc\\r\\nd\\n\\ne'; "
                    "s.title = '1\\n2\\r3\\r\\n4'; c.textContent = 'x\\ny\\rz'; t.append('f\\r', "
                    "'\\ng'); t.append(document.createComment('h\\ri'));")
            << true
            << QByteArray(
                   "<SPAN title=\"1\r\n2\r\n3\r\n4\">a\r\nb\r\nc\r\nd\r\n\r\ne</SPAN>\r\n"
                   "<SCRIPT type=text/x-none>x\r\ny\r\nz</SCRIPT><B>f\r\ng<!--h\r\ni--></B>");
        // A CR LF before each block-level start tag, unless after a line end.
        QTest::newRow("block breaks")
            << page("<div><p>a</p>\n<ul><li>b</li></ul><span>c</span><table><tbody><tr><td>d</td>"
                    "</tr></tbody></table><h1>e</h1><address>f</address><dl><dt>g</dt><dd>h</dd>"
                    "</dl></div>")
            << true
            << QByteArray("\r\n<DIV>\r\n<P>a</P>\r\n<UL>\r\n<LI>b</LI></UL><SPAN>c</SPAN>\r\n"
                          "<TABLE>\r\n<TBODY>\r\n<TR>\r\n<TD>d</TD></TR></TBODY></TABLE>\r\n"
                          "<H1>e</H1>\r\n<ADDRESS>f</ADDRESS>\r\n<DL>\r\n<DT>g</DT>\r\n<DD>h</DD>"
                          "</DL></DIV>");
        QTest::newRow("block breaks, walked")
            << page("<div><p>a</p>\n<br><ul><li>b</li></ul><!--c--><h2>e</h2></div>") << true
            << QByteArray("\r\n<DIV>\r\n<P>a</P>\r\n<BR>\r\n<UL>\r\n<LI>b</LI></UL><!--c-->\r\n"
                          "<H2>e</H2></DIV>");
        QTest::newRow("UTF-8") << page("<i t='Grüße'>Mühle — ☃ 𝄞</i>") << true
                               << QByteArray("<I t=Grüße>Mühle — ☃ 𝄞</I>");
        // A NUL (only a script can put one there) is written as U+FFFD, and nothing after
        // it is lost.
        QTest::newRow("NUL")
            << page("<span></span><style></style><p>Trackback from <a href='/after/'>x</a></p>",
                    "const [s, st] = b.children; s.textContent = 'a\\0b'; s.title = 'x\\0y'; "
                    "s.append(document.createComment('c\\0d')); st.textContent = 'e\\0f';")
            << true
            << QByteArray("<SPAN title=x\xef\xbf\xbdy>a\xef\xbf\xbd"
                          "b<!--c\xef\xbf\xbd"
                          "d--></SPAN>\r\n<STYLE>e\xef\xbf\xbd"
                          "f</STYLE>\r\n<P>Trackback from <A href=\"@O/after/\">x</A></P>");
        // Template contents; a template's own child nodes (only a script puts them there)
        // follow them.
        QTest::newRow("template contents")
            << page("<template><a href=t/>t</a><p>p</p></template>") << true
            << QByteArray("<TEMPLATE><A href=\"@O/rules/t/\">t</A>\r\n<P>p</P></TEMPLATE>");
        QTest::newRow("template holding nodes")
            << page("<template><a href=c/>c</a></template>",
                    "const a = document.createElement('a'); a.href = 'own/'; a.append('o'); "
                    "b.firstChild.append(a);")
            << true
            << QByteArray("<TEMPLATE><A href=\"@O/rules/c/\">c</A><A href=\"@O/rules/own/\">o</A>"
                          "</TEMPLATE>");
        // Plain parts of the page (taken from the engine) and walked parts side by side.
        QTest::newRow("plain and walked parts")
            << page("<div class='a b'><p>x &amp; y<a href=q title='t\"u'>l</a></p><ul><li>i</li>"
                    "</ul></div><div><p>z<br></p><!-- c --></div>")
            << true
            << QByteArray("\r\n<DIV class=\"a b\">\r\n<P>x &amp; y<A href=\"@O/rules/q\" "
                          "title=\"t&quot;u\">l</A></P>\r\n<UL>\r\n<LI>i</LI></UL></DIV>\r\n"
                          "<DIV>\r\n<P>z<BR></P><!-- c --></DIV>");
    }
    // Each rule of the classic markup, on a page served over HTTP.
    void rules() {
        QFETCH(QByteArray, html);
        QFETCH(bool, javaScript);
        QFETCH(QByteArray, body);
        setJavaScript(javaScript);
        const QString path = pathFor(QStringLiteral("/rules/"));
        server_.serveBytes(path, html);
        body.replace("@O", origin());
        QCOMPARE(bodyOf(serialize(load(path))), body);
    }

    void xhtml_data() {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QByteArray>("body");
        // A prefixed svg:a is no link (and once made the links miscount).
        QTest::newRow("prefixed svg:a")
            << xhtmlPage("<svg:svg xmlns:svg='http://www.w3.org/2000/svg'><svg:a href='s/'>x"
                         "</svg:a></svg:svg><p>Trackback from <a href='/t/'>t</a></p>")
            << QByteArray("<SVG:SVG xmlns:svg=http://www.w3.org/2000/svg><SVG:A href=s/>x</SVG:A>"
                          "</SVG:SVG>\r\n<P>Trackback from <A href=\"@O/t/\">t</A></P>");
        // Names keep their case in XHTML: HREF is not the href.
        QTest::newRow("upper-case HREF")
            << xhtmlPage("<a HREF='c'>4</a>") << QByteArray("<A HREF=c>4</A>");
        QTest::newRow("raw text and CDATA")
            << xhtmlPage("<script>if (1 &lt; 2) {}</script><style><![CDATA[a>b]]></style>")
            << QByteArray("\r\n<SCRIPT>if (1 < 2) {}</SCRIPT>\r\n<STYLE>a>b</STYLE>");
        QTest::newRow("self-closed elements")
            << xhtmlPage("<p>a<br/>b<span/></p>") << QByteArray("\r\n<P>a<BR>b<SPAN></SPAN></P>");
        QTest::newRow("references")
            << xhtmlPage("<p title='x&amp;y&#10;z'>T&amp;C&#160;&lt;x&gt;&#13;</p>")
            << QByteArray("\r\n<P title=\"x&y\r\nz\">T&amp;C&nbsp;&lt;x&gt;\r\n</P>");
    }
    // XHTML documents (the engine's XML parser).
    void xhtml() {
        QFETCH(QByteArray, html);
        QFETCH(QByteArray, body);
        const QString path = pathFor(QStringLiteral("/xhtml/"));
        server_.serveBytes(path, html, "application/xhtml+xml");
        body.replace("@O", origin());
        QCOMPARE(bodyOf(serialize(load(path))), body);
    }

    // A malformed XHTML page (the engine shows what it parsed up to the error) is an error
    // that says so, not a capture of half a page.
    void malformedXhtml() {
        server_.serveBytes(
            "/malformed.xhtml",
            xhtmlPage("<p>Trackback from <a href='/a/'>a</a></p><p>broken <b>here</p>"
                      "<p>after</p>"),
            "application/xhtml+xml");
        // The load half refuses it, with the parser's reason: no half document is captured.
        try {
            load(QStringLiteral("/malformed.xhtml"));
            QFAIL("a malformed page was loaded");
        } catch (const capture::CaptureError& e) {
            const QString message = QString::fromUtf8(e.what());
            QVERIFY2(message.startsWith(QStringLiteral("The page ")), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral(" is malformed XHTML: error on line ")),
                     qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("mismatch")), qPrintable(message));
        }
        // A well-formed page that holds an element of that name is captured.
        server_.serveBytes("/parsererror.xhtml", xhtmlPage("<p><parsererror>x</parsererror></p>"),
                           "application/xhtml+xml");
        QCOMPARE(bodyOf(serialize(load(QStringLiteral("/parsererror.xhtml")))),
                 QByteArray("\r\n<P><PARSERERROR>x</PARSERERROR></P>"));
    }

    void iri_data() {
        QTest::addColumn<QByteArray>("href");    // as the page writes it
        QTest::addColumn<QByteArray>("written"); // @O stands for the server's origin

        // Percent-encoded UTF-8 of non-ASCII characters becomes the characters: in the path,
        // the query and the fragment.
        QTest::newRow("path") << QByteArray("/2024/03/%E6%97%A5%E6%9C%AC%E8%AA%9E/")
                              << QByteArray("@O/2024/03/日本語/");
        QTest::newRow("query and fragment")
            << QByteArray("/p?q=%C3%BC&r=%c3%a4#%C3%B6") << QByteArray("@O/p?q=ü&r=ä#ö");
        QTest::newRow("written raw by the page")
            << QByteArray("/日本/?q=ü#ä") << QByteArray("@O/日本/?q=ü#ä");
        QTest::newRow("four bytes") << QByteArray("/%F0%9D%84%9E/") << QByteArray("@O/𝄞/");
        QTest::newRow("relative link") << QByteArray("../%C3%A4/") << QByteArray("@O/ä/");
        // Every ASCII escape stays as it is, upper or lower case.
        QTest::newRow("ASCII escapes") << QByteArray("/a%20b/%22q%22/%2F/%2f/%25/%3F%23")
                                       << QByteArray("@O/a%20b/%22q%22/%2F/%2f/%25/%3F%23");
        QTest::newRow("escaped percent before hex digits")
            << QByteArray("/%25E6%2597%25A5/") << QByteArray("@O/%25E6%2597%25A5/");
        QTest::newRow("ASCII escape between characters")
            << QByteArray("/%E6%97%A5%20%E6%9C%AC/") << QByteArray("@O/日%20本/");
        // Invalid or overlong UTF-8 stays encoded.
        QTest::newRow("cut sequence") << QByteArray("/%E6%97/x%C3") << QByteArray("@O/%E6%97/x%C3");
        QTest::newRow("lone continuation bytes")
            << QByteArray("/%80%BF/") << QByteArray("@O/%80%BF/");
        QTest::newRow("bytes never in UTF-8")
            << QByteArray("/%C0%C1%F5%FF/") << QByteArray("@O/%C0%C1%F5%FF/");
        QTest::newRow("overlong") << QByteArray("/%C0%AF/%E0%80%AF/%F0%80%80%AF/%C1%BF/")
                                  << QByteArray("@O/%C0%AF/%E0%80%AF/%F0%80%80%AF/%C1%BF/");
        QTest::newRow("surrogate") << QByteArray("/%ED%A0%80/") << QByteArray("@O/%ED%A0%80/");
        QTest::newRow("beyond U+10FFFF")
            << QByteArray("/%F4%90%80%80/") << QByteArray("@O/%F4%90%80%80/");
        QTest::newRow("valid after invalid") << QByteArray("/%E6%C3%A4/") << QByteArray("@O/%E6ä/");
        // Characters that cannot stand in an IRI or would hide in it stay encoded: controls,
        // white space and line separators, bidi formatting, private use, non-characters.
        QTest::newRow("C1 control and NEL")
            << QByteArray("/%C2%80/%C2%85/") << QByteArray("@O/%C2%80/%C2%85/");
        QTest::newRow("spaces") << QByteArray("/%C2%A0/%E3%80%80/%E2%80%AF/")
                                << QByteArray("@O/%C2%A0/%E3%80%80/%E2%80%AF/");
        QTest::newRow("line and paragraph separators")
            << QByteArray("/%E2%80%A8/%E2%80%A9/") << QByteArray("@O/%E2%80%A8/%E2%80%A9/");
        QTest::newRow("bidi formatting") << QByteArray("/%E2%80%8F/%E2%80%AE/%E2%81%A6/")
                                         << QByteArray("@O/%E2%80%8F/%E2%80%AE/%E2%81%A6/");
        QTest::newRow("byte order mark")
            << QByteArray("/%EF%BB%BF/") << QByteArray("@O/%EF%BB%BF/");
        QTest::newRow("private use") << QByteArray("/%EE%80%80/") << QByteArray("@O/%EE%80%80/");
        QTest::newRow("non-characters") << QByteArray("/%EF%B7%90/%EF%BF%BE/%EF%BF%BD/")
                                        << QByteArray("@O/%EF%B7%90/%EF%BF%BE/%EF%BF%BD/");
        // The host stays in the engine's ASCII (punycode) form; user information is before
        // the host and stays encoded.
        QTest::newRow("host") << QByteArray("http://bücher.example/%C3%BC")
                              << QByteArray("http://xn--bcher-kva.example/ü");
        QTest::newRow("user information") << QByteArray("http://%C3%BC:pw@host.example:8080/%C3%BC")
                                          << QByteArray("http://%C3%BC:pw@host.example:8080/ü");
        QTest::newRow("no path") << QByteArray("http://host.example?%C3%BC")
                                 << QByteArray("http://host.example/?ü");
        QTest::newRow("a space or a quote stays an escape")
            << QByteArray("/a b/\"q\"/") << QByteArray("@O/a%20b/%22q%22/");
        QTest::newRow("mailto") << QByteArray("mailto:%C3%BC@example.org")
                                << QByteArray("mailto:ü@example.org");
        // An address that does not resolve stays as the page wrote it.
        QTest::newRow("unresolvable")
            << QByteArray("http://[bad/%C3%A4") << QByteArray("http://[bad/%C3%A4");
    }
    // Links written as IRIs, for an A and for an AREA.
    void iri() {
        QFETCH(QByteArray, href);
        QFETCH(QByteArray, written);
        const QString path = pathFor(QStringLiteral("/iri/"));
        const QByteArray attribute = QByteArray(href).replace("&", "&amp;").replace("'", "&#39;");
        server_.serveBytes(path, page("<a href='" + attribute + "'>a</a><map><area href='" +
                                      attribute + "'></map>"));
        written.replace("@O", origin());
        const QByteArray markup = serialize(load(path));
        static const QRegularExpression link(QStringLiteral("<A href=\"([^\"]*)\""));
        static const QRegularExpression area(QStringLiteral("<AREA href=(\"[^\"]*\"|[^ >]*)"));
        QCOMPARE(link.match(QString::fromUtf8(markup)).captured(1).toUtf8(), written);
        QString areaHref = area.match(QString::fromUtf8(markup)).captured(1);
        if (areaHref.startsWith(QLatin1Char('"')))
            areaHref = areaHref.mid(1).chopped(1);
        QCOMPARE(areaHref.toUtf8(), written);
    }

    // A query in the page's own encoding (not UTF-8) stays encoded.
    void iriOfLatin1Page() {
        server_.serveBytes("/iri-latin1/",
                           "<!DOCTYPE html><html><head><meta charset=iso-8859-1></head><body>"
                           "<a href='/l/\xfc?q=\xfc'>a</a></body></html>",
                           "text/html; charset=iso-8859-1");
        const QByteArray markup = serialize(load(QStringLiteral("/iri-latin1/")));
        QVERIFY2(markup.contains("<A href=\"" + origin() + "/l/ü?q=%FC\">"), markup);
    }

    // Nesting deeper than any recursion could go (the engine's own serializer fails there).
    void deepNesting() {
        // (Hidden: the engine does not lay out so deep a tree.)
        server_.serveBytes(
            "/deep/", page({}, "let e = b; e.hidden = true; for (let i = 0; i < 100000; ++i) { "
                               "const s = document.createElement('span'); "
                               "e.append(s); e = s; } e.append('bottom');"));
        const QByteArray markup = serialize(load(QStringLiteral("/deep/")));
        QCOMPARE(markup.count("<SPAN>"), 100000);
        QVERIFY(markup.contains("<SPAN>bottom</SPAN></SPAN>"));
    }

    // Random DOMs built by script: every link is written exactly once, resolved, and the
    // markup keeps its invariants (UTF-8, CR LF line ends only, no NUL, the root whole).
    void randomDocuments() {
        // href as set, written form (@O: the origin), whether an AREA may carry it (its
        // written form needs no quotes).
        struct Kind {
            const char* href;
            const char* written;
            bool area;
        };
        static constexpr Kind kinds[] = {
            {"rel/link-N/", "@O/serializer/rel/link-N/", true},
            {"http://abs.example/link-N/?a=1&b=2", "http://abs.example/link-N/?a=1&b=2", false},
            {"/ü/link-N/", "@O/ü/link-N/", true},
            {"/%E6%97%A5/link-N/", "@O/日/link-N/", true},
            {"//proto.example/link-N", "http://proto.example/link-N", true},
            {"/a%20b/link-N/%2F", "@O/a%20b/link-N/%2F", true},
            {" /spaced/link-N/ ", "@O/spaced/link-N/", true},
            {"http://bücher.example/link-N/", "http://xn--bcher-kva.example/link-N/", true},
            {"#link-N", "@O/serializer/random-dom.html#link-N", true},
            {"/q/link-N?x=%C3%BC&y=\"z\"", "@O/q/link-N?x=ü&y=%22z%22", false},
        };
        QJsonArray table;
        for (const Kind& kind : kinds)
            table.append(QJsonArray{QString::fromUtf8(kind.href), QString::fromUtf8(kind.written),
                                    kind.area});
        const QString tableJson =
            QString::fromUtf8(QJsonDocument(table).toJson(QJsonDocument::Compact));
        server_.serveFixture("/serializer/random-dom.html", "serializer/random-dom.html");
        const LoadResult loaded = load(QStringLiteral("/serializer/random-dom.html"));
        QCOMPARE(loaded.kind, LoadResult::Kind::Body);
        const QByteArray o = origin();

        for (int seed = 1; seed <= 300; ++seed) {
            const QVariant built = testsupport::runJavaScriptSync(
                capture_->page(), QStringLiteral("buildRandomDocument(%1, %2)")
                                      .arg(QString::number(seed), tableJson));
            const QJsonArray links = QJsonDocument::fromJson(built.toString().toUtf8()).array();
            QVERIFY2(!links.isEmpty(),
                     qPrintable(QStringLiteral("seed %1 built nothing").arg(seed)));
            const QByteArray markup = serialize(loaded);
// Fails the seed with the markup shown.
#define CHECK_SEED(condition, what)                                                                \
    if (!(condition)) {                                                                            \
        qWarning("seed %d: %s\n%s", seed, qPrintable(what), markup.constData());                   \
        QFAIL("the random document above breaks a rule");                                          \
    }
            CHECK_SEED(markup.startsWith("<HTML>") && markup.endsWith("</HTML>"), QString("root"));
            CHECK_SEED(QString::fromUtf8(markup).toUtf8() == markup, QString("not UTF-8"));
            CHECK_SEED(!markup.contains('\0'), QString("NUL"));
            for (qsizetype i = 0; i < markup.size(); ++i) {
                CHECK_SEED(markup[i] != '\r' || (i + 1 < markup.size() && markup[i + 1] == '\n'),
                           QString("lone CR"));
                CHECK_SEED(markup[i] != '\n' || (i > 0 && markup[i - 1] == '\r'),
                           QString("lone LF"));
            }
            const QByteArray body = bodyOf(markup); // (the builder's own text is in the head)
            CHECK_SEED(body.count("link-") == links.size(),
                       QString("%1 links made, link- found %2 times")
                           .arg(links.size())
                           .arg(body.count("link-")));
            for (const QJsonValue& made : links) {
                const QJsonArray link = made.toArray();
                const Kind& kind = kinds[link[0].toInt()];
                const QByteArray n = QByteArray::number(link[1].toInt());
                const QByteArray written =
                    QByteArray(kind.written).replace("@O", o).replace("N", n);
                if (link[2].toInt() == 0) {
                    CHECK_SEED(body.count("<A href=\"" + written + "\"") == 1,
                               "link " + QString::fromUtf8(written));
                } else {
                    const QByteArray start = "<AREA href=" + written;
                    CHECK_SEED(body.count(start + " ") + body.count(start + ">") == 1,
                               "area " + QString::fromUtf8(written));
                }
            }
#undef CHECK_SEED
        }
    }
};

LINTWICK_ENGINE_TEST_MAIN(SerializerTest)
#include "SerializerTest.moc"
