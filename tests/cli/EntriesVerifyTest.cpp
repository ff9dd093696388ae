// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lintwick-gather --entries wordpress, --pingbacks and --verify on pages and sources served
// on 127.0.0.1 by the test itself: the exact lines of every shape of WordPress comments,
// the entries that only the classic rule finds (a commenter's "Trackback from <a ...>"),
// the sources kept and dropped with the exact line that names each, the progress that
// only a terminal gets, and the failures that stay the gather's own.
#include "RunProgram.h"

#include "tests/support/TestHttpServer.h"

#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// One chunk of trackback addresses: the first chunk, so it begins with a space.
QByteArray chunk(const QStringList& addresses) {
    return " " + addresses.join(' ').toUtf8() + "\n";
}

// A WordPress html5 comment list (wp_list_comments, style ol) holding `items`.
QByteArray commentPage(const QByteArray& items) {
    return "<!DOCTYPE html><html lang=\"en-US\"><head><meta charset=\"UTF-8\">"
           "<title>A post</title></head><body>"
           "<article id=\"post-12\" class=\"post-12 post\"><h1>A post</h1></article>"
           "<ol class=\"comment-list\">\n" +
           items + "</ol></body></html>\n";
}

// A trackback or pingback item as WordPress's walker writes it: the author link (class
// url) after the type's word.
QByteArray typedItem(int number, const QByteArray& type, const QByteArray& word, const QUrl& link) {
    return "<li id=\"comment-" + QByteArray::number(number) + "\" class=\"" + type +
           " even thread-even depth-1\"><div class=\"comment-body\"><p>" + word + " <a href=\"" +
           link.toEncoded() +
           "\" class=\"url\" rel=\"ugc external nofollow\">A source</a></p></div></li>\n";
}

// An ordinary comment whose text says "Trackback from" before a link of the commenter's.
QByteArray commentSayingTrackback(int number, const QUrl& link) {
    return "<li id=\"comment-" + QByteArray::number(number) +
           "\" class=\"comment odd alt thread-odd depth-1\"><article id=\"div-comment-" +
           QByteArray::number(number) +
           "\" class=\"comment-body\"><footer class=\"comment-meta\"><div class=\"comment-author "
           "vcard\"><b class=\"fn\"><a href=\"http://reader.example/\" class=\"url\" "
           "rel=\"ugc\">A reader</a></b></div></footer><div class=\"comment-content\">"
           "<p>Trackback from <a href=\"" +
           link.toEncoded() + "\" rel=\"nofollow ugc\">my post</a></p></div></article></li>\n";
}

QByteArray sourcePage(const QByteArray& body) {
    return "<!DOCTYPE html><html><head><title>A source</title></head><body>" + body +
           "</body></html>";
}

QStringList trackbackAddresses(const QList<QUrl>& sources) {
    QStringList addresses;
    for (const QUrl& source : sources)
        addresses.append(source.toString() + "trackback/");
    return addresses;
}

} // namespace

class EntriesVerifyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void wordpressShapes_data();
    void wordpressShapes();
    void defaultShapes_data();
    void defaultShapes();
    void modes_data();
    void modes();
    void manyEntriesArePacked();
    void reasons();
    void sourceTextIsEscaped();
    void progressOnATerminal();
    void failedGather_data();
    void failedGather();
    void wholeVerificationBound();

private:
    QUrl src(const QString& name) const { return server_.url("/src/" + name + "/"); }
    QByteArray dropped(const QUrl& source, const QByteArray& reason) const {
        return "lintwick-gather: dropped " + source.toEncoded() + ": " + reason;
    }

    testsupport::TestHttpServer server_;
    // A source where connections are refused (each call of refusedUrl() picks a new port).
    const QUrl refused_ = testsupport::refusedUrl("/src/refused/");
};

