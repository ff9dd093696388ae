// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window opens: its frame at the layout's place, moved just enough to lie on its
// screen, its frame and title bar included; a window larger than the screen's available
// area (a high scale factor) is shrunk to it. Later the user places the window.
//
//   new lintwick::ScreenPlacement(window);   // before the window is first shown
//
// Placed twice: when first shown, with the frame as far as the platform knows it then (the
// layout's own frame stands in for one not known yet), and once the window manager's frame
// is known, which it tells a little later.
#pragma once

#include <QObject>

class QWidget;

namespace lintwick {

class ScreenPlacement : public QObject {
public:
    // Moves window to the layout's place, and watches it until its frame is known.
    explicit ScreenPlacement(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Moves the window, at the layout's place, just enough to lie on its screen.
    void placeOnScreen();
    // Once the window manager's frame is known: the frame no larger than the screen's
    // available area, and its top left on it.
    void keepTheFrameOnScreen();

    QWidget* window_;
    bool placed_ = false;
    bool frameKnown_ = false;
};

} // namespace lintwick
