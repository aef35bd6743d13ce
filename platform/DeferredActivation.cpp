#include "platform/DeferredActivation.h"

#include "platform/Application.h"
#include "platform/Window.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {
// Far longer than a window manager takes to map a window, short enough that a window it never maps
// (one shown minimised, say) leaves the user waiting only a moment for the activation.
constexpr int kFallbackMs = 1000;
}  // namespace

DeferredActivation& DeferredActivation::instance()
{
    // Owned by the Qt application, so that it goes with it.
    static QPointer<DeferredActivation> s_instance;
    if (!s_instance)
        s_instance = new DeferredActivation();
    return *s_instance;
}

DeferredActivation::DeferredActivation()
    : QObject(qApp)
{
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(kFallbackMs);
    connect(&m_fallback, &QTimer::timeout, this, &DeferredActivation::activate);
}

void DeferredActivation::shown(Window& window, bool activate)
{
    QWindow* handle = window.frameWidget()->windowHandle();
    if (handle && !handle->isExposed() && !m_unmapped.contains(handle)) {
        m_unmapped << handle;
        handle->installEventFilter(this);
        // A window closed before it was mapped is waited for no longer.
        connect(handle, &QObject::destroyed, this, &DeferredActivation::activateWhenAllMapped,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    if (activate) {
        m_requested = &window;
        m_pending = true;
        m_fallback.start();
    }
    activateWhenAllMapped();
}

bool DeferredActivation::eventFilter(QObject* watched, QEvent* event)
{
    // Qt exposes a window when the window system reports it mapped, covered or not.
    if (event->type() == QEvent::Expose || event->type() == QEvent::Hide)
        QMetaObject::invokeMethod(this, &DeferredActivation::activateWhenAllMapped, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void DeferredActivation::activateWhenAllMapped()
{
    m_unmapped.removeIf([this](const QPointer<QWindow>& w) {
        const bool settled = !w || w->isExposed() || !w->isVisible();
        if (settled && w)
            w->removeEventFilter(this);
        return settled;
    });
    if (m_pending && m_unmapped.isEmpty())
        activate();
}

void DeferredActivation::activate()
{
    m_fallback.stop();
    if (!m_pending)
        return;
    m_pending = false;
    // The window that code asked for, not the front of the application's list: activations that the
    // window system reported meanwhile (for windows it mapped) have moved others there.
    Window* target = m_requested;
    if (!target || !target->isVisible())
        target = Application::instance() ? Application::instance()->frontWindow() : nullptr;
    if (target && target->isVisible())
        target->frameWidget()->activateWindow();
}

}  // namespace platform
