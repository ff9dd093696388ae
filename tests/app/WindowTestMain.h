// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of a QtTest program that drives the real window: the engine prepared (its
// sandbox off as root, said on stderr), the user's settings in a folder of the test's own,
// the program's own application object and identity, then the test object; and the wait
// for the end of a gather, which a press of the button starts and leaves running:
//
//   class WindowEndpointsTest : public QObject { Q_OBJECT ... };
//   int main(int argc, char** argv) {
//       return testsupport::runWindowTest<WindowEndpointsTest>(argc, argv);
//   }
//   #include "WindowEndpointsTest.moc"
#pragma once

#include "app/Application.h"
#include "app/Identity.h"
#include "app/Lintwick_Main.h"
#include "process/PrepareEngine.h"
#include "windowengine/WindowPageEngine.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <functional>

namespace testsupport {

// Waits until the gather under way in the window has ended (TfrmTrackback::gatherEnded:
// its result shown and its boxes closed, or its error box closed, or stopped); at once when
// none is under way. False when the bound passed first: it turns a gather that never ends
// into a failure instead of a hanging test, and is no measure of speed.
inline bool waitForGatherEnd(TfrmTrackback& window,
                             std::chrono::milliseconds bound = std::chrono::seconds(120)) {
    if (!window.isGathering())
        return true;
    QSignalSpy ended(&window, &TfrmTrackback::gatherEnded);
    return ended.wait(int(bound.count()));
}

// `prepare` runs once the application object exists, before the tests.
template <typename TestObject>
int runWindowTest(int argc, char** argv, const std::function<void()>& prepare = {}) {
    process::prepareEngine();
    // The engine linked in, where the program opens its module.
    lintwick::useWindowEngine(windowengine::makeWindowEngine);
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    lintwick::Application app(argc, argv);
    lintwick::setIdentity(app);
    if (prepare)
        prepare();
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace testsupport