void EntriesVerifyTest::initTestCase() {
    for (const char* name :
         {"walker-html5-ol", "walker-html5-div", "walker-xhtml-ul", "walker-xhtml-div",
          "block-theme", "classic-cite", "threaded", "paginated", "no-comments", "injected",
          "twentyten", "twentyeleven", "twentytwelve", "inner-mark", "announced", "unannounced",
          "classic-page", "hostile-shapes", "ping-lists"})
        server_.serveFixture(QStringLiteral("/%1/").arg(QLatin1String(name)),
                             QStringLiteral("wordpress-comments/%1.html").arg(QLatin1String(name)));

    // The post: a trackback item written the classic way (found by both rules), one written
    // as WordPress's walker does, a pingback, a reader's comment that says "Trackback from",
    // and a trackback item whose source is gone.
    const QUrl post = server_.url("/post/");
    server_.serveBytes("/post/",
                       commentPage(typedItem(1, "trackback", "Trackback from", src("links")) +
                                   typedItem(2, "trackback", "Pingback:", src("silent")) +
                                   typedItem(3, "pingback", "Pingback:", src("pinged")) +
                                   commentSayingTrackback(4, src("injected")) +
                                   typedItem(5, "trackback", "Trackback from", src("gone"))));
    const QByteArray linkToPost = "<p>See <a href=\"" + post.toEncoded() + "\">this post</a>.</p>";
    server_.serveBytes("/src/links/", sourcePage(linkToPost));
    server_.serveBytes("/src/pinged/", sourcePage(linkToPost));
    server_.serveBytes("/src/silent/", sourcePage("<p>No <a href=\"/elsewhere/\">link</a>.</p>"));
    server_.serveBytes("/src/injected/", sourcePage("<p>Spam.</p>"));
    server_.serveBytes("/src/gone/", sourcePage("<p>Not found</p>"), "text/html", 404);

    // A post reached through a redirect, with a source for each reason.
    const QUrl reasons = server_.url("/reasons/");
    server_.serveRedirect("/to-reasons/", "/reasons/");
    server_.serveBytes("/reasons/",
                       commentPage(typedItem(1, "trackback", "Pingback:", src("loaded")) +
                                   typedItem(2, "trackback", "Pingback:", src("given")) +
                                   typedItem(3, "trackback", "Pingback:", src("relative")) +
                                   typedItem(4, "trackback", "Pingback:", src("moved")) +
                                   typedItem(5, "trackback", "Pingback:", src("silent")) +
                                   typedItem(6, "trackback", "Pingback:", src("gone")) +
                                   typedItem(7, "trackback", "Pingback:", refused_) +
                                   typedItem(8, "trackback", "Pingback:", src("hangs")) +
                                   typedItem(9, "trackback", "Pingback:", src("notes")) +
                                   typedItem(10, "trackback", "Pingback:", src("loop"))));
    const QByteArray linkToReasons = "<a href=\"" + reasons.toEncoded() + "\">a post</a>";
    server_.serveBytes("/src/loaded/", sourcePage(linkToReasons));
    server_.serveBytes(
        "/src/given/",
        sourcePage("<a href=\"" + server_.url("/to-reasons/").toEncoded() + "\">a</a>"));
    server_.serveBytes("/src/relative/", sourcePage("<a href=\"../../reasons/#comment-3\">a</a>"));
    server_.serveRedirect("/src/moved/", "/src/loaded/", 301);
    server_.serveNeverEnding("/src/hangs/");
    server_.serveBytes("/src/notes/", linkToReasons, "text/plain");
    server_.serveRedirect("/src/loop/", "/src/loop/");
}

