// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program's application object: the backstop where a failure of an event handler that
// Qt calls directly (event() and the xxxEvent() overrides) ends, in the error box
// (ErrorBox.h) of the window whose handler failed; the program then waits for the next
// input.
//
//   lintwick::Application app(argc, argv);   // instead of QApplication
#pragma once

#include <QApplication>

namespace lintwick {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace lintwick
