#pragma once

#include "platform/WebView.h"

#include <QObject>
#include <QPointer>

class QWebEngineDownloadRequest;
class QWebEngineProfile;

namespace webview {

// The web engine module: one profile for every pane, made with the first one.
class WebEngineModule : public QObject, public platform::WebViewModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LumopadWebViewModule_iid)
    Q_INTERFACES(platform::WebViewModule)
public:
    void setHost(platform::WebViewHost* host) override { m_host = host; }
    platform::WebPane* createPane(QWidget* parent) override;

private:
    QWebEngineProfile* profile();
    void onDownloadRequested(QWebEngineDownloadRequest* request);

    platform::WebViewHost* m_host = nullptr;
    QPointer<QWebEngineProfile> m_profile;
};

}  // namespace webview
