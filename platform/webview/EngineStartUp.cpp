#include "platform/webview/EngineStartUp.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QRegularExpression>

namespace webview {

namespace {

// Whether the GL behind the program's windows draws in software (Mesa's llvmpipe or softpipe, as on a
// machine without a GPU driver, in a virtual machine or under Xvfb), by the renderer names the
// engine's own list of software GL matches.
bool glRendersInSoftware()
{
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        return false;  // no GL at all: the engine draws without it from the start
    QOffscreenSurface surface;
    surface.setFormat(shared->format());
    surface.create();
    if (!shared->makeCurrent(&surface))
        return false;
    const auto* name = reinterpret_cast<const char*>(shared->functions()->glGetString(GL_RENDERER));
    const QString renderer = QString::fromLatin1(name);
    shared->doneCurrent();
    static const QRegularExpression software(QStringLiteral("software|llvmpipe|softpipe"),
                                             QRegularExpression::CaseInsensitiveOption);
    return renderer.contains(software);
}

// On software GL the engine turns its GPU compositing off, but it learns so only after the first
// page's processes have asked it for GPU contexts: it drops them, and each process writes an error on
// stderr before it tries again in software. Told before it starts, it composites in software from
// the first page, as it would end up doing.
void compositeInSoftwareOnSoftwareGl()
{
    if (!glRendersInSoftware())
        return;
    const QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu-compositing").trimmed());
}

}  // namespace

void prepareEngineStart()
{
    // The engine reports how it set itself up (its GL, its switches) at the info level, which Qt
    // prints by default, and a desktop program says nothing on stderr unless something failed. The
    // rule gives way to QT_LOGGING_RULES, so whoever wants the report still gets it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    compositeInSoftwareOnSoftwareGl();
}

}  // namespace webview
