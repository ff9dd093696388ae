// SPDX-License-Identifier: GPL-3.0-or-later
// The program Lintwick: starts the application and shows its one window, frmTrackback.
// It takes no arguments. A failure before the window is up (no display, the browser
// engine cannot start) is one line on stderr and exit code 1.
#include "app/ErrorBox.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "app/StartupGuard.h"
#include "process/PrepareEngine.h"

#include <QLoggingCategory>

#include <exception>

int main(int argc, char** argv) {
    process::prepareEngine();
    // The engine's report of its graphics set-up is for its developers, not our users.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    lintwick::StartupGuard guard;
    try {
        lintwick::Application app(argc, argv);
        lintwick::setIdentity(app);
        TfrmTrackback frmTrackback;
        frmTrackback.show();
        guard.finish();
        return app.exec();
    } catch (const std::exception& e) {
        lintwick::StartupGuard::fail(QString::fromUtf8(e.what()));
    }
}
