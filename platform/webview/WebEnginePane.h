#pragma once

#include "platform/WebView.h"

#include <QWebEnginePage>
#include <QWebEngineView>

class QWebEngineProfile;

namespace webview {

// A page that keeps the engine's own dialogs and windows out of the program: every question goes to
// the host and every alert to the pane's owner, so the program's dialog rules (plain text, one place
// to answer them) hold for pages too.
class GuardedPage : public QWebEnginePage {
    Q_OBJECT
public:
    GuardedPage(QWebEngineProfile* profile, platform::WebViewHost* host, platform::WebPane* pane, QObject* parent);

protected:
    QWebEnginePage* createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg, const QString& defaultValue,
                          QString* result) override;

private:
    platform::WebViewHost* m_host;
    platform::WebPane* m_pane;
};

class WebEnginePane : public QWebEngineView, public platform::WebPane {
    Q_OBJECT
public:
    WebEnginePane(QWebEngineProfile* profile, platform::WebViewHost* host, QWidget* parent);

    QWidget* widget() override { return this; }
    void loadAddress(const QString& address) override;
    QString currentAddress() const override;
    void runEditAction(platform::WebEditAction action) override;
};

}  // namespace webview
