#pragma once

#include "platform/Color.h"
#include "platform/DragDrop.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

#include <QWidget>

namespace platform {

class Window;

// Which window edges a control keeps its distance to when the window changes size. A control locked
// to two opposite edges stretches.
struct Locks {
    bool left = true;
    bool top = true;
    bool right = false;
    bool bottom = false;

    static constexpr Locks all() { return {true, true, true, true}; }
    static constexpr Locks leftTop() { return {true, true, false, false}; }
};

// A control's place in window pixels. Sizes may go below zero while a window is small; the widget
// then shows nothing, and the logical size comes back when the window grows again.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The base of every control: a name, a place in its window with edge locks, visibility, enabled
// state and an Open event. Visual controls wrap a Qt widget; timers and players need none.
class Control : public QObject {
    Q_OBJECT
public:
    Control(Window* window, const QString& name, QWidget* widget, Bounds bounds, Locks locks);
    ~Control() override;

    const QString& Name() const { return m_name; }
    Window* window() const { return m_window; }
    QWidget* widget() const { return m_widget; }

    int Left() const { return m_bounds.left; }
    int Top() const { return m_bounds.top; }
    int Width() const { return m_bounds.width; }
    int Height() const { return m_bounds.height; }
    void setLeft(int v);
    void setTop(int v);
    void setWidth(int v);
    void setHeight(int v);
    void setBounds(Bounds b);
    Bounds bounds() const { return m_bounds; }
    Locks locks() const { return m_locks; }
    void setLocks(Locks l) { m_locks = l; }

    bool Visible() const { return m_visible; }
    void setVisible(bool v);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool e);

    // Repaints the control (erasing first when asked).
    virtual void Refresh(bool eraseBackground = true);

    // Places this control inside another one: positions stay window pixels, but the control moves,
    // clips and stacks with its parent, and what it does not take falls through to the parent.
    void setParentControl(Control* parent);
    Control* parentControl() const { return m_parent; }

    std::function<void()> onOpen;

    // Drops: the control takes pictures and files of the named file types (";"-joined names);
    // what it does not take falls through to what lies beneath it.
    void AcceptPictureDrop();
    void AcceptFileDrop(const QString& fileTypes);
    std::function<void(DragItem& item, int action)> onDropObject;

    // Built-in actions a focused control offers for menu items of the Edit menu ("EditCut",
    // "EditCopy", "EditPaste", "EditClear", "EditSelectAll"); false when it has none.
    virtual bool runEditAction(const QString& itemName) { return false; }
    // Handlers that a control registers under menu item names while it has the focus.
    void addFocusMenuHandler(const QString& itemName, std::function<void()> handler);
    bool runFocusMenuHandler(const QString& itemName);

    // Called by the window.
    void applyLocks(int dw, int dh);
    void raiseOpen();
    void syncWidget();

protected:
    void setWidget(QWidget* widget);
    // For controls that take no typing of their own (sliders, pop-up menus): a key typed while the
    // control has the focus goes to its window's KeyDown first, and a key the window consumes does
    // not reach the control. A control that takes typed text turns it off.
    void letWindowSeeKeysFirst(bool on = true) { m_windowSeesKeysFirst = on; }
    // Drag and drop events arrive at this widget (a scroll area's viewport, say) as well.
    void watchDropsOn(QWidget* widget);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Window* m_window;
    QString m_name;
    QPointer<QWidget> m_widget;
    Bounds m_bounds;
    Locks m_locks;
    bool m_visible = true;
    bool m_enabled = true;
    Control* m_parent = nullptr;
    QList<Control*> m_children;
    QList<QPair<QString, std::function<void()>>> m_focusHandlers;
    DropAcceptance m_drops;
    QList<QWidget*> m_dropWidgets;
    bool m_windowSeesKeysFirst = false;
};

}  // namespace platform
