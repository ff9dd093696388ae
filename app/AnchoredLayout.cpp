// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AnchoredLayout.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace lintwick {
namespace {

// A design rectangle with its right edge moved by dx and its bottom edge by dy.
QRect stretched(const QRect& design, int dx, int dy) {
    return {design.topLeft(),
            QSize(std::max(0, design.width() + dx), std::max(0, design.height() + dy))};
}

} // namespace

AnchoredLayout::AnchoredLayout(QWidget* window, int topControlsHeight)
    : QObject(window), window_(window), topControlsHeight_(topControlsHeight),
      designSize_(window->size()), scrollBar_(new QScrollBar(Qt::Vertical, window)) {
    scrollBar_->setObjectName(QStringLiteral("verticalScrollBar"));
    scrollBar_->setSingleStep(8);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, [this] { apply(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->parentWidget() == window_)
            scrollIntoView(now);
    });
    window->installEventFilter(this);
}

void AnchoredLayout::anchor(QWidget* control, Stretch stretch) {
    anchored_.push_back({control, control->geometry(), stretch});
}

void AnchoredLayout::apply() {
    // Below the top controls the window scrolls: the bar takes its width from the client
    // area (the anchored controls follow) and scrolls the rest of it.
    const int height = window_->height();
    const bool scrolls = height < topControlsHeight_;
    const int barWidth = scrolls ? scrollBar_->sizeHint().width() : 0;
    const int clientWidth = window_->width() - barWidth;
    {
        const QSignalBlocker quiet(scrollBar_);
        scrollBar_->setRange(0, scrolls ? topControlsHeight_ - height : 0);
        scrollBar_->setPageStep(std::max(1, height));
        scrollBar_->setGeometry(clientWidth, 0, barWidth, height);
    }
    scrollBar_->setVisible(scrolls);

    const int dx = clientWidth - designSize_.width();
    const int dy = height - designSize_.height();
    const int top = -scrollBar_->value();
    for (const Anchored& anchored : anchored_) {
        switch (anchored.stretch) {
        case Stretch::None:
            anchored.control->setGeometry(anchored.design);
            break;
        case Stretch::Sideways:
            anchored.control->setGeometry(stretched(anchored.design, dx, 0).translated(0, top));
            break;
        case Stretch::BothWays:
            anchored.control->setGeometry(stretched(anchored.design, dx, dy).translated(0, top));
            break;
        }
    }
}

void AnchoredLayout::scrollIntoView(QWidget* control) {
    if (!scrollBar_->isVisibleTo(window_))
        return;
    // The control's place in the scrolled content; its top wins when it is the taller.
    const int top = control->y() + scrollBar_->value();
    const int bottom = top + control->height();
    if (bottom > scrollBar_->value() + window_->height())
        scrollBar_->setValue(bottom - window_->height());
    if (top < scrollBar_->value())
        scrollBar_->setValue(top);
}

bool AnchoredLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        if (event->type() == QEvent::Resize) {
            apply();
        } else if (event->type() == QEvent::Wheel && scrollBar_->isVisibleTo(window_)) {
            // The wheel over the controls that take none (the address box, the button).
            QCoreApplication::sendEvent(scrollBar_, event);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lintwick
