// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// lintwick-gather --endpoints on posts and sources served on 127.0.0.1 by the test itself:
// each entry's address the one its source takes trackbacks at (the RDF it advertises for
// itself, WordPress's own for a plain permalink, else the address rule's), -v naming each
// source that keeps the rule's and why, --json saying which of the three each address is,
// --verify and --endpoints from one fetch of each source, the fetch's bounds, hostile
// sources, and without --endpoints the very bytes of before.
#include "RunProgram.h"
#include "cli/RunReport.h"
#include "gather/EntryLines.h"
#include "tests/support/TestHttpServer.h"
#include "trackbacks/ParseTrackbacks.h"
#include "trackbacks/TextLines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// A WordPress html5 comment list holding `items`.
QByteArray commentPage(const QByteArray& items) {
    return "<!DOCTYPE html><html lang=\"en-US\"><head><meta charset=\"UTF-8\">"
           "<title>A post</title></head><body>"
           "<article id=\"post-12\" class=\"post-12 post\"><h1>A post</h1></article>"
           "<ol class=\"comment-list\">\n" +
           items + "</ol></body></html>\n";
}

// A trackback item as WordPress's walker writes it, its header's words as the classic rule
// reads them too.
QByteArray trackbackItem(int number, const QUrl& link) {
    return "<li id=\"comment-" + QByteArray::number(number) +
           "\" class=\"trackback even thread-even depth-1\"><div class=\"comment-body\"><p>"
           "Trackback from <a href=\"" +
           link.toEncoded() +
           "\" class=\"url\" rel=\"ugc external nofollow\">A source</a>"
           "</p></div></li>\n";
}

QByteArray page(const QByteArray& head, const QByteArray& body) {
    return "<!DOCTYPE html><html><head><title>A source</title>" + head + "</head><body>" + body +
           "</body></html>";
}

// TrackBack autodiscovery's RDF for one page, inside an HTML comment as WordPress themes
// print it, or in the markup itself.
QByteArray rdf(const QByteArray& about, const QByteArray& ping, bool inComment = true) {
    const QByteArray markup =
        "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
        "\t\txmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
        "\t\txmlns:trackback=\"http://madskills.com/public/xml/rss/module/trackback/\">\n"
        "<rdf:Description rdf:about=\"" +
        about + "\"\n    dc:identifier=\"" + about +
        "\"\n    dc:title=\"A source\"\n    trackback:ping=\"" + ping + "\" />\n</rdf:RDF>";
    return inComment ? "<!--\n" + markup + "\n-->" : markup;
}

const QByteArray kRestLink = "<link rel=\"https://api.w.org/\" href=\"/wp-json/\">";

const QByteArray kNothing =
    "it advertises no trackback address and is not a WordPress post with a plain permalink";

// One entry as the test expects it: its source, and its address with its kind, or the
// reason it keeps the rule's.
struct Expected {
    QString source;
    QString address; // empty: the address rule's
    QString kind;
    QByteArray reason = {};
};

QByteArray packed(const QStringList& addresses) {
    std::vector<std::string> list;
    for (const QString& address : addresses)
        list.push_back(address.toStdString());
    trackbacks::TextLines lines;
    gather::receiveAddresses(lines, list);
    return QByteArray::fromStdString(cli::writtenLines(lines));
}

QByteArray ruleLines(const QStringList& sources) {
    std::vector<std::string> targets;
    for (const QString& source : sources)
        targets.push_back(source.toStdString());
    return QByteArray::fromStdString(cli::linesOfTargets(targets));
}

QString addressOf(const Expected& entry) {
    return entry.kind == u"rule"
               ? QString::fromStdString(trackbacks::trackbackAddress(entry.source.toStdString()))
               : entry.address;
}

QStringList addressesOf(const QList<Expected>& entries) {
    QStringList addresses;
    for (const Expected& entry : entries)
        addresses.append(addressOf(entry));
    return addresses;
}

QStringList sourcesOf(const QList<Expected>& entries) {
    QStringList sources;
    for (const Expected& entry : entries)
        sources.append(entry.source);
    return sources;
}

