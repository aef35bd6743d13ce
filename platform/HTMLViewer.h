#pragma once

#include "platform/Control.h"
#include "platform/PageAlertGuard.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace platform {

class WebPane;

// A web page view. The web engine behind it comes from a module loaded when the first viewer is made,
// so a program that never shows one never pays for the engine. While the viewer has the focus, the
// Edit menu's clear, copy, cut, paste and select-all act on the page. A script's alert shows in a
// message box as plain text, one per site of the page until that site has been quiet for a while.
class HTMLViewer : public Control {
    Q_OBJECT
public:
    HTMLViewer(Window* window, const QString& name, Bounds bounds, Locks locks);

    // Loads the address exactly as given: no trimming and no scheme added. What cannot be loaded
    // shows the engine's own error page.
    void LoadURL(const QString& address);
    // The address of the page shown (after redirects); empty before the first load.
    QString URL() const;

    // Raised when a load ends: ok is false when the engine shows its error page instead.
    std::function<void(bool ok)> onDocumentComplete;

    // Whether this process has loaded the web engine module.
    static bool engineLoaded();

private:
    WebPane* pane() const;
    void showAlert(const QUrl& origin, const QString& text);

    QPointer<QWidget> m_paneWidget;
    WebPane* m_pane = nullptr;
    PageAlertGuard m_alerts;
};

}  // namespace platform
