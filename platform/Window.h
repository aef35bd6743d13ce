#pragma once

#include "platform/Application.h"
#include "platform/Color.h"
#include "platform/Control.h"
#include "platform/DragDrop.h"
#include "platform/Graphics.h"
#include "platform/KeyRepeat.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;
class QWidget;

namespace platform {

class ClientArea;
class MenuBarView;
class PushButton;
class WindowFrame;

enum class FrameKind {
    Document,      // an ordinary document window
    MovableModal,  // a dialog that ShowModal runs
    Floating,      // a small tool window that stays above the document windows
    PlainBox,      // a window without title bar
};

// A window's stored settings, applied when it is built.
struct WindowLayout {
    QString title;
    int width = 300;
    int height = 300;
    int minWidth = 64;
    int minHeight = 64;
    int maxWidth = 32000;
    int maxHeight = 32000;
    FrameKind frame = FrameKind::Document;
    bool closeBox = true;
    bool resizable = false;
    bool liveResize = false;
    bool minimizeBox = false;
    bool maximizeBox = false;
    std::optional<Color> backColor;  // none: the platform's background
    bool menuBarVisible = false;
    bool visible = true;
    bool centred = false;  // placed in the middle of the main screen
};

// The base of every window. Left, Top, Width and Height are the client area (below the menu bar) in
// screen pixels. The window's events are virtual functions named after them; controls are members
// built in the constructor, their handlers bound after their settings are applied.
class Window : public QObject {
    Q_OBJECT
public:
    explicit Window(const WindowLayout& layout);
    ~Window() override;

    int Left() const;
    int Top() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    int MinWidth() const { return m_layout.minWidth; }
    int MinHeight() const { return m_layout.minHeight; }

    QString Title() const;
    void setTitle(const QString& title);
    std::optional<Color> BackColor() const { return m_layout.backColor; }

    PicturePtr Backdrop() const { return m_backdrop; }
    void setBackdrop(PicturePtr picture);

    void Show();
    void Hide();
    // Runs the Close event, forgets the window at once (the accessor then makes a new one) and
    // destroys it once the running handler has returned.
    void Close();
    // Keeps the window above the owner until the owner closes, as a tool palette stays above its
    // document: under an X11 window manager the two are raised together, so a click on the owner
    // leaves this one in front of it, and another window brought forward covers both.
    void floatAbove(Window& owner);
    // Shows the window modally and returns when it is hidden or closed.
    void ShowModal();
    // Repaints the whole window; what was drawn straight on the window goes.
    void Refresh(bool eraseBackground = true);

    bool isClosed() const { return m_closed; }
    bool isVisible() const;
    bool isModalRunning() const { return m_modalRunning; }

    // Drawing straight on the window, outside its Paint event: it shows at once, above the controls,
    // and lasts until the next Refresh. Where a canvas that has a surface of its own covers the
    // window, it lands on that surface instead (see Canvas::graphics).
    Graphics& graphics();
    GraphicsState& graphicsState() { return m_graphicsState; }

    // Drops on the window itself (outside any control that takes them).
    void AcceptPictureDrop();
    void AcceptFileDrop(const QString& fileTypes);
    virtual void Event_DropObject(DragItem& item, int action) {}
    // A drag that starts in the window from the given rectangle (window pixels).
    DragItem NewDragItem(int left, int top, int width, int height);

    // Controls by name (null when none); controlNamed raises the nil-object error instead.
    Control* control(const QString& name) const;
    template <class C>
    C& controlNamed(const QString& name) const
    {
        C* c = qobject_cast<C*>(control(name));
        if (!c)
            throwNoControl(name);
        return *c;
    }
    const std::vector<Control*>& controls() const { return m_controls; }

    // Menu handlers registered under item names; they run while this window is in front.
    void addMenuHandler(const QString& itemName, std::function<bool()> handler);
    void addMenuHandler(const QString& itemName, MenuHandler handler);
    bool runMenuHandler(const QString& itemName, int index, bool& handled);
    bool hasMenuHandler(const QString& itemName) const { return m_menuHandlers.contains(itemName); }

    // The push buttons that Return and Escape press. By default Escape presses the first enabled
    // button marked Cancel; a window with several may name the one.
    void setEscapeButton(PushButton* button) { m_escapeButton = button; }

    // The order Tab moves the focus in, where it is not the order the controls were made in.
    void setTabOrder(std::initializer_list<Control*> controls);
    void setTabOrder(const std::vector<Control*>& controls);

    QWidget* widget() const;       // the client area, where controls and drawing live
    QWidget* frameWidget() const;  // the top-level window
    const WindowLayout& layout() const { return m_layout; }
    // While KeyDown runs: whether the key comes from a held key's repetition, however the window
    // system delivered it.
    bool keyIsAutoRepeat() const { return m_keyAutoRepeat; }

