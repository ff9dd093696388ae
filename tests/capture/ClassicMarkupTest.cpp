// The rewrite of the engine's serialization into classic markup, one rule per row, without
// the engine (the page capture test runs the same rules through real pages).
#include "capture/ClassicMarkup.h"

#include <QTest>

using capture::ClassicInput;

Q_DECLARE_METATYPE(QStringList)

class ClassicMarkupTest : public QObject {
    Q_OBJECT

private slots:
    void rewrite_data() {
        QTest::addColumn<QString>("engine");    // the engine's outerHTML
        QTest::addColumn<QStringList>("hrefs"); // resolved href of each A / AREA
        QTest::addColumn<bool>("xml");
        QTest::addColumn<bool>("scripting");
        QTest::addColumn<QByteArray>("classic");

        const QStringList none;
        const QString null;
        // Element names in ASCII upper case, end tags too; attribute names as they are.
        QTest::newRow("names") << "<span data-Mixed=\"x\">a</span><svg viewBox=\"0 0 1 1\">"
                                  "<foreignObject></foreignObject></svg>"
                               << none << false << true
                               << QByteArray("<SPAN data-Mixed=x>a</SPAN><SVG viewBox=\"0 0 1 1\">"
                                             "<FOREIGNOBJECT></FOREIGNOBJECT></SVG>");
        // No end tag for the void elements; the engine's other end-tag-less elements get one.
        QTest::newRow("void elements")
            << "<area><base><br><col><embed><hr><img><input><link><meta><param><source>"
               "<track><wbr><frame><keygen><basefont><bgsound>"
            << QStringList{null} << false << true
            << QByteArray("<AREA><BASE><BR><COL><EMBED>\r\n<HR><IMG><INPUT>\r\n<LINK>\r\n<META>"
                          "<PARAM><SOURCE><TRACK><WBR><FRAME></FRAME><KEYGEN></KEYGEN>"
                          "<BASEFONT></BASEFONT><BGSOUND></BGSOUND>");
        // A void name that is no HTML element comes with an end tag from the engine.
        QTest::newRow("void name written empty")
            << "<math><br></br></math>" << none << false << true << QByteArray("<MATH><BR></MATH>");
        // Bare unless empty, white space, one of " ' = < > `.
        QTest::newRow("bare and quoted values")
            << "<i a=\"alt\" b=\"\" c=\"x y\" d=\"x\ty\" e=\"a&quot;b\" f=\"a'b\" g=\"a=b\" "
               "h=\"a<b\" i=\"a>b\" j=\"a`b\" k=\"/post/\"></i>"
            << none << false << true
            << QByteArray("<I a=alt b=\"\" c=\"x y\" d=\"x\ty\" e=\"a&quot;b\" f=\"a'b\" "
                          "g=\"a=b\" h=\"a<b\" i=\"a>b\" j=\"a`b\" k=/post/></I>");
        // A value stands as the DOM holds it: & stays &, U+00A0 is itself (no white space).
        QTest::newRow("references in values")
            << "<i a=\"?p=1&amp;c=2\" b=\"x&amp;amp;y\" c=\"a&nbsp;b\" d=\"&amp;lt;\"></i>" << none
            << false << true
            << QByteArray("<I a=\"?p=1&c=2\" b=x&amp;y c=a\xc2\xa0"
                          "b d=&lt;></I>");
        // The href of an A is always quoted; of an AREA only when it must be.
        QTest::newRow("href quoting")
            << "<a href=\"x\">1</a><area href=\"x\"><a name=\"n\">2</a>"
            << QStringList{null, null, null} << false << true
            << QByteArray("<A href=\"x\">1</A><AREA href=x><A name=n>2</A>");
        // A and AREA hrefs are replaced by their resolved addresses, in order; null keeps one.
        QTest::newRow("resolved hrefs")
            << "<a href=\"../a\">1</a><area href=\"/b\"><a href=\"http://[bad\">3</a>"
               "<A HREF=\"c\">4</A>"
            << QStringList{"http://h/a", "http://h/b", null, "http://h/c"} << false << true
            << QByteArray("<A href=\"http://h/a\">1</A><AREA href=http://h/b>"
                          "<A href=\"http://[bad\">3</A><A HREF=c>4</A>");
        // Text keeps the engine's escapes & < > &nbsp;.
        QTest::newRow("text escapes")
            << "<p>a &amp; b &lt; c &gt; d&nbsp;e \" '</p>" << none << false << true
            << QByteArray("<P>a &amp; b &lt; c &gt; d&nbsp;e \" '</P>");
        // Raw-text elements: their text as it stands.
        QTest::newRow("raw text")
            << "<script>if (a < b && c) {}</script><style>a > b {}</style><xmp><b>&</b></xmp>"
               "<iframe><p></iframe><noembed>&</noembed><noframes><</noframes>"
               "<plaintext></plaintext>"
            << none << false << true
            << QByteArray("<SCRIPT>if (a < b && c) {}</SCRIPT>\r\n<STYLE>a > b {}</STYLE>"
                          "<XMP><b>&</b></XMP><IFRAME><p></IFRAME><NOEMBED>&</NOEMBED>"
                          "<NOFRAMES><</NOFRAMES><PLAINTEXT></PLAINTEXT>");
        QTest::newRow("noscript, scripting on")
            << "<noscript><a href=\"x\">&</a></noscript>" << none << false << true
            << QByteArray("<NOSCRIPT><a href=\"x\">&</a></NOSCRIPT>");
        QTest::newRow("noscript, scripting off")
            << "<noscript><a href=\"x\">&amp;</a></noscript>" << QStringList{"http://h/x"} << false
            << false << QByteArray("<NOSCRIPT><A href=\"http://h/x\">&amp;</A></NOSCRIPT>");
        QTest::newRow("comments") << "<b><!-- a < b & c\nd --></b>" << none << false << true
                                  << QByteArray("<B><!-- a < b & c\r\nd --></B>");
        // LF, CR and CR LF all become CR LF, in text, raw text, values and comments.
        QTest::newRow("line ends")
            << "<b title=\"1\n2\">a\nb\rc\r\nd\n\ne</b><script>x\ny</script>" << none << false
            << true
            << QByteArray("<B title=\"1\r\n2\">a\r\nb\r\nc\r\nd\r\n\r\ne</B>\r\n<SCRIPT>x\r\ny"
                          "</SCRIPT>");
        // A CR LF before each block-level start tag, unless at the start or after one.
        QTest::newRow("block breaks")
            << "<div><p>a</p>\n<ul><li>b</li></ul><span>c</span><table><tbody><tr><td>d</td>"
               "</tr></tbody></table><h1>e</h1><title>f</title></div>"
            << none << false << true
            << QByteArray("<DIV>\r\n<P>a</P>\r\n<UL>\r\n<LI>b</LI></UL><SPAN>c</SPAN>\r\n<TABLE>"
                          "\r\n<TBODY>\r\n<TR>\r\n<TD>d</TD></TR></TBODY></TABLE>\r\n<H1>e</H1>"
                          "\r\n<TITLE>f</TITLE></DIV>");
        QTest::newRow("UTF-8") << QString::fromUtf8("<i t=\"Grüße\">Mühle — ☃ 𝄞</i>") << none
                               << false << true << QByteArray("<I t=Grüße>Mühle — ☃ 𝄞</I>");
        // The engine's XML serialization of an XHTML document.
        QTest::newRow("xml serialization")
            << "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><p class=\"a b\">T&amp;C"
               "\u00a0&lt;x&gt;<br/><span/></p><script>if (a &lt; b &amp;&amp; c) {}</script>"
               "<a href=\"x?a=1&amp;b=2\"/></body></html>"
            << QStringList{"http://h/x?a=1&b=2"} << true << true
            << QByteArray("<HTML xmlns=http://www.w3.org/1999/xhtml>\r\n<BODY>\r\n"
                          "<P class=\"a b\">T&amp;C&nbsp;&lt;x&gt;<BR><SPAN></SPAN></P>\r\n"
                          "<SCRIPT>if (a < b && c) {}</SCRIPT>"
                          "<A href=\"http://h/x?a=1&b=2\"></A></BODY></HTML>");
    }
    void rewrite() {
        QFETCH(QString, engine);
        QFETCH(QStringList, hrefs);
        QFETCH(bool, xml);
        QFETCH(bool, scripting);
        QFETCH(QByteArray, classic);
        ClassicInput input{engine, hrefs, xml, scripting};
        QCOMPARE(capture::toClassicMarkup(input), classic);
    }

    void malformed_data() {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("hrefs");
        QTest::newRow("unterminated start tag") << "<p class=\"a\"" << QStringList{};
        QTest::newRow("unterminated value") << "<p class=\"a>x</p>" << QStringList{};
        QTest::newRow("unterminated comment") << "<p><!-- x</p>" << QStringList{};
        QTest::newRow("unterminated raw text") << "<script>x" << QStringList{};
        QTest::newRow("more links than hrefs") << "<a href=\"x\"></a>" << QStringList{};
        QTest::newRow("fewer links than hrefs") << "<b></b>" << QStringList{"http://h/"};
    }
    // What the engine never writes is refused, not guessed at.
    void malformed() {
        QFETCH(QString, engine);
        QFETCH(QStringList, hrefs);
        QVERIFY_THROWS_EXCEPTION(capture::ClassicMarkupError,
                                 capture::toClassicMarkup(ClassicInput{engine, hrefs}));
    }
};

QTEST_APPLESS_MAIN(ClassicMarkupTest)
#include "ClassicMarkupTest.moc"
