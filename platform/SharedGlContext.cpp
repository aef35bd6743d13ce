#include "platform/SharedGlContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// The hook behind Qt::AA_ShareOpenGLContexts. Qt GUI exports it (the web engine calls it too), but
// no installed header declares it.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace platform {

namespace {

QOpenGLContext* sharedContext = nullptr;

void dropSharedContext()
{
    qt_gl_set_global_share_context(nullptr);
    delete sharedContext;
    sharedContext = nullptr;
}

// Qt warns about the attribute whenever it is set after the application object exists, though the
// engine sets it just so itself when it makes the context late. Only that one warning is dropped,
// and only while the attribute is being set; every other message goes on as before.
constexpr char kLateAttributeWarning[] =
    "Attribute Qt::AA_ShareOpenGLContexts must be set before QCoreApplication is created.";
QtMessageHandler handlerBeforeAttribute = nullptr;

void dropLateAttributeWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message == QLatin1String(kLateAttributeWarning))
        return;
    handlerBeforeAttribute(type, context, message);
}

void setShareAttributeLate()
{
    handlerBeforeAttribute = qInstallMessageHandler(dropLateAttributeWarning);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(handlerBeforeAttribute);
}

}  // namespace

// The engine draws pages in a GL context that shares with Qt's through the application's global
// shared context. Qt makes that context with the application object when Qt::AA_ShareOpenGLContexts
// is set, and the engine makes it then when it is linked into the program; its module is loaded long
// after, so neither happens. Setting the attribute at start instead would load the GL driver at every
// start, for a browser most sessions never open.
//
// So the context is made here, as the engine's own initialisation makes it when that is called after
// the application object exists, and before the module is loaded: the engine's library looks for the
// context as it loads and, finding none, warns that it was started from a plugin. Without the context
// the engine would fall back to drawing without GL, but in Qt 6.4 its start-up report reads the
// missing context's format and crashes first. A context that cannot be created still stands in, and
// the engine reads it as "no GL".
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
    // Qt's own GL widgets read the attribute: with it, the engine's view keeps its scene graph when it
    // moves to another window.
    setShareAttributeLate();
}

}  // namespace platform