// What -v says of each source that keeps the rule's address, in page order.
QByteArrayList ruleNotes(const QList<Expected>& entries) {
    QByteArrayList notes;
    for (const Expected& entry : entries)
        if (entry.kind == u"rule")
            notes.append("lintwick-gather: " + entry.source.toUtf8() +
                         ": the address rule's trackback address, since " + entry.reason);
    return notes;
}

QByteArrayList notesOnRuleAddresses(const QByteArray& err) {
    QByteArrayList notes;
    for (const QByteArray& line : programLines(err))
        if (line.contains(": the address rule's trackback address, since "))
            notes.append(line);
    return notes;
}

} // namespace

class EndpointsProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void addressesOfTheSources_data();
    void addressesOfTheSources();
    void jsonSaysWhichEach();
    void withVerifyFromOneFetch();
    void withoutEndpointsTheSameBytes();
    void fetchBounds_data();
    void fetchBounds();
    void hostileSources();
    void inABatchNotesNameThePost();
    void progressOnATerminal();

private:
    QString at(const QString& path) const { return server_.url(path).toString(); }
    QByteArray bytesAt(const QString& path) const { return server_.url(path).toEncoded(); }
    // Serves a post whose trackback items name these sources, in this order.
    void servePost(const QString& path, const QStringList& sources) {
        QByteArray items;
        for (int i = 0; i < sources.size(); ++i)
            items += trackbackItem(i + 1, QUrl(sources[i]));
        server_.serveBytes(path, commentPage(items));
    }

    testsupport::TestHttpServer server_;
    const QUrl refused_ = testsupport::refusedUrl("/src/refused/");
    QList<Expected> post_; // the entries of /post/
};

void EndpointsProgramTest::initTestCase() {
    auto& s = server_;
    s.serveBytes("/src/rdf/",
                 page({}, "<p>A post.</p>" + rdf(bytesAt("/src/rdf/"), bytesAt("/mt-tb.cgi/42"))));
    s.serveBytes("/src/several/",
                 page({}, rdf(bytesAt("/src/other/"), bytesAt("/tb/1"), false) +
                              rdf(bytesAt("/src/several/"), bytesAt("/tb/2"), false)));
    s.serveBytes("/wp/", page(kRestLink, "<article>post 12</article>"));
    s.serveBytes("/2009/04/pretty/", page(kRestLink, "a pretty permalink"));
    s.serveBytes("/unknown-engine/", page("<meta name=generator content='Serendipity 2.4'>",
                                          "<a href='/comment.php?type=trackback'>tb</a>"));
    s.serveRedirect("/src/moved/", "/src/landed/", 301);
    s.serveBytes("/src/landed/", page({}, rdf(bytesAt("/src/landed/"), bytesAt("/tb/final"))));
    s.serveBytes("/src/gone/", page({}, rdf(bytesAt("/src/gone/"), bytesAt("/tb/gone"))),
                 "text/html", 404);
    s.serveBytes("/src/rdf-other/", page({}, rdf(bytesAt("/another-post/"), bytesAt("/tb/7"))));

    post_ = {
        {at("/src/rdf/"), at("/mt-tb.cgi/42"), "advertised"},
        {at("/src/several/"), at("/tb/2"), "advertised"},
        {at("/wp/?p=12"), at("/wp/wp-trackback.php?p=12"), "wordpress"},
        {at("/2009/04/pretty/"), {}, "rule", kNothing},
        {at("/unknown-engine/"), {}, "rule", kNothing},
        {at("/src/moved/"), at("/tb/final"), "advertised"},
        {at("/src/gone/"), {}, "rule", "its page was not read (HTTP status 404)"},
        {refused_.toString(),
         {},
         "rule",
         "its page was not read (could not be reached: Connection refused)"},
        {at("/src/rdf-other/"),
         {},
         "rule",
         "it advertises trackback addresses for other pages only"},
    };
    servePost("/post/", sourcesOf(post_));
}

void EndpointsProgramTest::addressesOfTheSources_data() {
    QTest::addColumn<QStringList>("options");
    QTest::newRow("the default reading") << QStringList{};
    QTest::newRow("the classic rule") << QStringList{"--entries", "classic"};
    QTest::newRow("one job") << QStringList{"--jobs", "1"};
}

