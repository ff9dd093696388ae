// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the screenshot of the window for the README: the window after a gather of the
// WordPress post fixture, served on 127.0.0.1. Not a test; run it on a real X display:
//   xvfb-run -a -s "-screen 0 1024x768x24" tests/app/window_screenshot docs/screenshot.png
#include "WindowTestMain.h" // (tests/app: the wait for a gather's end)
#include "app/Application.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "process/PrepareEngine.h"
#include "tests/support/TestHttpServer.h"
#include "windowengine/WindowPageEngine.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: window_screenshot FILE.png\n", stderr);
        return 2;
    }
    process::prepareEngine();
    // The engine linked in, where the program opens its module.
    lintwick::useWindowEngine(windowengine::makeWindowEngine);
    lintwick::Application app(argc, argv);
    lintwick::setIdentity(app);
    testsupport::TestHttpServer server;
    server.serveFixture("/development/2006/06/wordpress-203/", "wordpress-post.html");

    TfrmTrackback window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.editAddress->setText(server.url("/development/2006/06/wordpress-203/").toString());
    QTest::mouseClick(window.btnGather, Qt::LeftButton);
    if (!testsupport::waitForGatherEnd(window))
        return 1;
    window.Memo1->setFocus();
    QTest::qWait(200); // let the text area paint its new text
    if (!window.grab().save(QString::fromLocal8Bit(argv[1])))
        return 1;
    std::printf("%s\n", qPrintable(window.Memo1->toPlainText()));
    return 0;
}
