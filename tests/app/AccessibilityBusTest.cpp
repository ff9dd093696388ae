// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears of a gather, as the AT-SPI events on the accessibility bus of a
// D-Bus session of the test's own, with the window on a real X server (Xvfb and openbox:
// tests/app/with-accessibility-bus.sh runs tests/app/with-x-display.sh). The test listens as
// a screen reader does: its own connection to the bus, the events registered with AT-SPI's
// registry. The focus is in the address box, Return and Esc come through the X server
// (xdotool); pages from a real HTTP server on 127.0.0.1.
//
// Heard: the window's busy state as it changes ("object:state-changed:busy"), and the start
// and the end of the gather as description changes of the address box, which has the focus
// ("object:property-change:accessible-description": Orca speaks those of the focused object).
#include "app/Accessibility.h"
#include "app/ErrorBox.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "capture/PageCapture.h"
#include "process/PrepareEngine.h"
#include "tests/support/TestHttpServer.h"
#include "texts/WindowTexts.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// One event heard on the bus.
struct Heard {
    QString path;   // the object's
    QString member; // StateChanged, PropertyChange
    QString kind;   // busy, accessible-description
    int detail = 0; // a state: on (1) or off (0)
    QString text;   // a description: the new one
};

QString pathOf(QObject* object) {
    return QStringLiteral("/org/a11y/atspi/accessible/") +
           QString::number(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(object)));
}

// The index of the first event from `from` on that matches, or -1.
int find(const QList<Heard>& heard, int from, const QString& path, const QString& kind,
         const std::function<bool(const Heard&)>& matches) {
    for (int i = std::max(0, from); i < heard.size(); ++i)
        if (heard[i].path == path && heard[i].kind == kind && matches(heard[i]))
            return i;
    return -1;
}

} // namespace

// A listener on the accessibility bus, as a screen reader is one.
class BusListener : public QObject {
    Q_OBJECT
public:
    QList<Heard> heard;
    QString error;

    bool start() {
        QDBusMessage ask = QDBusMessage::createMethodCall(
            QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
        const QDBusReply<QString> address =
            QDBusConnection::sessionBus().call(ask, QDBus::Block, 20'000);
        if (!address.isValid()) {
            error = address.error().message();
            return false;
        }
        bus_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address.value(), QStringLiteral("screen-reader")));
        if (!bus_->isConnected()) {
            error = bus_->lastError().message();
            return false;
        }
        for (const char* member : {"StateChanged", "PropertyChange"})
            bus_->connect(QString(), QString(), QStringLiteral("org.a11y.atspi.Event.Object"),
                          QString::fromLatin1(member), this, SLOT(receive(QDBusMessage)));
        for (const char* event :
             {"object:state-changed:busy", "object:property-change:accessible-description"}) {
            QDBusMessage registration = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.atspi.Registry"),
                QStringLiteral("/org/a11y/atspi/registry"),
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            registration << QString::fromLatin1(event);
            const QDBusMessage reply = bus_->call(registration, QDBus::Block, 20'000);
            if (reply.type() == QDBusMessage::ErrorMessage) {
                error = reply.errorMessage();
                return false;
            }
        }
        return true;
    }

public slots:
    void receive(const QDBusMessage& message) {
        const QVariantList arguments = message.arguments();
        if (arguments.size() < 4)
            return;
        Heard event{
            message.path(), message.member(), arguments[0].toString(), arguments[1].toInt(), {}};
        const QVariant value = arguments[3].value<QDBusVariant>().variant();
        if (value.metaType() == QMetaType::fromType<QString>())
            event.text = value.toString();
        heard.append(event);
    }

private:
    std::unique_ptr<QDBusConnection> bus_;
};

class AccessibilityBusTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void aGatherIsHeardWhereTheFocusIs_data();
    void aGatherIsHeardWhereTheFocusIs();

private:
    testsupport::TestHttpServer server_;
    std::unique_ptr<TfrmTrackback> window_;
    BusListener listener_;
};

void AccessibilityBusTest::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(listener_.start(), qPrintable(listener_.error));
}

void AccessibilityBusTest::init() {
    window_ = std::make_unique<TfrmTrackback>();
    window_->pageCapture().setTimeout(std::chrono::seconds(15));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->editAddress->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), window_->editAddress);
    // Qt's bridge is on the bus once an announcement in the address box comes through.
    const QString box = pathOf(window_->editAddress);
    bool heard = false;
    QElapsedTimer waited;
    waited.start();
    for (int probe = 1; !heard && waited.elapsed() < 20'000; ++probe) {
        const QString text = QStringLiteral("probe %1").arg(probe);
        lintwick::announce(window_->editAddress, text);
        heard = QTest::qWaitFor(
            [&] {
                return find(listener_.heard, 0, box, QStringLiteral("accessible-description"),
                            [&](const Heard& event) { return event.text == text; }) >= 0;
            },
            200);
    }
    QVERIFY2(heard, qPrintable(QStringLiteral("%1 events heard").arg(listener_.heard.size())));
    listener_.heard.clear();
}

