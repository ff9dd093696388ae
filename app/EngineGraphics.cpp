// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/EngineGraphics.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

// Qt's own setter of the context that OpenGL contexts share (exported by Qt GUI, and used
// so by Qt WebEngine; QOpenGLContext::globalShareContext() reads it).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace lintwick {
namespace {

QOpenGLContext* emptyContext = nullptr;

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
}

void useSoftwareEngine() {
    // Qt WebEngine asks for OpenGL as the application object is made; this comes later.
    static const bool set = [] {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        return true;
    }();
    (void)set;
}

} // namespace lintwick
