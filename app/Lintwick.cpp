// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program Lintwick: starts the application and shows its one window, frmTrackback.
//
//   lintwick                      the window, with the layout's address
//   lintwick http://host/post/    the window, gathering that address (in the address box)
//   lintwick --entries classic    the window, whose gathers take the classic rule's entries
//   lintwick --help | --version   answered on stdout, without a display
//
// The command line is read before the application exists (app/CommandLine.h); a wrong one
// is one line on stderr and exit code 2. A failure before the window and the browser
// engine are up (no display, the engine cannot start) is one line on stderr and exit code
// 1. The window is shown first; the engine's module (app/WindowEngine.h), whose libraries
// the program does not link, is opened and the engine started once it has been painted
// (its module missing is an error box). SIGTERM, SIGINT and SIGHUP close the window, as its
// close box does; the program then ends by that signal, its private folder removed
// (process/StopSignals.h).
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/EngineGraphics.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "app/StartupGuard.h"
#include "process/PrepareEngine.h"
#include "process/StandardDescriptors.h"
#include "process/StopSignals.h"

#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace {

int writeTo(std::FILE* stream, const std::string& text, int status) {
    std::fputs(text.c_str(), stream);
    return status;
}

} // namespace

int main(int argc, char** argv) {
    // Before anything opens a file: a closed 0, 1 or 2 must not be taken by one.
    process::openStandardDescriptors();
    lintwick::WindowCommand command;
    try {
        command = lintwick::parseWindowCommandLine(
            std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc));
    } catch (const lintwick::WindowUsageError& error) {
        return writeTo(stderr, lintwick::windowUsageErrorLine(error.what()), lintwick::kExitUsage);
    }
    if (command.action == lintwick::WindowCommand::Action::Help)
        return writeTo(stdout, lintwick::windowHelpText(), 0);
    if (command.action == lintwick::WindowCommand::Action::Version)
        return writeTo(stdout, lintwick::windowVersionText(), 0);

    // Caught before the private folder is made, so that no ending leaves it behind.
    process::StopSignals stopSignals;
    process::prepareEngine();
    // The engine's report of its graphics set-up is for its developers, not our users.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // The engine draws without OpenGL: no OpenGL driver is loaded at start.
    lintwick::prepareSoftwareEngine();
    lintwick::StartupGuard guard;
    try {
        // Qt reads no argument of ours: the address could look like one of its own.
        int qtArgc = argc > 0 ? 1 : 0;
        lintwick::Application app(qtArgc, argv);
        lintwick::setIdentity(app);
        TfrmTrackback frmTrackback;
        if (command.address) {
            frmTrackback.editAddress->setText(QString::fromLocal8Bit(*command.address));
            frmTrackback.gatherWhenShown();
        }
        frmTrackback.setEntryReading(command.reading);
        frmTrackback.setPingbacks(command.pingbacks);
        frmTrackback.setEveryCommentPage(!command.singlePage);
        // Every window closes, a message box over the main one too: the last one closed
        // ends the event loop.
        stopSignals.whenCaught(&frmTrackback, [] { QApplication::closeAllWindows(); });
        // Start-up ends once the engine has started too: its failure is start-up's.
        QObject::connect(&frmTrackback, &TfrmTrackback::pageCaptureMade,
                         [&guard] { guard.finish(); });
        frmTrackback.show();
        return app.exec();
    } catch (const std::exception& e) {
        lintwick::StartupGuard::fail(QString::fromUtf8(e.what()));
    }
}
