// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Application.h"

#include "app/ErrorBox.h"

#include <QPointer>
#include <QWidget>

namespace lintwick {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Read before the event is delivered: the handler may delete its receiver.
    QPointer<QWidget> owner =
        receiver && receiver->isWidgetType() ? static_cast<QWidget*>(receiver) : nullptr;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorBoxForCurrentException(owner);
        return true;
    }
}

} // namespace lintwick
