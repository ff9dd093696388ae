// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's item "Use each source's own trackback address", with the real widgets: it
// sits in the text area's context menu beside the source check and is remembered in the
// user's settings like it; checked, a gather (the address typed, the button pressed) fills
// Memo1 with the address each source takes trackbacks at, alone or with the source check,
// from pages served on 127.0.0.1.
#include "WindowTestSupport.h" // (tests/app: the window tests' fixture and helpers)
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "gather/GatherPost.h"
#include "process/PrepareEngine.h"
#include "tests/support/TestHttpServer.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using testsupport::useMemoContextMenu;

namespace {

const QString kItem = QStringLiteral("Use each source's own trackback address");
const QString kSourceCheckItem = QStringLiteral("Keep only trackbacks whose source links back");

// Memo1's text for these trackback addresses, packed by pass 2.
QString memoText(const QStringList& addresses) {
    std::vector<std::string> list;
    for (const QString& address : addresses)
        list.push_back(address.toStdString());
    gather::PlainResultLines lines;
    lines.receiveAddresses(list);
    QString text;
    for (int i = 0; i < lines.lines().count(); ++i)
        text += QString::fromStdString(std::string(lines.lines().line(i))) + u'\n';
    return text;
}

QByteArray sourcePage(const QByteArray& head, const QByteArray& body) {
    return "<!DOCTYPE html><html><head><title>A source</title>" + head + "</head><body>" + body +
           "</body></html>";
}

// TrackBack autodiscovery's RDF in an HTML comment, as WordPress themes print it.
QByteArray rdf(const QByteArray& about, const QByteArray& ping) {
    return "<!--\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"\n"
           "\t\txmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
           "\t\txmlns:trackback=\"http://madskills.com/public/xml/rss/module/trackback/\">\n"
           "<rdf:Description rdf:about=\"" +
           about + "\"\n    dc:identifier=\"" + about + "\"\n    trackback:ping=\"" + ping +
           "\" />\n</rdf:RDF>\n-->";
}

} // namespace

class WindowEndpointsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void itemBesideTheSourceCheckIsRemembered();
    void gatherGivesEachSourcesOwnAddress_data();
    void gatherGivesEachSourcesOwnAddress();
    void escWhileTheSourcesAreRead();

private:
    QString at(const QString& path) const { return server_.url(path).toString(); }
    QByteArray bytesAt(const QString& path) const { return server_.url(path).toEncoded(); }

    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowEndpointsTest::initTestCase() {
    // A post with four trackback items: a source that advertises its own address (and
    // links back), a WordPress plain permalink (linking back), one that says nothing (no
    // link back), one that is gone.
    const QByteArray linkToPost = "<a href=\"" + bytesAt("/post/") + "\">the post</a>";
    server_.serveBytes("/src/rdf/",
                       sourcePage({}, linkToPost + rdf(bytesAt("/src/rdf/"), bytesAt("/tb/42"))));
    server_.serveBytes(
        "/wp/", sourcePage("<link rel=\"https://api.w.org/\" href=\"/wp-json/\">", linkToPost));
    server_.serveBytes("/src/silent/", sourcePage({}, "<p>nothing</p>"));
    server_.serveBytes("/src/gone/", sourcePage({}, linkToPost), "text/html", 404);
    QByteArray items;
    int number = 0;
    for (const QString& source :
         {at("/src/rdf/"), at("/wp/?p=12"), at("/src/silent/"), at("/src/gone/")})
        items += "<li id=\"comment-" + QByteArray::number(++number) +
                 "\" class=\"trackback\"><div class=\"comment-body\"><p>Trackback from "
                 "<a href=\"" +
                 QUrl(source).toEncoded() + "\" class=\"url\">A source</a></p></div></li>\n";
    server_.serveBytes("/post/", "<!DOCTYPE html><html><body><h1>A post</h1>"
                                 "<ol class=\"comment-list\">" +
                                     items + "</ol></body></html>");
}