void AccessibilityBusTest::cleanup() {
    window_.reset();
}

void AccessibilityBusTest::aGatherIsHeardWhereTheFocusIs_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("stop"); // Esc once the page is asked for (it comes late)
    QTest::addColumn<QString>("said");
    const QByteArray three = "<html><body><ol>"
                             "<li>Trackback from <a href=\"http://a.example/\">a</a></li>"
                             "<li>Trackback from <a href=\"http://b.example/\">b</a></li>"
                             "<li>Trackback from <a href=\"http://c.example/\">c</a></li>"
                             "</ol></body></html>";
    QTest::newRow("three trackbacks") << three << false << "3 addresses in 1 line";
    QTest::newRow("one trackback")
        << QByteArray("<html><body><p>Trackback from <a href=\"http://a.example/\">a</a></p>"
                      "</body></html>")
        << false << "1 address in 1 line";
    QTest::newRow("none") << QByteArray("<html><body><p>Nothing here.</p></body></html>") << false
                          << "no trackback addresses on this page";
    QTest::newRow("stopped with Esc") << three << true << "stopped";
}

// Return in the address box: the window turns busy, "gathering" is said where the focus is,
// the window is no longer busy, and the result (or "stopped") is said there.
void AccessibilityBusTest::aGatherIsHeardWhereTheFocusIs() {
    QFETCH(QByteArray, page);
    QFETCH(bool, stop);
    QFETCH(QString, said);
    if (stop)
        server_.serveSlow("/post/", std::chrono::seconds(20), page);
    else
        server_.serveBytes("/post/", page);
    window_->editAddress->setText(server_.url("/post/").toString());
    int boxes = 0;
    lintwick::setErrorBoxWatcher([&boxes](QMessageBox& box) {
        ++boxes;
        box.close();
    });
    bool stopped = false;
    QTimer poll;
    poll.callOnTimeout([&] {
        if (stop && !stopped && server_.requestCount("/post/") > 0)
            stopped = QProcess::startDetached(QStringLiteral("xdotool"), {"key", "Escape"});
    });
    poll.start(10);
    QVERIFY(QProcess::startDetached(QStringLiteral("xdotool"), {"key", "Return"}));
    const QString box = pathOf(window_->editAddress);
    const QString description = QStringLiteral("accessible-description");
    const auto saying = [](const QString& text) {
        return [text](const Heard& heard) { return heard.text == text; };
    };
    QTRY_VERIFY_WITH_TIMEOUT(find(listener_.heard, 0, box, description, saying(said)) >= 0, 30'000);
    poll.stop();
    lintwick::setErrorBoxWatcher({});
    QCOMPARE(boxes, 0);
    QCOMPARE(stopped, stop);
    QCOMPARE(QApplication::focusWidget(), window_->editAddress);

    const QString window = pathOf(window_.get());
    const QString busy = QStringLiteral("busy");
    const auto turning = [](int on) {
        return [on](const Heard& heard) { return heard.detail == on; };
    };
    const int busyOn = find(listener_.heard, 0, window, busy, turning(1));
    const int started =
        find(listener_.heard, 0, box, description, saying(QStringLiteral("gathering")));
    const int busyOff = find(listener_.heard, busyOn + 1, window, busy, turning(0));
    const int ended = find(listener_.heard, started + 1, box, description, saying(said));
    QVERIFY(busyOn >= 0);
    QVERIFY(started >= 0);
    QVERIFY(busyOn < busyOff);
    QVERIFY(started < ended);
    QVERIFY(busyOff < ended);
    // Once the focus leaves the address box, its own description is back.
    window_->Memo1->setFocus();
    QTRY_COMPARE(window_->editAddress->accessibleDescription(),
                 QString::fromUtf8(lintwick::window_texts::kAddressDescription));
}

int main(int argc, char** argv) {
    // Qt's bridge to AT-SPI is on whether or not a screen reader asked for it.
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    process::prepareEngine();
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    lintwick::Application app(argc, argv);
    lintwick::setIdentity(app);
    AccessibilityBusTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccessibilityBusTest.moc"
