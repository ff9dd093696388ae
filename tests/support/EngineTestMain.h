// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of a QtTest program that runs the browser engine:
//
//   class CaptureTest : public QObject { Q_OBJECT ... };
//   LINTWICK_ENGINE_TEST_MAIN(CaptureTest)
//   #include "CaptureTest.moc"
//
// It calls process::prepareEngine() before the QApplication exists (so the program runs as
// root too: Chromium's sandbox is then off, and stderr says so), sets the QtTest source
// path and runs the test object like QTEST_MAIN. Set QT_QPA_PLATFORM=offscreen through the
// test's CTest ENVIRONMENT property.
#pragma once

#include "process/PrepareEngine.h"

#include <QApplication>
#include <QTest>

#define LINTWICK_ENGINE_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char** argv) {                                                              \
        process::prepareEngine();                                                                  \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        TestObject tc;                                                                             \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