void WindowEndpointsTest::init() {
    // Each test starts with both items off, as a first run does.
    QSettings().remove(QLatin1String(TfrmTrackback::kSourceCheckSetting));
    QSettings().remove(QLatin1String(TfrmTrackback::kEndpointsSetting));
    window_ = std::make_unique<TfrmTrackback>();
    window_->pageCapture().setTimeout(std::chrono::seconds(30));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowEndpointsTest::cleanup() {
    window_.reset();
}

// The item comes just before the source check, after the text area's own items; checked
// there, it is remembered in the user's settings, a new window has it checked, and the
// source check is left as it was.
void WindowEndpointsTest::itemBesideTheSourceCheckIsRemembered() {
    QVERIFY(!window_->endpointsAction()->isChecked());
    const QStringList items = useMemoContextMenu(window_->Memo1, kItem);
    QVERIFY2(items.size() > 2 &&
                 items.mid(items.size() - 2) == QStringList({kItem, kSourceCheckItem}) &&
                 items.contains(QStringLiteral("Copy")),
             qPrintable(items.join(u'|')));
    QVERIFY(window_->endpointsAction()->isChecked());
    QVERIFY(!window_->sourceCheckAction()->isChecked());
    QCOMPARE(QSettings().value(QLatin1String(TfrmTrackback::kEndpointsSetting)).toBool(), true);

    window_.reset();
    window_ = std::make_unique<TfrmTrackback>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    QVERIFY(window_->endpointsAction()->isChecked());
    QVERIFY(!window_->sourceCheckAction()->isChecked());
    // Unchecked the same way, it stays off.
    useMemoContextMenu(window_->Memo1, kItem);
    QVERIFY(!window_->endpointsAction()->isChecked());
    QCOMPARE(QSettings().value(QLatin1String(TfrmTrackback::kEndpointsSetting)).toBool(), false);
    QVERIFY(!TfrmTrackback().endpointsAction()->isChecked());
}

void WindowEndpointsTest::gatherGivesEachSourcesOwnAddress_data() {
    QTest::addColumn<bool>("endpoints");
    QTest::addColumn<bool>("sourceCheck");
    QTest::addColumn<QStringList>("addresses");
    QTest::newRow("off: the address rule's")
        << false << false
        << QStringList{at("/src/rdf/trackback/"), at("/wp/?p=12/trackback/"),
                       at("/src/silent/trackback/"), at("/src/gone/trackback/")};
    QTest::newRow("on: each source's own, else the rule's")
        << true << false
        << QStringList{at("/tb/42"), at("/wp/wp-trackback.php?p=12"), at("/src/silent/trackback/"),
                       at("/src/gone/trackback/")};
    QTest::newRow("on with the source check: those linking back, their own")
        << true << true << QStringList{at("/tb/42"), at("/wp/wp-trackback.php?p=12")};
}

// A gather with the item checked puts each source's own address into Memo1, in page order
// and packed by pass 2, and assistive tools hear how many there are.
void WindowEndpointsTest::gatherGivesEachSourcesOwnAddress() {
    QFETCH(bool, endpoints);
    QFETCH(bool, sourceCheck);
    QFETCH(QStringList, addresses);
    window_->endpointsAction()->setChecked(endpoints);
    window_->sourceCheckAction()->setChecked(sourceCheck);
    // The box of the entries the source check dropped is closed as soon as it shows.
    auto* closer = new QTimer(window_.get());
    connect(closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer->start(10);
    window_->editAddress->setText(at("/post/"));
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    QVERIFY(testsupport::waitForGatherEnd(*window_));
    QCOMPARE(window_->Memo1->toPlainText(), memoText(addresses));
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->Memo1)->text(QAccessible::Description),
             QStringLiteral("The last gather found %1 trackback addresses").arg(addresses.size()));
}

// While the sources are read for their addresses alone, assistive tools hear so; Esc
// then ends the gather at once, and the text area keeps what it held.
void WindowEndpointsTest::escWhileTheSourcesAreRead() {
    server_.serveSlow("/src/late/", std::chrono::seconds(60), sourcePage({}, "late"));
    server_.serveBytes("/late-post/",
                       "<!DOCTYPE html><html><body><ol class=\"comment-list\"><li id=\"comment-1\" "
                       "class=\"trackback\"><p>Trackback from <a href=\"" +
                           bytesAt("/src/late/") +
                           "\" class=\"url\">late</a></p></li>"
                           "</ol></body></html>");
    window_->endpointsAction()->setChecked(true);
    window_->Memo1->setPlainText(QStringLiteral("kept\nas it was"));
    window_->editAddress->setText(at("/late-post/"));
    QString described;
    auto* watch = new QTimer(window_.get());
    connect(watch, &QTimer::timeout, [&, watch] {
        if (server_.requestCount("/src/late/") == 0)
            return;
        watch->stop();
        described =
            QAccessible::queryAccessibleInterface(window_->Memo1)->text(QAccessible::Description);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    watch->start(5);
    window_->btnGather->setFocus();
    QTest::keyClick(window_->btnGather, Qt::Key_Space);
    QVERIFY(testsupport::waitForGatherEnd(*window_));
    delete watch;
    QCOMPARE(described, QStringLiteral("Gathering: reading the source of each trackback for the "
                                       "trackback address it gives"));
    QVERIFY(!window_->isGathering());
    QCOMPARE(window_->Memo1->toPlainText(), QStringLiteral("kept\nas it was"));
    QCOMPARE(QAccessible::queryAccessibleInterface(window_->Memo1)->text(QAccessible::Description),
             QStringLiteral("After a gather, the trackback addresses of the page, in lines "
                            "ready to copy"));
}

int main(int argc, char** argv) {
    return testsupport::runWindowTest<WindowEndpointsTest>(argc, argv);
}

#include "WindowEndpointsTest.moc"