void EntriesVerifyTest::wordpressShapes_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("withPingbacks");
    QTest::addColumn<QByteArray>("lines");

    QTest::newRow("html5, ol")
        << "walker-html5-ol" << false
        << QByteArray(" http://pinewold.example/2009/03/on-mountains/trackback/ "
                      "http://blog.example/2009/04/w\xc3\xa4ldchen-und-m\xc3\xbchlen/"
                      "?q=a%20b&r=%E2%80%AE#f\xc3\xbc/trackback/ "
                      "http://xn--bcher-kva.example/eintrag/%C3/trackback/\n");
    QTest::newRow("html5, ol, pingbacks")
        << "walker-html5-ol" << true
        << QByteArray(" http://pinewold.example/2009/03/on-mountains/trackback/ "
                      "http://notes.example/?p=42&cpage=2/trackback/ "
                      "http://blog.example/2009/04/w\xc3\xa4ldchen-und-m\xc3\xbchlen/"
                      "?q=a%20b&r=%E2%80%AE#f\xc3\xbc/trackback/ "
                      "http://xn--bcher-kva.example/eintrag/%C3/trackback/\n");
    QTest::newRow("html5, div") << "walker-html5-div" << false
                                << QByteArray(
                                       " http://replies.example/a-reply-trackback/trackback/ "
                                       "http://tracks.example/2010/01/divided/trackback/\n");
    QTest::newRow("html5, div, pingbacks")
        << "walker-html5-div" << true
        << QByteArray(" http://replies.example/a-reply-trackback/trackback/ "
                      "http://pings.example/2010/01/divided/trackback/ "
                      "http://tracks.example/2010/01/divided/trackback/\n");
    QTest::newRow("xhtml, ul") << "walker-xhtml-ul" << false
                               << QByteArray(" http://first.example/2008/03/listed-too/trackback/ "
                                             "http://second.example/archives/7/trackback/\n");
    QTest::newRow("xhtml, ul, pingbacks")
        << "walker-xhtml-ul" << true
        << QByteArray(" http://first.example/2008/03/listed-too/trackback/ "
                      "http://second.example/archives/7/trackback/ "
                      "http://third.example/pinged/trackback/\n");
    QTest::newRow("xhtml, div") << "walker-xhtml-div" << false
                                << QByteArray(
                                       " http://divided.example/2008/05/on-divs/trackback/\n");
    QTest::newRow("xhtml, div, pingbacks")
        << "walker-xhtml-div" << true
        << QByteArray(" http://divided.example/2008/05/on-divs/trackback/ "
                      "http://divided.example/2008/05/pinged/trackback/\n");
    QTest::newRow("block theme") << "block-theme" << false
                                 << QByteArray(
                                        " https://blocks.example/2023/05/on-blocks/trackback/\n");
    QTest::newRow("block theme, pingbacks")
        << "block-theme" << true
        << QByteArray(" https://blocks.example/2023/05/on-blocks/trackback/ "
                      "https://pings.example/blocks-pinged/trackback/\n");
    // "Trackback from <cite><a ...>": the classic rule finds none of these.
    QTest::newRow("classic theme with cite")
        << "classic-cite" << false
        << QByteArray(" http://cited.example/2007/11/classic/trackback/ "
                      "http://classic.example/blog/relative/entry/trackback/ "
                      "http://wrapped.example/in-content/trackback/\n");
    QTest::newRow("classic theme with cite, pingbacks")
        << "classic-cite" << true
        << QByteArray(" http://cited.example/2007/11/classic/trackback/ "
                      "http://classic.example/blog/relative/entry/trackback/ "
                      "http://cited.example/pinged/trackback/ "
                      "http://wrapped.example/in-content/trackback/\n");
    QTest::newRow("threaded replies")
        << "threaded" << false
        << QByteArray(" http://deep.example/third-level/trackback/ "
                      "http://replied.example/2011/02/threads/trackback/ "
                      "http://nested.example/under-a-trackback/trackback/\n");
    QTest::newRow("paginated comments: the page's own")
        << "paginated" << true
        << QByteArray(" http://page-two.example/first/trackback/ "
                      "http://page-two.example/second/trackback/\n");
    QTest::newRow("no comments") << "no-comments" << false << QByteArray("\n");
    QTest::newRow("no comments, pingbacks") << "no-comments" << true << QByteArray("\n");
    // A commenter's "Trackback from <a href=...>" is no entry here.
    QTest::newRow("trackbacks written into comments")
        << "injected" << true
        << QByteArray(" http://honest.example/2012/06/the-real-one/trackback/\n");
}

