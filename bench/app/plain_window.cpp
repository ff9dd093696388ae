// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the window's start-up: a plain Qt Widgets window of the same size, with
// nothing in it, shown as the program shows its window.
//
//   until_mapped build/default/bench/app/plain_window
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("plain"));
    window.resize(467, 355);
    window.show();
    return app.exec();
}