// Each entry's address is its source's own, the first of the three that applies, in page
// order and packed by pass 2; -v names each source that keeps the rule's, and why.
void EndpointsProgramTest::addressesOfTheSources() {
    QFETCH(QStringList, options);
    const ProgramRun run =
        runProgram(QStringList{"--endpoints", "-v"} + options + QStringList{at("/post/")});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, packed(addressesOf(post_)));
    QCOMPARE(notesOnRuleAddresses(run.err), ruleNotes(post_));

    // Without -v nothing of it is said.
    const ProgramRun quiet =
        runProgram(QStringList{"--endpoints"} + options + QStringList{at("/post/")});
    QCOMPARE(quiet.exitCode, 0);
    QCOMPARE(quiet.out, run.out);
    QCOMPARE(programLines(quiet.err), QByteArrayList());
}

// --json: beside "addresses", "endpoints" gives each entry's source, address and kind in
// page order, and for "rule" the reason.
void EndpointsProgramTest::jsonSaysWhichEach() {
    const ProgramRun run = runProgram({"--json", "--endpoints", at("/post/")});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.endsWith('\n'));
    QCOMPARE(run.out.count('\n'), 1);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.keys(), (QStringList{"addresses", "endpoints", "lines", "url"}));
    QVERIFY(run.out.indexOf("\"addresses\"") < run.out.indexOf("\"endpoints\""));
    const QJsonArray endpoints = object.value("endpoints").toArray();
    QCOMPARE(endpoints.size(), post_.size());
    for (qsizetype i = 0; i < post_.size(); ++i) {
        const QJsonObject endpoint = endpoints.at(i).toObject();
        const Expected& entry = post_.at(i);
        QCOMPARE(endpoint.value("source").toString(), entry.source);
        QCOMPARE(endpoint.value("address").toString(), addressOf(entry));
        QCOMPARE(endpoint.value("kind").toString(), entry.kind);
        if (entry.kind == u"rule")
            QCOMPARE(endpoint.value("reason").toString(), QString::fromUtf8(entry.reason));
        else
            QVERIFY(!endpoint.contains("reason"));
    }
    // The addresses are the lines' words, as always.
    QStringList words;
    for (const QJsonValue line : object.value("lines").toArray())
        words += line.toString().split(u' ', Qt::SkipEmptyParts);
    QStringList addresses;
    for (const QJsonValue address : object.value("addresses").toArray())
        addresses.append(address.toString());
    QCOMPARE(addresses, words);
    const QStringList expected = addressesOf(post_);
    QCOMPARE(QSet<QString>(addresses.begin(), addresses.end()),
             QSet<QString>(expected.begin(), expected.end()));

    // With --verify, "dropped" too.
    const ProgramRun both = runProgram({"--json", "--verify", "--endpoints", at("/post/")});
    QCOMPARE(both.exitCode, 0);
    const QJsonObject checked = QJsonDocument::fromJson(both.out).object();
    QCOMPARE(checked.keys(), (QStringList{"addresses", "dropped", "endpoints", "lines", "url"}));
    QCOMPARE(checked.value("endpoints").toArray().size(), 0); // none links back
}

