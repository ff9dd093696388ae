// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace lintwick {
namespace {

// Where the window's frame stands when it opens, in pixels. The window keeps its
// long-standing layout: this place, the sizes and the 8-point "MS Sans Serif" of its .ui.
constexpr QPoint kWindowPosition{187, 221};
// The layout's frame around the client area: 475 x 389 outside, 467 x 355 inside.
constexpr QMargins kLayoutFrame{4, 30, 4, 4};

} // namespace

ScreenPlacement::ScreenPlacement(QWidget* window) : QObject(window), window_(window) {
    window->move(kWindowPosition);
    window->installEventFilter(this);
}

bool ScreenPlacement::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return QObject::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && !placed_ && !event->spontaneous()) {
        placed_ = true;
        placeOnScreen();
    }
    // The first time the window manager's frame is known (it frames the window before it
    // maps it, but tells the frame's size a little later, when busy), the frame's top left
    // comes on the screen.
    if (!frameKnown_ && placed_ &&
        (type == QEvent::Paint || type == QEvent::Move || type == QEvent::Resize ||
         type == QEvent::WindowActivate || type == QEvent::UpdateRequest) &&
        window_->windowHandle() && !window_->windowHandle()->frameMargins().isNull()) {
        frameKnown_ = true;
        keepTheFrameOnScreen();
    }
    return QObject::eventFilter(watched, event);
}

void ScreenPlacement::placeOnScreen() {
    QScreen* screen = QGuiApplication::screenAt(kWindowPosition);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame as far as the platform knows it before the window is mapped. A window
    // manager tells its frame only later: without a frame known, the layout's own (475 x
    // 389 outside a 467 x 355 client area) stands in for it.
    QWindow* handle = window_->windowHandle();
    QMargins frame = handle ? handle->frameMargins() : QMargins();
    if (frame.isNull())
        frame = kLayoutFrame;
    const QRect area = screen->availableGeometry();
    // A window larger than the area (a high scale factor) is shrunk to it, frame included.
    const QSize fitting = window_->size().boundedTo(area.size().shrunkBy(frame));
    if (fitting != window_->size())
        window_->resize(fitting);
    const QSize outer = window_->size().grownBy(frame);
    // Just enough: the right and bottom edges come in first, then the left and top ones,
    // so that a window larger than the area keeps its top left (and title bar) on it.
    const int x =
        std::max(area.left(), std::min(kWindowPosition.x(), area.right() + 1 - outer.width()));
    const int y =
        std::max(area.top(), std::min(kWindowPosition.y(), area.bottom() + 1 - outer.height()));
    window_->move(x, y);
}

void ScreenPlacement::keepTheFrameOnScreen() {
    // A manager may have moved the window on its own: one that keeps a window larger than
    // the screen at the screen's top left puts the client area there, and the title bar
    // above it, off the screen. The frame's top left comes back on the area.
    QScreen* screen = window_->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // The manager's frame may be larger than the layout's, which stood in for it.
    QWindow* handle = window_->windowHandle();
    const QSize fitting = window_->size().boundedTo(area.size().shrunkBy(handle->frameMargins()));
    if (fitting != window_->size())
        window_->resize(fitting);
    const QRect frame = handle->frameGeometry();
    const QPoint shift(std::max(0, area.left() - frame.left()),
                       std::max(0, area.top() - frame.top()));
    if (!shift.isNull())
        window_->move(window_->pos() + shift);
}

} // namespace lintwick
