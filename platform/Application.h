#pragma once

#include "platform/FolderItem.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QKeyEvent;

namespace platform {

class MenuBar;
class MenuItem;
class Window;

// A menu handler receives the chosen element's index (item arrays) or -1, and returns whether it
// handled the command.
using MenuHandler = std::function<bool(int index)>;

// The application object. One exists per process; the program derives its own from it.
class Application : public QObject {
    Q_OBJECT
public:
    Application();
    ~Application() override;

    static Application* instance();

    // Events the program handles.
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual void Event_EnableMenuItems() {}
    virtual void Event_Activate() {}
    virtual void Event_OpenDocument(const FolderItem* item) {}

    // The shared menu bar (the application's and every window's).
    MenuBar* menuBar() const { return m_menuBar; }
    void setMenuBar(MenuBar* bar) { m_menuBar = bar; }

    void addMenuHandler(const QString& itemName, std::function<bool()> handler);
    void addMenuHandler(const QString& itemName, MenuHandler handler);

    // The enabling rule: every item takes its AutoEnable, then the front window's and then the
    // application's EnableMenuItems run.
    void updateMenus();
    // Routes a chosen item: the front window's handler, else the focused control's built-in edit
    // action, else the application's handler; the quit item quits when nothing handled it.
    void chooseMenuItem(MenuItem& item);
    // Acts on Ctrl + letter when a menu item carries it. Returns whether the key was a menu shortcut
    // (it is then consumed, whether or not the item was enabled).
    bool handleShortcutKey(QKeyEvent* event);

    // The platform's quit: every window's close request, front to back (a refusal stops the quit),
    // then the application's Close event, then the remaining windows close and the program exits
    // with code 0.
    void Quit();
    bool isQuitting() const { return m_quitting; }
    bool hasQuit() const { return m_hasQuit; }

    // What the platform does once the start-up routine has run: the Open event, then an OpenDocument
    // event for each document the system handed over at start (on Linux, the paths given on the
    // command line).
    void launch(const QStringList& documentPaths);

    // Quit when the user closes the last window (the program's default; tests switch it off).
    void setQuitOnLastWindowClosed(bool on) { m_quitOnLastWindowClosed = on; }

    // Open windows, frontmost first.
    QList<Window*> windows() const;
    int WindowCount() const;
    Window* WindowAt(int index) const;  // null outside 0..WindowCount()-1
    Window* frontWindow() const;

    // The background-task hook that long loops pass once per pass. It does nothing: no handler
    // dispatches events itself.
    static void DoEvents() {}

    // Called by windows.
    void windowCreated(Window* window);
    void windowActivated(Window* window);
    void windowClosed(Window* window, bool byUser);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool runHandler(const QHash<QString, MenuHandler>& table, const MenuItem& item, bool& handled);

    static Application* s_instance;
    MenuBar* m_menuBar = nullptr;
    QHash<QString, MenuHandler> m_handlers;
    QList<QPointer<Window>> m_windows;  // frontmost first
    int m_quitRequests = 0;  // how often Quit has been called
    bool m_quitting = false;
    bool m_hasQuit = false;
    bool m_quitOnLastWindowClosed = false;
};

// Program entry: builds the Qt application, runs the start-up routine, raises the application's
// Open event, hands each path given on the command line to OpenDocument, then runs the event loop.
int run(int argc, char** argv, const std::function<void()>& startup);

}  // namespace platform
