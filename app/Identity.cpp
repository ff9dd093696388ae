// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Identity.h"

#include <QApplication>

namespace lintwick {

QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 64})
        icon.addFile(QStringLiteral(":/lintwick/icons/lintwick-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

void setIdentity(QApplication& app) {
    // The user's settings are kept under these names (~/.config/Marrowfen/lintwick.conf).
    app.setOrganizationName(QString::fromLatin1(kOrganizationName));
    app.setApplicationName(QString::fromLatin1(kWindowProgramName));
    app.setApplicationVersion(QString::fromLatin1(kVersion));
    app.setDesktopFileName(QString::fromLatin1(kDesktopId));
    app.setWindowIcon(applicationIcon());
}

} // namespace lintwick
