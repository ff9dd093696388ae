// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the window's start-up: a plain Qt Widgets window of the same size, with
// nothing in it, shown as the program shows its window.
//
//   until_painted build/default/bench/app/plain_window
//
// Built a second time as plain_window_linked, linked to the browser engine's libraries
// (Qt WebEngine, and Qt Quick and Qml with it) that it never calls, with the program's own
// preparation that keeps the engine from making an OpenGL context as the application
// starts (app/EngineGraphics.h): what loading those libraries at start costs a window.
#ifdef LINTWICK_PLAIN_WINDOW_LINKED
#include "app/EngineGraphics.h"
#endif

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
#ifdef LINTWICK_PLAIN_WINDOW_LINKED
    lintwick::prepareSoftwareEngine();
#endif
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("plain"));
    window.resize(467, 355);
    window.show();
    return app.exec();
}
