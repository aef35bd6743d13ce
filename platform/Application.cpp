#include "platform/Application.h"

#include "platform/Control.h"
#include "platform/Errors.h"
#include "platform/Menu.h"
#include "platform/QtTranslations.h"
#include "platform/Window.h"
#include "platform/WindowWidgets.h"

#include <QApplication>
#include <QLocale>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTimer>

namespace platform {

Application* Application::s_instance = nullptr;

Application::Application()
{
    s_instance = this;
    if (qApp)
        qApp->installEventFilter(this);
}

Application::~Application()
{
    if (s_instance == this)
        s_instance = nullptr;
}

Application* Application::instance()
{
    return s_instance;
}

void Application::addMenuHandler(const QString& itemName, std::function<bool()> handler)
{
    m_handlers.insert(itemName, [handler = std::move(handler)](int) { return handler(); });
}

void Application::addMenuHandler(const QString& itemName, MenuHandler handler)
{
    m_handlers.insert(itemName, std::move(handler));
}

void Application::updateMenus()
{
    if (!m_menuBar)
        return;
    std::vector<MenuItem*> pending{m_menuBar};
    while (!pending.empty()) {
        MenuItem* item = pending.back();
        pending.pop_back();
        if (item != m_menuBar)
            item->Enabled = item->AutoEnable;
        for (const auto& c : item->children())
            pending.push_back(c.get());
    }
    if (Window* front = frontWindow())
        guarded([front] { front->Event_EnableMenuItems(); });
    guarded([this] { Event_EnableMenuItems(); });
}

bool Application::runHandler(const QHash<QString, MenuHandler>& table, const MenuItem& item, bool& handled)
{
    const auto it = table.constFind(item.Name);
    if (it == table.constEnd()) {
        handled = false;
        return false;
    }
    handled = true;
    const MenuHandler handler = *it;
    return handler(item.Index);
}

namespace {

Control* focusedControlOf(Window* window)
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        const QVariant v = w->property("platformControl");
        if (v.isValid()) {
            auto* control = qobject_cast<Control*>(v.value<QObject*>());
            if (control && control->window() == window)
                return control;
        }
    }
    return nullptr;
}

}  // namespace

void Application::chooseMenuItem(MenuItem& item)
{
    if (item.isSeparator() || item.hasChildren())
        return;
    Window* front = frontWindow();
    bool handled = false;
    bool result = false;
    const int quitsBefore = m_quitRequests;
    guarded([&] {
        if (front)
            result = front->runMenuHandler(item.Name, item.Index, handled);
        if (!handled && front) {
            if (Control* focused = focusedControlOf(front)) {
                handled = focused->runFocusMenuHandler(item.Name) || focused->runEditAction(item.Name);
                result = handled;
            }
        }
        if (!handled)
            result = runHandler(m_handlers, item, handled);
    });
    // A handler that ran the quit itself has had its answer: a refused quit is not asked again.
    if (item.kind() == MenuItem::Kind::Quit && !(handled && result) && m_quitRequests == quitsBefore)
        Quit();
}

