#include "platform/webview/WebEnginePane.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace webview {

GuardedPage::GuardedPage(QWebEngineProfile* profile, platform::WebViewHost* host, platform::WebPane* pane,
                         QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_host(host)
    , m_pane(pane)
{
    // Camera, microphone, location, notifications, screen capture, pointer lock: a viewer beside an
    // editor needs none of them, and asking the user about each is more risk than service.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
}

QWebEnginePage* GuardedPage::createWindow(WebWindowType)
{
    // No pop-ups: a page cannot open windows the program does not know about.
    return nullptr;
}

QStringList GuardedPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    if (!m_host)
        return {};
    const std::optional<QString> path = m_host->askUploadFile();
    return path ? QStringList{*path} : QStringList{};
}

void GuardedPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg)
{
    // A copy: the pane, and the handler with it, may go while the handler shows its box.
    const auto onAlert = m_pane->onAlert;
    if (onAlert)
        onAlert(securityOrigin, msg);
}

bool GuardedPage::javaScriptConfirm(const QUrl&, const QString&)
{
    // The program's dialogs offer no yes/no question; answering "cancel" is the side that lets a
    // page do nothing it was not told to.
    return false;
}

bool GuardedPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}

WebEnginePane::WebEnginePane(QWebEngineProfile* profile, platform::WebViewHost* host, QWidget* parent)
    : QWebEngineView(parent)
{
    setPage(new GuardedPage(profile, host, this, this));
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        if (onLoadFinished)
            onLoadFinished(ok);
    });
}

void WebEnginePane::loadAddress(const QString& address)
{
    QWebEngineView::load(QUrl(address));
}

QString WebEnginePane::currentAddress() const
{
    return QWebEngineView::url().toString();
}

void WebEnginePane::runEditAction(platform::WebEditAction action)
{
    switch (action) {
    case platform::WebEditAction::Copy:
        triggerPageAction(QWebEnginePage::Copy);
        break;
    case platform::WebEditAction::Cut:
        triggerPageAction(QWebEnginePage::Cut);
        break;
    case platform::WebEditAction::Paste:
        triggerPageAction(QWebEnginePage::Paste);
        break;
    case platform::WebEditAction::SelectAll:
        triggerPageAction(QWebEnginePage::SelectAll);
        break;
    case platform::WebEditAction::Clear:
        // The engine has no page action for deleting the selection; its editing command does it,
        // run in a world of its own so the page's scripts cannot stand in for it.
        page()->runJavaScript(QStringLiteral("document.execCommand('delete')"),
                              QWebEngineScript::ApplicationWorld);
        break;
    }
}

}  // namespace webview
