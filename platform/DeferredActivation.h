#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWindow;

namespace platform {

class Window;

// Activation on a window system that puts windows on screen asynchronously (X11, above all under a
// window manager, which maps a window once it has managed it). Asking each window to be active as it
// is shown goes wrong there: a request made before its window is mapped is served when it is, so a
// window shown first but mapped later takes the activation from one shown after it. Instead the
// activation waits until every window shown meanwhile is on screen, and then goes to the window that
// asked for it last (or, where that one has gone, to the front of the application's window list).
class DeferredActivation : public QObject {
    Q_OBJECT
public:
    static DeferredActivation& instance();

    // A window has just been shown; when it asks for the activation, it is the front one now.
    void shown(Window& window, bool activate);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DeferredActivation();
    void activateWhenAllMapped();
    void activate();

    QList<QPointer<QWindow>> m_unmapped;  // shown, not yet on screen
    QPointer<Window> m_requested;         // the last window that asked, where no application lists them
    bool m_pending = false;
    QTimer m_fallback;  // a window the system never maps must not hold the activation back for ever
};

}  // namespace platform
