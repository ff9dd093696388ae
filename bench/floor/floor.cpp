// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// floor URL: the least a program can do to read a page with Qt WebEngine, the yardstick of
// lintwick-gather's time. It loads URL in an off-the-record profile with images off and the
// page kept from being laid out and painted for show (the same no-rendering style sheet as
// lintwick-gather's, capture::keepFromRendering), and once the load has finished prints
// document.documentElement.outerHTML.length and ends: status 0, or 1 when the load failed.
// As root, and only as root, Chromium's sandbox is off, said on stderr, as in our programs.
//
//   floor http://127.0.0.1:8080/page-6m.html      # prints 6123456
#include "capture/NoRendering.h"

#include <QApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: floor URL\n", stderr);
        return 2;
    }
    if (::geteuid() == 0) {
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        std::fputs("Chromium's sandbox is off, because this program runs as root.\n", stderr);
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    QWebEngineProfile profile; // no storage name: off the record
    profile.setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    QWebEngineView view;
    auto* page = new QWebEnginePage(&profile, &view);
    page->settings()->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    capture::keepFromRendering(page);
    view.setPage(page);

    int status = 1;
    QObject::connect(page, &QWebEnginePage::loadFinished, page, [&](bool ok) {
        if (!ok)
            return application.exit(1);
        page->runJavaScript(QStringLiteral("document.documentElement.outerHTML.length"),
                            [&](const QVariant& length) {
                                std::printf("%lld\n", length.toLongLong());
                                status = 0;
                                application.exit(0);
                            });
    });
    page->load(QUrl::fromUserInput(QString::fromLocal8Bit(argv[1])));
    const int ended = application.exec();
    view.setPage(nullptr);
    delete page; // before its profile
    return ended == 0 ? status : ended;
}
