/*
 * Builds the application for one test and tears it down afterwards. The constructor points the
 * folders and random seed at test values, resets the menu, runs _Startup and, if asked, sends the
 * Open event. The destructor closes windows, runs pending deletions, deletes the application and
 * resets the menu and the clock.
 */
#include "tests/support/AppFixture.h"

#include "platform/FolderItem.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/Window.h"
#include "shell/App.h"
#include "shell/Menu.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

AppFixture::AppFixture(Start start)
    : m_dialogs(std::make_unique<ScriptedDialogs>())
{
    // Set before _Startup so the start-up routine reads these folders and this seed.
    platform::setApplicationFolderForTesting(m_folder.path());
    platform::setResourcesFolderForTesting(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources")));
    platform::setRandomSeedForTesting(1);
    Menu::resetForTesting();
    _Startup();
    if (start == Start::WithOpenEvent)
        App::instance().Event_Open();
}

AppFixture::~AppFixture()
{
    if (auto* app = platform::Application::instance()) {
        // Up to eight passes, because closing one window can open others: closing the statistics
        // window shows the clock and viewer again.
        for (int pass = 0; pass < 8; ++pass) {
            const auto windows = app->windows();
            if (windows.isEmpty())
                break;
            for (platform::Window* w : windows)
                w->Close();
        }
        flushDeletes();
        delete app;
    }
    Menu::resetForTesting();
    platform::setNowForTesting(QDateTime());
    flushDeletes();
}

App& AppFixture::app() const
{
    return App::instance();
}

bool AppFixture::choose(const QString& itemName, int index)
{
    App& app = App::instance();
    platform::MenuItem& item = index < 0 ? app.menuBar()->item(itemName) : app.menuBar()->item(itemName, index);
    // Menus are updated first so Enabled reflects the current state.
    app.updateMenus();
    if (!item.Enabled)
        return false;
    app.chooseMenuItem(item);
    return true;
}

void AppFixture::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
