#pragma once

// The seam between the HTML viewer control and the web engine module. The engine costs tens of
// megabytes and tens of milliseconds at every start merely by being linked, so it lives in a module
// of its own that the platform loads when the first viewer is made. Both sides compile this header,
// so it holds nothing but abstract classes and Qt value types: nothing here may need linking.

#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <optional>

class QWidget;

namespace platform {

// What the module asks of the program, which owns the dialogs.
class WebViewHost {
public:
    virtual ~WebViewHost() = default;
    // Where to save a download the page offers; none refuses the download.
    virtual std::optional<QString> askDownloadPath(const QString& suggestedName) = 0;
    // The file a page's file input should receive; none cancels the choice.
    virtual std::optional<QString> askUploadFile() = 0;
};

enum class WebEditAction { Clear, Copy, Cut, Paste, SelectAll };

// One page view. Its widget belongs to the parent given when it was made and dies with it.
class WebPane {
public:
    virtual ~WebPane() = default;
    virtual QWidget* widget() = 0;
    // The address exactly as given: the engine decides what it can load.
    virtual void loadAddress(const QString& address) = 0;
    // The address of the page shown (after redirects), empty before the first load.
    virtual QString currentAddress() const = 0;
    virtual void runEditAction(WebEditAction action) = 0;

    // Raised when a load ends, whether the page came or the engine shows its error page.
    std::function<void(bool ok)> onLoadFinished;
    // Raised for a script's alert in the page or one of its frames, with the origin of the script
    // that raised it. The script waits until this returns, which may be after the pane has gone.
    std::function<void(const QUrl& origin, const QString& text)> onAlert;
};

// The module's entry point, found through Qt's plugin loader.
class WebViewModule {
public:
    virtual ~WebViewModule() = default;
    // Called once, before the first pane is made; the host outlives every pane.
    virtual void setHost(WebViewHost* host) = 0;
    virtual WebPane* createPane(QWidget* parent) = 0;
};

}  // namespace platform

#define LumopadWebViewModule_iid "org.lumopad.WebViewModule/1"
Q_DECLARE_INTERFACE(platform::WebViewModule, LumopadWebViewModule_iid)
