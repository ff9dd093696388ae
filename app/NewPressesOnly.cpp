// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NewPressesOnly.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace lintwick {

NewPressesOnly::NewPressesOnly(QWidget* box) : box_(box) {
    // On the application, so that the box's focused child (its OK button) is covered too.
    QCoreApplication::instance()->installEventFilter(this);
}

bool NewPressesOnly::eventFilter(QObject* watched, QEvent* event) {
    if (!KeyRepeats::isKeyEvent(event) || !box_ || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != box_)
        return QObject::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    return repeats_.isRepeat(key) || QObject::eventFilter(watched, event);
}

} // namespace lintwick
