// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QSet>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace lintwick {
namespace {

// Where a window keeps its busy state.
constexpr char kBusyProperty[] = "lintwickAccessibleBusy";
// Where a control that announces keeps its own description.
constexpr char kOwnDescriptionProperty[] = "lintwickOwnDescription";

// The accessibility bus as Qt's bridge opened it (by that name), when it did.
QDBusConnection accessibilityBus() {
    return QDBusConnection(QStringLiteral("a11y"));
}

// Sends an event of AT-SPI's Event.Object interface for object, as Qt's bridge sends those
// it forwards: on the object's path, from the bridge's own connection.
void sendObjectEvent(QObject* object, const QString& member, const QString& kind, int detail,
                     const QVariant& value) {
    QDBusConnection bus = accessibilityBus();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!bus.isConnected() || !iface)
        return;
    const QString path = QStringLiteral("/org/a11y/atspi/accessible/") +
                         QString::number(QAccessible::uniqueId(iface));
    QDBusMessage signal =
        QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), member);
    signal.setArguments({kind, detail, 0, QVariant::fromValue(QDBusVariant(value)),
                         QVariant::fromValue(QVariantMap())});
    bus.send(signal);
}

// The application: its windows, without the engine's offscreen ones.
class AccessibleApplication final : public QAccessibleApplication {
public:
    // Count, child and index each build the window list afresh, so an index holds only until a
    // window opens, closes, hides or shows.
    int childCount() const override { return int(windows().size()); }
    QAccessibleInterface* child(int index) const override {
        const QObjectList list = windows();
        // The bounds are tested here because a caller may hold an index from an earlier, longer
        // list; such an index gives null.
        return index >= 0 && index < list.size()
                   ? QAccessible::queryAccessibleInterface(list[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child ? int(windows().indexOf(child->object())) : -1;
    }

private:
    // What QAccessibleApplication lists (every top-level window but popups and the
    // desktop, by its accessible root), less the engine's windows.
    static QObjectList windows() {
        QObjectList list;
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->type() == Qt::Popup || window->type() == Qt::Desktop)
                continue;
            // By its class's name: the window links no Qt Quick.
            if (window->inherits("QQuickWindow") && !window->isVisible())
                continue;
            if (QAccessibleInterface* root = window->accessibleRoot(); root && root->object())
                list.append(root->object());
        }
        return list;
    }
};

// The hidden browser: invisible, and nothing of its page below it.
class HiddenBrowser final : public QAccessibleWidget {
public:
    explicit HiddenBrowser(QWidget* view) : QAccessibleWidget(view, QAccessible::Client) {}
    // The count, the child and the index must agree: with the base class's versions, the view's
    // child widgets would show up again.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        state.focusable = false;
        return state;
    }
};

// The main window, with its busy state.
class BusyWindow final : public QAccessibleWidget {
public:
    explicit BusyWindow(QWidget* window) : QAccessibleWidget(window, QAccessible::Client) {}
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Read from the window's property at each query, so this interface holds no copy that
        // could go stale.
        state.busy = isAccessibleBusy(widget());
        return state;
    }
};

// The main windows, each once it called installAccessibility() and until it is destroyed.
QSet<const QObject*>& mainWindows() {
    static QSet<const QObject*> windows;
    return windows;
}

// The browser's place and its view, each until it is destroyed.
QSet<const QObject*>& hiddenBrowsers() {
    static QSet<const QObject*> browsers;
    return browsers;
}

// Each kept in `set` until it is destroyed.
void keepUntilDestroyed(QSet<const QObject*>& set, QObject* object) {
    set.insert(object);
    QObject::connect(object, &QObject::destroyed, qApp,
                     [&set](QObject* gone) { set.remove(gone); });
}

QAccessibleInterface* programInterfaces(const QString&, QObject* object) {
    if (!object)
        return nullptr;
    if (object == QCoreApplication::instance())
        return new AccessibleApplication;
    if (object->isWidgetType() && hiddenBrowsers().contains(object))
        return new HiddenBrowser(static_cast<QWidget*>(object));
    if (object->isWidgetType() && mainWindows().contains(object))
        return new BusyWindow(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void installAccessibility(QWidget* mainWindow) {
    static const bool installed = [] {
        QAccessible::installFactory(programInterfaces);
        return true;
    }();
    (void)installed;
    keepUntilDestroyed(mainWindows(), mainWindow);
}

void hideFromAssistiveTools(QWidget* browser) {
    keepUntilDestroyed(hiddenBrowsers(), browser);
    // Qt asks the factory installed last first: ours again before any the engine installed.
    QAccessible::removeFactory(programInterfaces);
    QAccessible::installFactory(programInterfaces);
}

void setAccessibleBusy(QWidget* window, bool busy) {
    if (isAccessibleBusy(window) == busy)
        return;
    window->setProperty(kBusyProperty, busy);
    QAccessible::State changed;
    changed.busy = true;
    QAccessibleStateChangeEvent stateChange(window, changed);
    QAccessible::updateAccessibility(&stateChange);
    sendObjectEvent(window, QStringLiteral("StateChanged"), QStringLiteral("busy"), busy ? 1 : 0,
                    0);
}

bool isAccessibleBusy(const QWidget* window) {
    return window->property(kBusyProperty).toBool();
}

void announce(QWidget* control, const QString& text) {
    static const bool watching = [] {
        // Once the focus leaves a control that announced, its own description comes back
        // (no screen reader speaks it then: the control no longer has the focus).
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget* old, QWidget*) {
            if (!old)
                return;
            const QVariant own = old->property(kOwnDescriptionProperty);
            if (!own.isValid())
                return;
            old->setProperty(kOwnDescriptionProperty, QVariant());
            old->setAccessibleDescription(own.toString());
        });
        return true;
    }();
    (void)watching;
    if (!control->property(kOwnDescriptionProperty).isValid())
        control->setProperty(kOwnDescriptionProperty, control->accessibleDescription());
    // The description change event is what the screen reader speaks, from the text the event
    // carries: Qt 6.4's bridge sends a reference to the object in its place, so the event
    // with the text follows it.
    control->setAccessibleDescription(text);
    sendObjectEvent(control, QStringLiteral("PropertyChange"),
                    QStringLiteral("accessible-description"), 0, text);
}

} // namespace lintwick
