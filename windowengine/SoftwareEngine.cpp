// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windowengine/SoftwareEngine.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace windowengine {

void useSoftwareEngine() {
    // Qt WebEngine asks for OpenGL as the application object is made; this comes later.
    static const bool set = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    (void)set;
}

} // namespace windowengine
