// The application's error box and the one place where failures of event handlers end.
//
//   lintwick::Application app(argc, argv);   // instead of QApplication
//   connect(button, &QPushButton::clicked, this, lintwick::guarded([this] { work(); }));
//
// An exception that leaves a handler run through guarded(), or leaves any event handler
// that Qt calls through Application::notify(), is shown in the modal critical message
// box: caption the application title, text the exception's message with a full stop
// added by errorBoxText(), one OK button. Then the program waits for the next input;
// nothing is undone. guarded() catches right at the handler, so no exception ever
// unwinds through Qt's own code; notify() is the backstop for handlers that Qt calls
// directly (event() and the xxxEvent() overrides).
#pragma once

#include <QApplication>

#include <functional>
#include <utility>

class QMessageBox;

namespace lintwick {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the error box for the exception being handled; call only inside a catch block.
void showErrorBoxForCurrentException() noexcept;

// Shows the error box with errorBoxText(message) and returns when the user closed it.
void showErrorBox(const QString& message);

// Wraps a handler without arguments so that an exception leaving it reaches the error box.
template <class Handler> auto guarded(Handler handler) {
    return [handler = std::move(handler)] {
        try {
            handler();
        } catch (...) {
            showErrorBoxForCurrentException();
        }
    };
}

// Called with every error box once it is on screen, before the user can answer it; the
// box is still the real one, modal and waiting in its own event loop. Tests read and
// close it here. An empty function (the default) watches nothing.
using ErrorBoxWatcher = std::function<void(QMessageBox& box)>;
void setErrorBoxWatcher(ErrorBoxWatcher watcher);

} // namespace lintwick
