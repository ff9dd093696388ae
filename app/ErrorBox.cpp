#include "app/ErrorBox.h"

#include "app/UserMessages.h"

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

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showErrorBoxForCurrentException();
        return true;
    }
}

void showErrorBoxForCurrentException() noexcept {
    QString message;
    try {
        throw;
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("An unknown failure occurred");
    }
    try {
        showErrorBox(message);
    } catch (...) {
        // Nothing sensible is left to do when the box itself cannot be shown.
    }
}

void showErrorBox(const QString& message) {
    // Owned by the application (no parent window): modal for the whole application.
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle),
                    QString::fromStdString(errorBoxText(message.toStdString())), QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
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
