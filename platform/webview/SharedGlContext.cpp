#include "platform/webview/SharedGlContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// The hook behind Qt::AA_ShareOpenGLContexts. Qt GUI exports it (the web engine calls it too), but
// no installed header declares it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace webview {

namespace {

QOpenGLContext* sharedContext = nullptr;

void dropSharedContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete sharedContext;
    sharedContext = nullptr;
}

}  // namespace

// The engine draws pages in a GL context that shares with Qt's through the application's global
// shared context. Qt makes that context with the application object when Qt::AA_ShareOpenGLContexts
// is set, and the engine makes it then when it is linked into the program; this module is loaded
// long after, so neither happens. Setting the attribute at start instead would load the GL driver
// at every start, for a browser most sessions never open.
//
// Without the context the engine would fall back to drawing without GL, but in Qt 6.4 its start-up
// report (the "qt.webenginecontext" log, on by default) reads the missing context's format and
// crashes first. So the context is made here, as the engine's own initialisation makes it when that
// is called after the application object exists; a context that cannot be created still stands
// in, and the engine reads it as "no GL".
void makeSharedGlContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    sharedContext = new QOpenGLContext;
    sharedContext->create();
    qt_gl_set_global_share_context(sharedContext);
    // Post routines run last-registered first: the engine, started after this, shuts down before
    // its context goes.
    qAddPostRoutine(dropSharedContext);
    // Qt's own GL widgets read the attribute to decide whether to share.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace webview