// Every shape of WordPress comments gives the trackback lines of its trackback (and
// pingback) items' author links, and nothing on standard error of the program's own.
void EntriesVerifyTest::wordpressShapes() {
    QFETCH(QString, page);
    QFETCH(bool, withPingbacks);
    QFETCH(QByteArray, lines);

    QStringList arguments{"--entries", "wordpress"};
    if (withPingbacks)
        arguments << "--pingbacks";
    arguments << server_.url("/" + page + "/").toString();
    const ProgramRun run = runProgram(arguments);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, lines);
    QCOMPARE(programLines(run.err), QByteArrayList());
}

void EntriesVerifyTest::defaultShapes_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("verbose"); // what -v says of the page, after its address

    QTest::newRow("core walker, xhtml, div: the marks")
        << "walker-xhtml-div" << QByteArray(" http://divided.example/2008/05/on-divs/trackback/\n")
        << QByteArray(
               "4 comment items: 1 trackback, 1 pingback, 0 pings of either kind, 2 comments");
    QTest::newRow("marks inside and around the items")
        << "inner-mark"
        << QByteArray(" http://inside.example/2014/02/tracked/trackback/"
                      " http://around.example/2014/02/tracked/trackback/\n")
        << QByteArray(
               "5 comment items: 2 trackbacks, 1 pingback, 0 pings of either kind, 2 comments");
    QTest::newRow("Twenty Eleven: the pings")
        << "twentyeleven"
        << QByteArray(" http://eleven.example/2011/05/tracked/trackback/"
                      " http://eleven.example/2011/05/pinged/trackback/\n")
        << QByteArray(
               "3 comment items: 0 trackbacks, 0 pingbacks, 2 pings of either kind, 1 comment");
    QTest::newRow("templates that announce their trackbacks")
        << "announced"
        << QByteArray("http://threaded.example/2008/01/tracked/trackback/"
                      " http://reply-tracked.example/2008/01/under/trackback/\n"
                      " http://colon.example/2008/01/tracked/trackback/"
                      " http://by.example/2008/01/tracked/trackback/"
                      " http://cite.example/2008/01/tracked/trackback/"
                      " http://garbled.example/2008/01/tracked/trackback/"
                      " http://manual.example/2008/01/tracked/trackback/\n")
        << QByteArray(
               "14 comment items: 8 trackbacks, 0 pingbacks, 0 pings of either kind, 6 comments");
    QTest::newRow("items that announce nothing: no entries, no commenter's line")
        << "unannounced" << QByteArray("\n")
        << QByteArray(
               "2 comment items: 0 trackbacks, 0 pingbacks, 0 pings of either kind, 2 comments");
    // Through the program too: none of the five shapes a commenter's address was gathered
    // on gives it; the pings of lists the theme heads as pings are entries.
    QTest::newRow("a commenter's address in five shapes")
        << "hostile-shapes"
        << QByteArray(" http://ping.example/2010/08/the-ping/trackback/"
                      " http://true.example/2010/08/tracked/trackback/\n")
        << QByteArray(
               "8 comment items: 1 trackback, 0 pingbacks, 1 ping of either kind, 6 comments");
    QTest::newRow("lists headed as pings")
        << "ping-lists"
        << QByteArray("http://lists.example/trackbacks-list/trackback/\n"
                      " http://lists.example/trackbacks/trackback/"
                      " http://lists.example/pingbacks/trackback/"
                      " http://lists.example/slash/trackback/"
                      " http://lists.example/and-count/trackback/"
                      " http://lists.example/pinglist/trackback/"
                      " http://lists.example/pings-id/trackback/\n")
        << QByteArray(
               "13 comment items: 0 trackbacks, 0 pingbacks, 8 pings of either kind, 5 comments");
    QTest::newRow("no comment items: the classic rule")
        << "classic-page"
        << QByteArray(" http://first.example/2006/06/a-post/trackback/"
                      " http://second.example/2006/06/b/trackback/\n")
        << QByteArray("no comment items, so the classic rule");
}