// --verify and --endpoints together fetch each source once: the entries whose source does
// not link back are dropped as with --verify alone, and those kept get their source's own
// address.
void EndpointsProgramTest::withVerifyFromOneFetch() {
    const QByteArray linkToPost = "<a href=\"" + bytesAt("/checked/") + "\">the post</a>";
    server_.serveBytes("/check/rdf/",
                       page({}, linkToPost + rdf(bytesAt("/check/rdf/"), bytesAt("/tb/c1"))));
    server_.serveBytes("/check/wp/", page(kRestLink, linkToPost));
    server_.serveBytes("/check/plain/", page({}, linkToPost));
    server_.serveBytes("/check/silent/",
                       page({}, rdf(bytesAt("/check/silent/"), bytesAt("/tb/c4"))));
    server_.serveBytes("/check/gone/", page({}, linkToPost), "text/html", 404);
    const QStringList paths{"/check/rdf/", "/check/wp/", "/check/plain/", "/check/silent/",
                            "/check/gone/"};
    servePost("/checked/", {at("/check/rdf/"), at("/check/wp/?p=5"), at("/check/plain/"),
                            at("/check/silent/"), at("/check/gone/")});
    auto requests = [&] {
        QList<int> counts;
        for (const QString& path : paths)
            counts.append(server_.requestCount(path));
        return counts;
    };
    const QList<int> before = requests();

    const ProgramRun run = runProgram({"--verify", "--endpoints", "-v", at("/checked/")});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, packed({at("/tb/c1"), at("/check/wp/wp-trackback.php?p=5"),
                              at("/check/plain/trackback/")}));
    const QByteArrayList dropped{
        "lintwick-gather: dropped " + bytesAt("/check/silent/") + ": no link to the post",
        "lintwick-gather: dropped " + bytesAt("/check/gone/") + ": HTTP status 404"};
    const QByteArrayList said = programLines(run.err);
    QCOMPARE(said.mid(said.size() - 3),
             dropped + QByteArrayList{"lintwick-gather: " + bytesAt("/check/plain/") +
                                      ": the address rule's trackback address, since " + kNothing});
    const QList<int> after = requests();
    for (qsizetype i = 0; i < paths.size(); ++i)
        QVERIFY2(after[i] == before[i] + 1, qPrintable(paths[i]));

    // --verify alone keeps and drops the same entries, with the rule's addresses.
    const ProgramRun verified = runProgram({"--verify", at("/checked/")});
    QCOMPARE(verified.exitCode, 0);
    QCOMPARE(verified.out,
             ruleLines({at("/check/rdf/"), at("/check/wp/?p=5"), at("/check/plain/")}));
    QCOMPARE(programLines(verified.err), dropped);
}

// Without --endpoints nothing changes: the same bytes, no source fetched, no "endpoints" in
// --json; and where every source keeps the rule's address, --endpoints writes those very
// lines too.
void EndpointsProgramTest::withoutEndpointsTheSameBytes() {
    const int fetched = server_.requestCount("/src/rdf/");
    const ProgramRun run = runProgram({"-v", at("/post/")});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, ruleLines(sourcesOf(post_)));
    QCOMPARE(notesOnRuleAddresses(run.err), QByteArrayList());
    QCOMPARE(server_.requestCount("/src/rdf/"), fetched);
    const ProgramRun json = runProgram({"--json", at("/post/")});
    QCOMPARE(json.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(json.out).object().keys(),
             (QStringList{"addresses", "lines", "url"}));

    const QStringList ruled{at("/2009/04/pretty/"), at("/unknown-engine/"), at("/src/gone/")};
    servePost("/ruled/", ruled);
    const ProgramRun without = runProgram({at("/ruled/")});
    const ProgramRun with = runProgram({"--endpoints", at("/ruled/")});
    QCOMPARE(with.exitCode, 0);
    QCOMPARE(with.out, without.out);
    QCOMPARE(with.out, ruleLines(ruled));
}

void EndpointsProgramTest::fetchBounds_data() {
    QTest::addColumn<QStringList>("bounds");
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("--source-timeout")
        << QStringList{"--source-timeout", "1"}
        << QByteArray("its page was not read (did not answer within 1 second)");
    QTest::newRow("--verify-timeout")
        << QStringList{"--source-timeout", "600", "--verify-timeout", "2", "--jobs", "2"}
        << QByteArray("its page was not read (not checked within 2 seconds)");
}

// The bounds of --verify bound --endpoints alike: a source that never answers keeps the
// rule's address once its bound comes, and the others keep theirs.
void EndpointsProgramTest::fetchBounds() {
    QFETCH(QStringList, bounds);
    QFETCH(QByteArray, reason);
    server_.serveNeverEnding("/src/hangs/");
    servePost("/hanging/", {at("/src/rdf/"), at("/src/hangs/")});
    const ProgramRun run =
        runProgram(QStringList{"--endpoints", "-v"} + bounds + QStringList{at("/hanging/")});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, packed({at("/mt-tb.cgi/42"), at("/src/hangs/trackback/")}));
    QCOMPARE(notesOnRuleAddresses(run.err),
             QByteArrayList{"lintwick-gather: " + bytesAt("/src/hangs/") +
                            ": the address rule's trackback address, since " + reason});
}

