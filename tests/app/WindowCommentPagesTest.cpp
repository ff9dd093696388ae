// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window gathers every comment page of a post, with the real widgets: the address
// typed, the button pressed, Memo1 holding every page's trackbacks, oldest page first; with
// --single-page (setEveryCommentPage(false)) the typed page's alone.
#include "app/ErrorBox.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "gather/GatherPost.h"
#include "process/PrepareEngine.h"
#include "tests/support/PagedPost.h"
#include "tests/support/TestHttpServer.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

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
    const testsupport::PagedPost post{testsupport::PagedPost::Navigation::CommentsPagination,
                                      true, false, 4, 4};
    post.serve(server_);
    window_->setEveryCommentPage(everyPage);
    window_->editAddress->setText(post.address(server_).toString());
    QTest::mouseClick(window_->btnGather, Qt::LeftButton);
    // The newest page is the post's own address: comments 13 to 16, trackback 13 alone.
    QCOMPARE(window_->Memo1->toPlainText(),
             memoText(everyPage ? post.entries() : QStringList{"http://tb13.example/post/"}));
}

int main(int argc, char** argv) {
    process::prepareEngine();
    // The user's settings go to a folder of the test's own.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    lintwick::Application app(argc, argv);
    lintwick::setIdentity(app);
    WindowCommentPagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowCommentPagesTest.moc"
