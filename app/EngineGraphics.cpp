// SPDX-FileCopyrightText: 2026 The Lintwick developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EngineGraphics.h"

#include <QCoreApplication>
#include <QOpenGLContext>

#include <cstdio>

// Qt's own setter of the context that OpenGL contexts share (exported by Qt GUI, and used
// so by Qt WebEngine; QOpenGLContext::globalShareContext() reads it).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace lintwick {
namespace {

QOpenGLContext* emptyContext = nullptr;
QtMessageHandler nextHandler = nullptr;

// The engine says once that it found no OpenGL to draw with: that is the plan here.
void dropTheNoOpenGLWarning(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type == QtWarningMsg &&
        message.trimmed() == QLatin1String("No suitable graphics backend found"))
        return;
    if (nextHandler) {
        nextHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

void forgetEmptyContext() {
    qt_gl_set_global_share_context(nullptr);
    delete emptyContext;
    emptyContext = nullptr;
}

// Runs as the application object is made, before Qt WebEngine's own routine (Qt runs the
// routines added last first), which then finds a context in place and makes none.
void putEmptyContextInPlace() {
    if (QOpenGLContext::globalShareContext())
        return;
    emptyContext = new QOpenGLContext;
    qt_gl_set_global_share_context(emptyContext);
    qAddPostRoutine(forgetEmptyContext);
}

} // namespace

void prepareSoftwareEngine() {
    qAddPreRoutine(putEmptyContextInPlace);
    nextHandler = qInstallMessageHandler(dropTheNoOpenGLWarning);
}

} // namespace lintwick