bool Application::handleShortcutKey(QKeyEvent* event)
{
    if (!m_menuBar)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods != Qt::ControlModifier)
        return false;
    const int key = event->key();
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    // While a modal dialog runs the menus are inert, and its own fields keep their Ctrl keys.
    if (QApplication::activeModalWidget())
        return false;
    MenuItem* item = m_menuBar->itemForShortcut(static_cast<char>('A' + (key - Qt::Key_A)));
    if (!item)
        return false;
    updateMenus();
    if (item->Enabled)
        chooseMenuItem(*item);
    return true;
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        if (!watched->isWidgetType())
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            // Claim our shortcuts so that no Qt shortcut takes them; the key press follows.
            if (m_menuBar && !QApplication::activeModalWidget()
                && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && key->key() >= Qt::Key_A
                && key->key() <= Qt::Key_Z
                && m_menuBar->itemForShortcut(static_cast<char>('A' + (key->key() - Qt::Key_A)))) {
                event->accept();
                return true;
            }
            break;
        }
        if (handleShortcutKey(key))
            return true;
        break;
    }
    case QEvent::ApplicationActivate:
        if (watched == qApp)
            guarded([this] { Event_Activate(); });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void Application::Quit()
{
    ++m_quitRequests;
    if (m_quitting || m_hasQuit)
        return;
    m_quitting = true;

    const QList<QPointer<Window>> asked = m_windows;
    for (const QPointer<Window>& w : asked) {
        if (!w || w->isClosed())
            continue;
        const bool keepOpen = guardedResult<bool>(false, [&] { return w->Event_CancelClose(true); });
        if (keepOpen) {
            m_quitting = false;
            return;
        }
    }

    guarded([this] { Event_Close(); });

    // Closing a window may reach others through their accessors (and so create them): go on
    // until none is left.
    for (int pass = 0; pass < 8; ++pass) {
        const QList<Window*> remaining = windows();
        if (remaining.isEmpty())
            break;
        for (Window* w : remaining) {
            if (w && !w->isClosed())
                w->Close();
        }
    }
    m_hasQuit = true;
    m_quitting = false;
    QCoreApplication::exit(0);
}

QList<Window*> Application::windows() const
{
    QList<Window*> out;
    for (const QPointer<Window>& w : m_windows) {
        if (w && !w->isClosed())
            out << w.data();
    }
    return out;
}

int Application::WindowCount() const
{
    return static_cast<int>(windows().size());
}

Window* Application::WindowAt(int index) const
{
    const QList<Window*> list = windows();
    if (index < 0 || index >= list.size())
        return nullptr;
    return list.at(index);
}

Window* Application::frontWindow() const
{
    for (const QPointer<Window>& w : m_windows) {
        if (w && !w->isClosed() && w->isVisible())
            return w.data();
    }
    return nullptr;
}

void Application::windowCreated(Window* window)
{
    m_windows.append(window);
}

void Application::windowActivated(Window* window)
{
    const qsizetype at = m_windows.indexOf(window);
    if (at > 0)
        m_windows.move(at, 0);
    else if (at < 0)
        m_windows.prepend(window);
}

void Application::windowClosed(Window* window, bool byUser)
{
    m_windows.removeAll(window);
    m_windows.removeAll(nullptr);
    if (!byUser || !m_quitOnLastWindowClosed || m_quitting || m_hasQuit)
        return;
    // Quit once the user has closed the last window, after the close has run its course.
    QTimer::singleShot(0, this, [this] {
        if (frontWindow() == nullptr && !m_quitting && !m_hasQuit)
            Quit();
    });
}

void Application::launch(const QStringList& documentPaths)
{
    guarded([this] { Event_Open(); });
    showHeldWindows();
    for (const QString& path : documentPaths) {
        if (m_hasQuit)
            return;
        // A relative path names a file in the folder the program was started from.
        const FolderItem item(QFileInfo(path).absoluteFilePath());
        guarded([&] { Event_OpenDocument(&item); });
    }
}

int run(int argc, char** argv, const std::function<void()>& startup)
{
    // Windows place themselves: the X11 platform lets a program do that, Wayland does not.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    // No Qt::AA_ShareOpenGLContexts here: it would make a GL context, and load the GL driver, at
    // every start. The HTML viewer makes the shared context when the first browser opens.

    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumopad"));
    QApplication::setQuitOnLastWindowClosed(false);
    installQtTranslations(QLocale::system(), &qapp);

    // The start shows its windows and then places them: put on the screen at once, each would be
    // moved there, and moving a window on the screen costs the window system a copy of it.
    holdShowsUntilStarted();
    guarded(startup);
    Application* app = Application::instance();
    if (!app)
        return 1;
    app->launch(QCoreApplication::arguments().mid(1));
    if (app->hasQuit())
        return 0;
    app->setQuitOnLastWindowClosed(true);
    return qapp.exec();
}

}  // namespace platform
