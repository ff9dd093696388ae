// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the window's start: the program's own form (app/Lintwick_Main.ui, whose
// browser is a plain placeholder), its identity and icon (app/Identity.h), shown at the
// form's place, without the rest of the program (its window class, its accessibility, the
// engine's module opened after the first paint).
//
//   until_painted build/default/bench/app/form_window
#include "ui_FormWithoutEngine.h"

#include "app/Identity.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    lintwick::setIdentity(app);
    QWidget window;
    Ui::TfrmTrackback form;
    form.setupUi(&window);
    form.WebBrowser1->hide();
    window.move(187, 221);
    form.Memo1->setFocus();
    window.show();
    return app.exec();
}
