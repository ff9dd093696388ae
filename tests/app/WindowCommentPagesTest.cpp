// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window gathers every comment page of a post, with the real widgets: the address
// typed, the button pressed, Memo1 holding every page's trackbacks, oldest page first; with
// --single-page (setEveryCommentPage(false)) the typed page's alone. A post with more comment
// pages than a gather reads is told in a box once the gather is done.
#include "WindowTestMain.h" // (tests/app: how the window tests start)
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "gather/GatherPost.h"
#include "process/PrepareEngine.h"
#include "tests/support/PagedPost.h"
#include "tests/support/TestHttpServer.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Memo1's text for the lines of these sources.
QString memoText(const QStringList& sources) {
    std::vector<std::string> targets;
    for (const QString& source : sources)
        targets.push_back(source.toStdString());
    gather::PlainResultLines lines;
    lines.receiveTargets(targets);
    QString text;
    for (int i = 0; i < lines.lines().count(); ++i)
        text += QString::fromStdString(std::string(lines.lines().line(i))) + u'\n';
    return text;
}

} // namespace

class WindowCommentPagesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void gathersEveryCommentPage_data();
    void gathersEveryCommentPage();
    void tellsOfAPostWithTooManyPages_data();
    void tellsOfAPostWithTooManyPages();

private:
    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
};

void WindowCommentPagesTest::init() {
    QSettings().remove(QLatin1String(TfrmTrackback::kSourceCheckSetting));
    window_ = std::make_unique<TfrmTrackback>();
    window_->pageCapture().setTimeout(std::chrono::seconds(30));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowCommentPagesTest::cleanup() {
    window_.reset();
}

void WindowCommentPagesTest::gathersEveryCommentPage_data() {
    QTest::addColumn<bool>("everyPage");
    QTest::newRow("every comment page") << true;
    QTest::newRow("the typed page alone") << false;
}

void WindowCommentPagesTest::gathersEveryCommentPage() {
    QFETCH(bool, everyPage);
    const testsupport::PagedPost post{testsupport::PagedPost::Navigation::CommentsPagination, true,
                                      false, 4, 4};
    post.serve(server_);
    window_->setEveryCommentPage(everyPage);
    window_->editAddress->setText(post.address(server_).toString());
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    QVERIFY(testsupport::waitForGatherEnd(*window_));
    // The newest page is the post's own address: comments 13 to 16, trackback 13 alone.
    QCOMPARE(window_->Memo1->toPlainText(),
             memoText(everyPage ? post.entries() : QStringList{"http://tb13.example/post/"}));
}

void WindowCommentPagesTest::tellsOfAPostWithTooManyPages_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("told");
    QTest::newRow("101 pages: the first 100 read, and told") << 101 << true;
    QTest::newRow("100 pages: every page read, nothing told") << 100 << false;
}

// The box comes once the lines are in the text area: an information box over the window,
// the words of lintwick-gather's note, as plain text.
void WindowCommentPagesTest::tellsOfAPostWithTooManyPages() {
    QFETCH(int, pages);
    QFETCH(bool, told);
    const testsupport::PagedPost post{testsupport::PagedPost::Navigation::Numbers, false, false,
                                      pages, 1};
    post.serve(server_);
    window_->pageCapture().setTimeout(std::chrono::seconds(120));
    window_->editAddress->setText(post.address(server_).toString());
    struct Seen {
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        QWidget* owner = nullptr;
        QString memo; // the text area's text while the box shows
    };
    QList<Seen> boxes;
    QTimer poll;
    poll.callOnTimeout([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxes.append({box->text(), box->icon(), box->textFormat(), box->parentWidget(),
                      window_->Memo1->toPlainText()});
        QTest::keyClick(box, Qt::Key_Return);
        if (box->isVisible())
            box->close();
    });
    poll.start(10);
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    QVERIFY(testsupport::waitForGatherEnd(*window_, std::chrono::seconds(150)));
    poll.stop();
    // A trackback on every fourth page (1, 5, ..., 101): 26 in all, one of them on the page
    // that was not read when 100 of 101 were (25 of 100 pages).
    QCOMPARE(post.entries().size(), told ? 26 : 25);
    if (told)
        QCOMPARE(window_->Memo1->toPlainText().count(QStringLiteral("http://tb")), 25);
    else
        QCOMPARE(window_->Memo1->toPlainText(), memoText(post.entries()));
    if (!told) {
        QCOMPARE(boxes.size(), 0);
        return;
    }
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("The post has more than 100 comment pages: only the "
                                           "first 100 read were gathered."));
    QCOMPARE(boxes[0].icon, QMessageBox::Information);
    QCOMPARE(boxes[0].format, Qt::PlainText);
    QCOMPARE(boxes[0].owner, window_.get());
    QCOMPARE(boxes[0].memo, window_->Memo1->toPlainText());
}

int main(int argc, char** argv) {
    return testsupport::runWindowTest<WindowCommentPagesTest>(argc, argv);
}

#include "WindowCommentPagesTest.moc"
