/*
 * Runs the program through platform::run with _Startup, which registers the file types, makes the
 * App with the shared Menu bar, binds the DoURL and Expower items and makes the text window. These
 * steps run in that order because the handlers look the App up. Opening fills the font menu,
 * places the accessory windows and reads the settings. Closing writes the settings, closes windows
 * and quits.
 */
#include "shell/App.h"

#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "accessories/ExWindow.h"
#include "accessories/PowerWindow.h"
#include "accessories/URLWindow.h"
#include "accessories/catWindow.h"
#include "editor/TextWindow.h"
#include "notekeyboard/ZOZEV.h"
#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/Menu.h"
#include "shell/FileTypes.h"
#include "shell/Menu.h"
#include "shell/SettingsFile.h"
#include "shell/WindowPlacement.h"

using platform::Application;

App::App() = default;
App::~App() = default;

App& App::instance()
{
    // Valid only once _NewAppInstance has made the App, and it assumes the platform's one
    // application object is an App.
    return static_cast<App&>(platform::deref(Application::instance(), "no application object"));
}

void App::Event_Activate()
{
}

void App::Event_EnableMenuItems()
{
    // The card item is built with AutoEnable off, so it is switched on here each time menu items
    // are enabled.
    menuBar()->item(QStringLiteral("Expower")).Enabled = true;
}

void App::Event_Open()
{
    platform::silently([this] {
        MyPitch = 60;
        // The note keyboard's settings as its opening leaves them, without making its window: made
        // and closed at once it cost every start its keys and controls, and a window mapped and
        // destroyed on the screen. Silencing its last note here would do nothing either: no note has sounded.
        ZOZEV::applyOpeningSettings(*this);

        // Element 0 comes from the menu builder, and the loop adds one element per further font:
        // with three fonts, new elements take fonts 1 and 2. With one font it adds none.
        menuBar()->item(QStringLiteral("FontFontname"), 0).Text = platform::Font(0);
        for (int i = 1; i <= platform::FontCount() - 1; ++i) {
            // Its constructor installs it on the menu bar, so the pointer is not kept here.
            auto* element = new FontFontname();
            element->Text = platform::Font(i);
            DoEvents();
        }

        Clock1::instance().Show();
        catWindow::instance().Show();
        ClkWin = true;
        DrawWin = false;
        if (ClkWin)
            place(Clock1::instance(), {40, 660, 171, 146});
        if (CanWin)
            place(CanvasWindow::instance(), {245, 640, 219, 219});
        if (CatWin)
            place(catWindow::instance(), {245, 640, 220, 200});
        place(TextWindow::instance(), {45, 60, 545, 549});
        Msize = true;
        SettingsFile::read();
    });
}

void App::Event_Close()
{
    platform::silently([this] {
        SettingsFile::write();
        Clock1::instance().Close();
        CanvasWindow::instance().Close();
        ClkWin = false;
        CanWin = false;
        Quit();
    });
}

void App::Event_OpenDocument(const platform::FolderItem* item)
{
    TextWindow::openDocument(item);
}

bool App::_DoURL_Action()
{
    URLWindow::instance().Show();
    return false;
}

bool App::_Expower_Action()
{
    // PowerWin says which set is up. When it is false, this closes the clock, canvas and cat
    // windows and shows the power and ex windows. When it is true, it does the reverse, but
    // without showing the canvas again.
    if (!PowerWin) {
        Clock1::instance().Close();
        CanvasWindow::instance().Close();
        catWindow::instance().Close();
        PowerWindow::instance().Show();
        ExWindow::instance().Show();
        PowerWin = true;
    } else {
        Clock1::instance().Show();
        catWindow::instance().Show();
        PowerWindow::instance().Close();
        ExWindow::instance().Close();
        PowerWin = false;
    }
    return false;
}

void _NewAppInstance()
{
    auto* app = new App();
    app->setMenuBar(&Menu::instance());
}

void _ApplicationAddMenuHandlers()
{
    App& app = App::instance();
    app.addMenuHandler(QStringLiteral("DoURL"), std::function<bool()>([&app] { return app._DoURL_Action(); }));
    app.addMenuHandler(QStringLiteral("Expower"), std::function<bool()>([&app] { return app._Expower_Action(); }));
}

void _MakeDefaultView()
{
    TextWindow::instance();
}

void _Startup()
{
    // Each step needs the one before it: the menu handlers and the default view look up the App
    // that _NewAppInstance makes.
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
    _MakeDefaultView();
}

int _Main(int argc, char** argv)
{
    return platform::run(argc, argv, _Startup);
}
