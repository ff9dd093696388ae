// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/NoFocusForChildren.h"

#include <QChildEvent>
#include <QWidget>

namespace lintwick {

bool NoFocusForChildren::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(child);
            widget->setFocusPolicy(Qt::NoFocus);
            // Its own children, in their turn.
            widget->installEventFilter(this);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lintwick
