// The program Lintwick: starts the application and shows its one window, frmTrackback.
// It takes no arguments. A failure before the window is up (no display, the browser
// engine cannot start) is one line on stderr and exit code 1.
#include "app/ErrorBox.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "app/StartupGuard.h"
#include "capture/PageCapture.h"

#include <exception>

int main(int argc, char** argv) {
    capture::prepareEngine();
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
