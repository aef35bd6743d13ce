#include "platform/webview/WebEnginePane.h"

#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace webview {

namespace {
// How long a page must leave dialogs alone before it may show one again.
constexpr int kDialogQuietMilliseconds = 10000;
}  // namespace

GuardedPage::GuardedPage(QWebEngineProfile* profile, platform::WebViewHost* host, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_host(host)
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
    if (!m_host)
        return;
    const bool sameOrigin = securityOrigin == m_lastDialogOrigin;
    if (sameOrigin && !m_dialogsQuietUntil.hasExpired()) {
        // Still asking: the quiet time starts again, and the page goes on as if the user had answered.
        m_dialogsQuietUntil.setRemainingTime(kDialogQuietMilliseconds);
        return;
    }
    const QPointer<GuardedPage> alive(this);
    m_host->showPageAlert(msg);
    if (!alive)
        return;  // the pane went while the box was open
    // Counted from when the box closes: the user's reading time is not the page's quiet time.
    m_lastDialogOrigin = securityOrigin;
    m_dialogsQuietUntil.setRemainingTime(kDialogQuietMilliseconds);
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
    setPage(new GuardedPage(profile, host, this));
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
