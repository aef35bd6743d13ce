#include "platform/webview/WebEngineModule.h"

#include "platform/webview/EngineStartUp.h"
#include "platform/webview/WebEnginePane.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace webview {

platform::WebPane* WebEngineModule::createPane(QWidget* parent)
{
    return new WebEnginePane(profile(), m_host, parent);
}

QWebEngineProfile* WebEngineModule::profile()
{
    if (m_profile)
        return m_profile;
    // The engine starts with the first profile.
    prepareEngineStart();
    // A profile without a storage name is off the record: cookies, cache and history stay in memory
    // and go with the program, so two panes beside an editor leave no browsing trail on disk.
    // Owned by the application object so it goes before the engine shuts down at exit.
    m_profile = new QWebEngineProfile(QCoreApplication::instance());
    QWebEngineSettings* settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    connect(m_profile, &QWebEngineProfile::downloadRequested, this, &WebEngineModule::onDownloadRequested);
    return m_profile;
}

void WebEngineModule::onDownloadRequested(QWebEngineDownloadRequest* request)
{
    // A download not accepted before this returns is cancelled by the engine, so nothing reaches the
    // disk unless the user chose a place for it.
    const std::optional<QString> path = m_host ? m_host->askDownloadPath(request->downloadFileName())
                                               : std::nullopt;
    if (!path) {
        request->cancel();
        return;
    }
    const QFileInfo target(*path);
    request->setDownloadDirectory(target.absolutePath());
    request->setDownloadFileName(target.fileName());
    request->accept();
}

}  // namespace webview