// The default reading through the program: the lines of each shape, and with -v the line
// that says what the page's comment items were, then the count.
void EntriesVerifyTest::defaultShapes() {
    QFETCH(QString, page);
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, verbose);
    const ProgramRun run = runProgram({server_.url("/" + page + "/").toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, lines);
    QCOMPARE(programLines(run.err), QByteArrayList());
    const ProgramRun told = runProgram({"--verbose", server_.url("/" + page + "/").toString()});
    QCOMPARE(told.exitCode, 0);
    QCOMPARE(told.out, lines);
    const QByteArrayList said = programLines(told.err);
    QCOMPARE(said.size(), 2);
    QCOMPARE(said[0], "lintwick-gather: read " + server_.url("/" + page + "/").toString().toUtf8() +
                          ": " + verbose);
    QCOMPARE(said[1], "lintwick-gather: " + QByteArray::number(run.out.count("/trackback/")) +
                          (run.out.count("/trackback/") == 1 ? " entry" : " entries") +
                          " from 1 page");
}

void EntriesVerifyTest::modes_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<QUrl>>("kept");
    QTest::addColumn<QByteArrayList>("droppedLines");

    const QByteArray noLink = "no link to the post";
    const QByteArray status404 = "HTTP status 404";

    // The default reading finds WordPress's marks on this post: the trackback items, and
    // not the reader's comment.
    QTest::newRow("default") << QStringList{}
                             << QList<QUrl>{src("links"), src("silent"), src("gone")}
                             << QByteArrayList{};
    // The classic rule takes the reader's comment for an entry; the walker's "Pingback:"
    // trackback item is none to it.
    QTest::newRow("classic, explicitly")
        << QStringList{"--entries", "classic"}
        << QList<QUrl>{src("links"), src("injected"), src("gone")} << QByteArrayList{};
    QTest::newRow("wordpress") << QStringList{"--entries", "wordpress"}
                               << QList<QUrl>{src("links"), src("silent"), src("gone")}
                               << QByteArrayList{};
    QTest::newRow("wordpress, pingbacks")
        << QStringList{"--entries", "wordpress", "--pingbacks"}
        << QList<QUrl>{src("links"), src("silent"), src("pinged"), src("gone")} << QByteArrayList{};
    // --verify checks what pass 1 found, in page order.
    QTest::newRow("classic, verify")
        << QStringList{"--entries", "classic", "--verify"} << QList<QUrl>{src("links")}
        << QByteArrayList{dropped(src("injected"), noLink), dropped(src("gone"), status404)};
    QTest::newRow("default, verify")
        << QStringList{"--verify"} << QList<QUrl>{src("links")}
        << QByteArrayList{dropped(src("silent"), noLink), dropped(src("gone"), status404)};
    QTest::newRow("wordpress, verify")
        << QStringList{"--entries", "wordpress", "--verify", "--jobs", "2"}
        << QList<QUrl>{src("links")}
        << QByteArrayList{dropped(src("silent"), noLink), dropped(src("gone"), status404)};
    QTest::newRow("wordpress, pingbacks, verify")
        << QStringList{"--verify", "--pingbacks", "--entries=wordpress", "--jobs=1"}
        << QList<QUrl>{src("links"), src("pinged")}
        << QByteArrayList{dropped(src("silent"), noLink), dropped(src("gone"), status404)};
}