    // The shared paint rule: when a backdrop picture is set, draw it scaled over the whole area.
    static void PaintStretchedBackdrop(Graphics& g, const PicturePtr& backdrop, int width, int height);
    void PaintStretchedBackdrop(Graphics& g) { PaintStretchedBackdrop(g, m_backdrop, m_width, m_height); }

    // Events.
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    virtual bool Event_CancelClose(bool appQuitting) { return false; }
    virtual void Event_Paint(Graphics& g) {}
    virtual void Event_Resizing() {}
    virtual void Event_Resized() {}
    virtual bool Event_MouseDown(int x, int y) { return false; }
    virtual void Event_MouseEnter() {}
    // The typed key as text: its character, or for the arrow keys the characters 28 to 31 (left,
    // right, up, down). Returns whether the key is consumed.
    virtual bool Event_KeyDown(const QString& key) { return false; }
    virtual void Event_EnableMenuItems() {}
    virtual void Event_Activate() {}

    // Used by the platform.
    void openAndShow();  // controls' Open events, then the window's, then Show when visible
    // While the program starts, a window shown is put on the screen only once the start is over
    // (see holdShowsUntilStarted): shown and then placed, it would be moved on the screen, and
    // the window system copies a window at every move. It counts as visible meanwhile.
    void showHeld();
    void requestCloseByUser();  // the close box: close request, then Close
    void registerControl(Control* control);
    void clientResized(int width, int height);  // a size the user or the system gave the window
    void frameMoved();
    bool acceptsDrop(const class QMimeData* data) const;
    std::optional<DragItem> dropItemFor(const class QMimeData* data) const;
    bool pressDefaultButton();
    bool pressEscapeButton();
    // Raises KeyDown for a typed key; returns whether the window consumed it.
    bool raiseKeyDown(const QKeyEvent& event);
    // A key released in the window, or in a control that leaves its releases to the window.
    void keyReleased(const QKeyEvent& event) { m_keyRepeat.released(event); }

signals:
    void shown();  // put on the screen: under an X11 window manager, once the manager has taken it
    void hidden();
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Creates a control of this window. The arguments after the name go to the control's constructor.
    template <class C, class... Args>
    C* add(const QString& name, Bounds bounds, Locks locks, Args&&... args)
    {
        auto* c = new C(this, name, bounds, locks, std::forward<Args>(args)...);
        return c;
    }

private:
    friend class ClientArea;
    friend class WindowFrame;
    [[noreturn]] static void throwNoControl(const QString& name);
    void applySize(int width, int height, bool byUser);
    void overlayChanged(const QRect& area);
    void clearOverlay(const QRect& area);
    void placeFrame();
    int menuBarHeight() const;
    void keepAboveOwnerOnScreen();

    WindowLayout m_layout;
    WindowFrame* m_frame = nullptr;
    ClientArea* m_client = nullptr;
    MenuBarView* m_menuView = nullptr;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    bool m_placed = false;
    bool m_closing = false;
    bool m_closed = false;
    bool m_modalRunning = false;
    bool m_keyAutoRepeat = false;
    KeyRepeat m_keyRepeat;
    bool m_showHeld = false;  // shown while the program starts, not on the screen yet
    bool m_onScreen = false;  // exposed by the window system since it was last shown
    PicturePtr m_backdrop;
    GraphicsState m_graphicsState;
    std::unique_ptr<QImage> m_overlay;
    std::unique_ptr<Graphics> m_overlayGraphics;
    std::vector<Control*> m_controls;
    QHash<QString, MenuHandler> m_menuHandlers;
    PushButton* m_escapeButton = nullptr;
    DropAcceptance m_drops;
    QPointer<Window> m_owner;  // the window this one floats above
    QMetaObject::Connection m_ownerShown;
    QMetaObject::Connection m_ownerClosed;
};

// Windows shown from now on wait until showHeldWindows puts them on the screen, in the order they
// were shown, at the places they have then. A dialog shows them first: it never runs over windows
// that are missing from the screen.
void holdShowsUntilStarted();
void showHeldWindows();

// The implicit instance of a window class: the first use creates the window (registered before any of
// its Open events runs, so an Open that reaches its own window gets this one), runs its Open events
// and shows it; after Close the next use creates a new one.
template <class W>
class ImplicitInstance {
public:
    static W& instance()
    {
        if (W* w = existing())
            return *w;
        W* w = new W();
        slot() = w;
        w->openAndShow();
        return *w;
    }
    // The open instance, or null; never creates one.
    static W* existing()
    {
        W* w = slot().data();
        return (w && !w->isClosed()) ? w : nullptr;
    }

private:
    static QPointer<W>& slot()
    {
        static QPointer<W> s;
        return s;
    }
};

// A further window of a class (the editor's File New): made, opened and shown like an implicit
// instance, but not remembered by the accessor.
template <class W>
W* createWindow()
{
    W* w = new W();
    w->openAndShow();
    return w;
}

}  // namespace platform
