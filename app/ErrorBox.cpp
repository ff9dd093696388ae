// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ErrorBox.h"

#include "app/NewPressesOnly.h"
#include "texts/UserMessages.h"
#include "texts/WindowTexts.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <exception>
#include <string>

namespace lintwick {
namespace {

ErrorBoxWatcher& watcher() {
    static ErrorBoxWatcher instance;
    return instance;
}

// The window a box belongs to: the owner's window while it is on screen, else the active
// window, else none.
QWidget* boxOwner(QWidget* owner) {
    if (owner && owner->window()->isVisible())
        return owner->window();
    return QApplication::activeWindow();
}

} // namespace

void showErrorBoxForCurrentException(QWidget* owner) noexcept {
    QString message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QString::fromUtf8(window_texts::kUnknownFailure);
    }
    try {
        showErrorBox(message, owner);
    } catch (...) {
        // Nothing sensible is left to do when the box itself cannot be shown.
    }
}

void showErrorBox(const QString& message, QWidget* owner) {
    QWidget* window = boxOwner(owner);
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), QString(),
                    QMessageBox::Ok, window);
    // A message may hold what a page or a user wrote (an address typed as <h1>Big</h1>):
    // it is shown as the very characters, never rendered.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(errorBoxText(message.toStdString())));
    // Enter presses OK; Esc closes the box as OK, its only button, does.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Ok);
    // With a window, the box is centred over it and modal to it; without, it is centred
    // on the screen and modal to the whole application.
    box.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    // A box opened by a key press (Return in the address box) stays until a new press: the
    // key's auto-repeat does not answer it unread.
    const NewPressesOnly newPresses(&box);
    if (watcher()) {
        // Runs inside the box's own event loop, once the box is shown.
        QTimer::singleShot(0, &box, [&box] {
            if (watcher())
                watcher()(box);
        });
    }
    box.exec();
}

void setErrorBoxWatcher(ErrorBoxWatcher watcher) {
    lintwick::watcher() = std::move(watcher);
}

} // namespace lintwick