// The same post in each mode: the entries each rule finds, and with --verify only those
// whose source links back, each dropped one named in one line; exit 0 either way.
void EntriesVerifyTest::modes() {
    QFETCH(QStringList, options);
    QFETCH(QList<QUrl>, kept);
    QFETCH(QByteArrayList, droppedLines);

    QStringList arguments = options;
    if (options.contains("--verify"))
        arguments << "--source-timeout"
                  << "5";
    arguments << server_.url("/post/").toString();
    const ProgramRun run = runProgram(arguments);
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, chunk(trackbackAddresses(kept)));
    QCOMPARE(programLines(run.err), droppedLines);
}

// Entries that fill more than one chunk are packed as pass 2 packs them: the newest chunk
// first.
void EntriesVerifyTest::manyEntriesArePacked() {
    QByteArray items;
    QStringList addresses;
    for (int i = 0; i < 6; ++i) {
        const QUrl link(QStringLiteral("http://packed.example/%1/a-rather-long-post-name-"
                                       "that-takes-up-room/")
                            .arg(i));
        items += typedItem(100 + i, "trackback", "Pingback:", link);
        addresses.append(link.toString() + "trackback/");
    }
    server_.serveBytes("/packed/", commentPage(items));
    // 77 bytes each: three make 234 bytes with their spaces, a fourth would pass 254.
    QCOMPARE(addresses.first().size(), 77);
    const ProgramRun run =
        runProgram({"--entries", "wordpress", server_.url("/packed/").toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out,
             (addresses.mid(3).join(' ') + "\n " + addresses.mid(0, 3).join(' ') + "\n").toUtf8());
}

// Why each source is kept or dropped, for the post reached through a redirect: links to
// the address given or to the one loaded, relative and with a fragment, through a redirect
// of the source, count; the rest is dropped with its reason, in page order.
void EntriesVerifyTest::reasons() {
    const ProgramRun run = runProgram({"--entries", "wordpress", "--verify", "--source-timeout",
                                       "1", server_.url("/to-reasons/").toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, chunk(trackbackAddresses(
                          {src("loaded"), src("given"), src("relative"), src("moved")})));
    QCOMPARE(programLines(run.err),
             (QByteArrayList{dropped(src("silent"), "no link to the post"),
                             dropped(src("gone"), "HTTP status 404"),
                             dropped(refused_, "could not be reached: Connection refused"),
                             dropped(src("hangs"), "did not answer within 1 second"),
                             dropped(src("notes"), "not an HTML page (its type is text/plain)"),
                             dropped(src("loop"), "redirects in a loop")}));
}

// --verify-timeout bounds the verification as a whole: sources that never answer, each
// under a bound of its own far longer, are dropped when it comes with the reason that
// names it, and the entries judged before it keep their verdicts.
void EntriesVerifyTest::wholeVerificationBound() {
    const QUrl post = server_.url("/dead-sources/");
    server_.serveBytes("/src/links-dead/",
                       sourcePage("<a href=\"" + post.toEncoded() + "\">the post</a>"));
    QByteArray items = typedItem(1, "trackback", "Pingback:", src("links-dead"));
    QList<QUrl> dead;
    for (int i = 0; i < 12; ++i) {
        const QString path = QStringLiteral("/src/dead-%1/").arg(i);
        server_.serveNeverEnding(path);
        dead.append(server_.url(path));
        items += typedItem(2 + i, "trackback", "Pingback:", dead.last());
    }
    server_.serveBytes("/dead-sources/", commentPage(items));

    const ProgramRun run = runProgram({"--verify", "--jobs", "4", "--source-timeout", "600",
                                       "--verify-timeout", "3", post.toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, chunk(trackbackAddresses({src("links-dead")})));
    QByteArrayList expected;
    for (const QUrl& source : dead)
        expected.append(dropped(source, "not checked within 3 seconds"));
    QCOMPARE(programLines(run.err), expected);
}

// A classic entry's target is whatever stands between the line's first two double quotes:
// the line that drops it writes its control characters as escapes, and an empty target as
// its two quotes.
void EntriesVerifyTest::sourceTextIsEscaped() {
    const QByteArray link = "<a href=\"" + src("links").toEncoded() + "\">x</a>";
    server_.serveBytes("/escape/", "<html><body><p>\"\x1b[2J\" Trackback from " + link +
                                       "</p><p>\"\" Trackback from " + link + "</p></body></html>");
    const ProgramRun run = runProgram({"--verify", server_.url("/escape/").toString()});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("\n"));
    QCOMPARE(programLines(run.err),
             (QByteArrayList{
                 "lintwick-gather: dropped \\x1b[2J: could not be reached: not a valid address",
                 "lintwick-gather: dropped \"\": could not be reached: not a valid address"}));
    QVERIFY(!run.err.contains('\x1b'));
}

// With standard error on a terminal, the progress of verifying is shown there, each count
// over the last, and cleared before the dropped entries are named; off a terminal (every
// other test) nothing of it is written.
void EntriesVerifyTest::progressOnATerminal() {
    const std::optional<ProgramRun> run = runProgramOnATerminal(
        {"--entries", "wordpress", "--verify", "--jobs", "1", server_.url("/post/").toString()});
    if (!run)
        QSKIP("this system gives no pseudo-terminal");
    QVERIFY(run->finished);
    QCOMPARE(run->exitCode, 0);
    QCOMPARE(run->out, chunk(trackbackAddresses({src("links")})));
    const QByteArray& err = run->err;

    const QByteArray last = "\rlintwick-gather: verified 3 of 3 sources";
    QVERIFY2(err.contains("\rlintwick-gather: verifying the sources"), err.constData());
    QVERIFY2(err.contains("\rlintwick-gather: verified 1 of 3 sources"), err.constData());
    QVERIFY2(err.contains(last), err.constData());
    // Cleared: the longest text wiped with spaces, the cursor back at the start.
    const qsizetype clear = err.indexOf(last) + last.size();
    const QByteArray wipe = "\r" + QByteArray(last.size() - 1, ' ') + "\r";
    QCOMPARE(err.mid(clear, wipe.size()), wipe);
    // Then the dropped entries, each on its line (the terminal ends lines with CR LF).
    QByteArray rest = err.mid(clear + wipe.size());
    QVERIFY2(rest.startsWith("lintwick-gather: dropped "), rest.constData());
    rest.replace("\r\n", "\n");
    QCOMPARE(programLines(rest), (QByteArrayList{dropped(src("silent"), "no link to the post"),
                                                 dropped(src("gone"), "HTTP status 404")}));
}

void EntriesVerifyTest::failedGather_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("wordpress") << QStringList{"--entries", "wordpress"};
    QTest::newRow("wordpress, pingbacks") << QStringList{"--entries", "wordpress", "--pingbacks"};
    QTest::newRow("classic, verify") << QStringList{"--verify"};
    QTest::newRow("wordpress, verify") << QStringList{"--entries", "wordpress", "--verify"};
}

// A page that fails fails as in the classic mode: exit 1, no output, and the same one line
// as the last line of standard error.
void EntriesVerifyTest::failedGather() {
    QFETCH(QStringList, options);
    for (const QUrl& url : {server_.url("/missing/"), testsupport::refusedUrl("/")}) {
        const ProgramRun classic = runProgram({url.toString()});
        QVERIFY(classic.finished);
        QCOMPARE(classic.exitCode, 1);
        const ProgramRun run = runProgram(options + QStringList{url.toString()});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(programLines(run.err), programLines(classic.err));
        QCOMPARE(programLines(run.err).size(), 1);
    }
}

QTEST_GUILESS_MAIN(EntriesVerifyTest)
#include "EntriesVerifyTest.moc"
