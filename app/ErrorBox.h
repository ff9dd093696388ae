// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The application's error box, where failures of event handlers end.
//
//   connect(button, &QPushButton::clicked, this,
//           lintwick::guarded(this, [this] { work(); }));   // the box belongs to this window
//
// An exception that leaves a handler run through guarded(), or leaves any event handler
// that Qt calls through lintwick::Application::notify() (Application.h), is shown in the
// critical message box: caption the application title, text the exception's message with a full
// stop added by errorBoxText(), shown as plain text (markup in a message is never rendered), one OK
// button, closed with Enter or Esc too. The box belongs to the window the failing handler
// belongs to (else to the active window): centred over it and modal to it. Without any
// such window it is modal to the whole application. Then the program waits for the next
// input; nothing is undone. guarded() catches right at the handler, so no exception ever
// unwinds through Qt's own code; notify() is the backstop for handlers that Qt calls
// directly (event() and the xxxEvent() overrides).
#pragma once

#include <QPointer>

#include <functional>
#include <utility>

class QMessageBox;
class QString;
class QWidget;

namespace lintwick {

// Shows the error box for the exception being handled; call only inside a catch block.
// The box belongs to owner's window when that is on screen, else to the active window.
void showErrorBoxForCurrentException(QWidget* owner = nullptr) noexcept;

// Shows the error box with errorBoxText(message) and returns when the user closed it.
// The box belongs to owner's window when that is on screen, else to the active window.
void showErrorBox(const QString& message, QWidget* owner = nullptr);

// Wraps a handler without arguments so that an exception leaving it reaches the error box,
// which belongs to owner's window (a QPointer: the owner may be gone by then).
template <class Handler> auto guarded(QWidget* owner, Handler handler) {
    return [owner = QPointer<QWidget>(owner), handler = std::move(handler)] {
        try {
            handler();
        } catch (...) {
            showErrorBoxForCurrentException(owner);
        }
    };
}

// The same for a handler that belongs to no window: the box belongs to the active one.
template <class Handler> auto guarded(Handler handler) {
    return guarded(nullptr, std::move(handler));
}

// Called with every error box once it is on screen, before the user can answer it; the
// box is still the real one, modal and waiting in its own event loop. Tests read and
// close it here. An empty function (the default) watches nothing.
using ErrorBoxWatcher = std::function<void(QMessageBox& box)>;
void setErrorBoxWatcher(ErrorBoxWatcher watcher);

} // namespace lintwick
