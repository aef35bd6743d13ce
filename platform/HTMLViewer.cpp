#include "platform/HTMLViewer.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Modules.h"
#include "platform/SharedGlContext.h"
#include "platform/WebView.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QVBoxLayout>

namespace platform {

namespace {

// Questions from pages go through the program's dialogs like any other.
class DialogHost : public WebViewHost {
public:
    std::optional<QString> askDownloadPath(const QString& suggestedName) override
    {
        return guardedResult<std::optional<QString>>(std::nullopt, [&]() -> std::optional<QString> {
            const std::optional<FolderItem> item = GetSaveFolderItem(QString(), suggestedName);
            return item ? std::optional<QString>(item->path()) : std::nullopt;
        });
    }
    std::optional<QString> askUploadFile() override
    {
        return guardedResult<std::optional<QString>>(std::nullopt, [&]() -> std::optional<QString> {
            const std::optional<FolderItem> item = GetOpenFolderItem(QString());
            return item ? std::optional<QString>(item->path()) : std::nullopt;
        });
    }
};

struct EngineModule {
    WebViewModule* module = nullptr;
    QString error;
    bool tried = false;
};

EngineModule& engineModule()
{
    static EngineModule loaded;
    return loaded;
}

// Loads the module from beside the executable, once; later viewers reuse it (or its error).
WebViewModule* loadEngineModule(QString& error)
{
    EngineModule& m = engineModule();
    if (!m.tried) {
        m.tried = true;
        static DialogHost host;
        makeSharedGlContext();
        m.module = loadPluginModule<WebViewModule>(QStringLiteral("lumopad_webview"), &m.error);
        if (m.module)
            m.module->setHost(&host);
    }
    error = m.error;
    return m.module;
}

// One for the whole program: a box shown for one view holds the alerts of every view.
class AlertTime {
public:
    AlertTime() { m_monotonic.start(); }
    qint64 now() const { return m_boxes.at(m_monotonic.elapsed()); }
    void boxOpened() { m_boxes.boxOpened(m_monotonic.elapsed()); }
    void boxClosed() { m_boxes.boxClosed(m_monotonic.elapsed()); }

private:
    QElapsedTimer m_monotonic;
    AlertBoxClock m_boxes;
};

AlertTime& alertTime()
{
    static AlertTime time;
    return time;
}

}  // namespace

HTMLViewer::HTMLViewer(Window* window, const QString& name, Bounds bounds, Locks locks)
    : Control(window, name, nullptr, bounds, locks)
{
    auto* frame = new QWidget;
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    QString error;
    if (WebViewModule* module = loadEngineModule(error)) {
        m_pane = module->createPane(frame);
        m_paneWidget = m_pane->widget();
        layout->addWidget(m_paneWidget);
        m_pane->onLoadFinished = [this](bool ok) {
            if (onDocumentComplete)
                guarded([&] { onDocumentComplete(ok); });
        };
        m_pane->onAlert = [this](const QUrl& origin, const QString& text) { showAlert(origin, text); };
    } else {
        // A broken installation shows why in place of the page rather than failing the window.
        auto* label = new QLabel(QStringLiteral("The web view is not available: %1").arg(error));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    setWidget(frame);

    const std::pair<const char*, WebEditAction> editItems[] = {
        {"EditClear", WebEditAction::Clear}, {"EditCopy", WebEditAction::Copy},
        {"EditCut", WebEditAction::Cut},     {"EditPaste", WebEditAction::Paste},
        {"EditSelectAll", WebEditAction::SelectAll},
    };
    for (const auto& [item, action] : editItems) {
        addFocusMenuHandler(QString::fromLatin1(item), [this, action = action] {
            if (WebPane* p = pane())
                p->runEditAction(action);
        });
    }
}

void HTMLViewer::LoadURL(const QString& address)
{
    if (WebPane* p = pane())
        p->loadAddress(address);
}

QString HTMLViewer::URL() const
{
    WebPane* p = pane();
    return p ? p->currentAddress() : QString();
}

void HTMLViewer::showAlert(const QUrl& origin, const QString& text)
{
    const QString site = origin.toString();
    AlertTime& time = alertTime();
    if (!m_alerts.mayShow(site, time.now()))
        return;
    const QPointer<HTMLViewer> self(this);
    time.boxOpened();
    guarded([&] { MsgBox(text); });
    time.boxClosed();
    if (self)  // the viewer may have gone with its window while the box was open
        m_alerts.boxClosed(site, time.now());
}

bool HTMLViewer::engineLoaded()
{
    return engineModule().module != nullptr;
}

WebPane* HTMLViewer::pane() const
{
    // The pane is its widget: once the window has destroyed the widget, the pane is gone too.
    return m_paneWidget ? m_pane : nullptr;
}

}  // namespace platform