// What a hostile source advertises is not taken: a javascript: address, one on another
// host, one with control characters; each keeps the rule's address, and what -v says
// holds no control character.
void EndpointsProgramTest::hostileSources() {
    server_.serveBytes("/evil/script/", page({}, rdf(bytesAt("/evil/script/"),
                                                     "javascript:alert(document.cookie)")));
    server_.serveBytes("/evil/far/",
                       page({}, rdf(bytesAt("/evil/far/"), "http://tracker.example/tb/10")));
    server_.serveBytes("/evil/controls/", page({}, rdf(bytesAt("/evil/controls/"),
                                                       bytesAt("/tb/") + "\x1b]0;owned\x07/x")));
    // An address on the source's own host is taken, whatever its path.
    server_.serveBytes("/evil/own/",
                       page({}, rdf(bytesAt("/evil/own/"), bytesAt("/wp-admin/?action=delete"))));
    const QList<Expected> entries{
        {at("/evil/script/"),
         {},
         "rule",
         "the trackback address it advertises is not an http or https address"},
        {at("/evil/far/"),
         {},
         "rule",
         "it advertises a trackback address on another host (tracker.example)"},
        {at("/evil/controls/"),
         {},
         "rule",
         "the trackback address it advertises holds control characters or undecodable bytes"},
        {at("/evil/own/"), at("/wp-admin/?action=delete"), "advertised"},
    };
    servePost("/hostile/", sourcesOf(entries));
    const ProgramRun run = runProgram({"--endpoints", "-v", at("/hostile/")});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, packed(addressesOf(entries)));
    QCOMPARE(notesOnRuleAddresses(run.err), ruleNotes(entries));
    QVERIFY(!run.err.contains('\x1b') && !run.err.contains('\x07'));
    QVERIFY(!run.out.contains("tracker.example") && !run.out.contains("javascript"));
}

// Of several posts, what -v says of a source follows the post's address.
void EndpointsProgramTest::inABatchNotesNameThePost() {
    servePost("/batch-a/", {at("/src/gone/")});
    servePost("/batch-b/", {at("/src/rdf/")});
    const ProgramRun run = runProgram({"--endpoints", "-v", at("/batch-a/"), at("/batch-b/")});
    QVERIFY(run.finished);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, "==> " + bytesAt("/batch-a/") + " <==\n" + ruleLines({at("/src/gone/")}) +
                          "\n==> " + bytesAt("/batch-b/") + " <==\n" +
                          packed({at("/mt-tb.cgi/42")}));
    QCOMPARE(notesOnRuleAddresses(run.err),
             QByteArrayList{"lintwick-gather: " + bytesAt("/batch-a/") + ": " +
                            bytesAt("/src/gone/") +
                            ": the address rule's trackback address, since its page was not "
                            "read (HTTP status 404)"});
}

// With standard error on a terminal, the reading of the sources is counted there, as the
// source check's is, in words that check nothing.
void EndpointsProgramTest::progressOnATerminal() {
    const std::optional<ProgramRun> run =
        runProgramOnATerminal({"--endpoints", "--jobs", "1", at("/post/")});
    if (!run)
        QSKIP("this system gives no pseudo-terminal");
    QVERIFY(run->finished);
    QCOMPARE(run->exitCode, 0);
    QCOMPARE(run->out, packed(addressesOf(post_)));
    const QByteArray total = QByteArray::number(post_.size());
    QVERIFY2(run->err.contains("\rlintwick-gather: reading the sources"), run->err.constData());
    QVERIFY2(run->err.contains("\rlintwick-gather: read 1 of " + total + " sources"),
             run->err.constData());
    QVERIFY2(run->err.contains("\rlintwick-gather: read " + total + " of " + total + " sources"),
             run->err.constData());
    QVERIFY(!run->err.contains("verif"));
}

QTEST_GUILESS_MAIN(EndpointsProgramTest)
#include "EndpointsProgramTest.moc"
