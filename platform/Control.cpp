/*
 * Ties a control to its window and, for visual controls, to one Qt widget, whose geometry,
 * visibility and enabled state follow the control's own fields. The constructor registers the
 * control with its window, and setWidget moves the widget into the window and tags it so that a
 * focused widget can be traced back to its control. syncWidget turns window-pixel bounds into
 * parent-relative widget geometry and recurses into child controls. The event filter passes keys
 * to the window first when that is switched on, and turns drag-and-drop on watched widgets into
 * onDropObject calls.
 */
#include "platform/Control.h"

#include "platform/Window.h"

#include "platform/Errors.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace platform {

Control::Control(Window* window, const QString& name, QWidget* widget, Bounds bounds, Locks locks)
    : QObject(window)
    , m_window(window)
    , m_name(name)
    , m_bounds(bounds)
    , m_locks(locks)
{
    setObjectName(name);
    window->registerControl(this);
    if (widget)
        setWidget(widget);
}

Control::~Control()
{
    // Both directions of the parent link are cut, so neither side keeps a pointer to a destroyed
    // control.
    if (m_parent)
        m_parent->m_children.removeAll(this);
    for (Control* child : m_children)
        child->m_parent = nullptr;
}

void Control::setWidget(QWidget* widget)
{
    m_widget = widget;
    widget->setParent(m_window->widget());
    // Application's focus lookup walks up from the focused widget to this property to find the
    // control.
    widget->setProperty("platformControl", QVariant::fromValue<QObject*>(this));
    widget->setObjectName(m_name);
    syncWidget();
    widget->setVisible(m_visible);
    watchDropsOn(widget);
}

void Control::watchDropsOn(QWidget* widget)
{
    m_dropWidgets << widget;
    widget->installEventFilter(this);
    // Drop kinds accepted before this widget was watched apply to it at once; later Accept calls
    // switch on every watched widget.
    if (m_drops.acceptsSomething())
        widget->setAcceptDrops(true);
}

void Control::AcceptPictureDrop()
{
    m_drops.acceptPictures();
    for (QWidget* w : m_dropWidgets)
        w->setAcceptDrops(true);
}

void Control::AcceptFileDrop(const QString& fileTypes)
{
    m_drops.acceptFiles(fileTypes);
    for (QWidget* w : m_dropWidgets)
        w->setAcceptDrops(true);
}

bool Control::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The window's KeyDown result is the filter's answer: true consumes the key before the widget
    // sees it.
    if (type == QEvent::KeyPress && m_windowSeesKeysFirst && watched == m_widget)
        return m_window->raiseKeyDown(*static_cast<QKeyEvent*>(event));
    if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
        && m_drops.acceptsSomething() && m_dropWidgets.contains(static_cast<QWidget*>(watched))) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (type != QEvent::Drop) {
            // Enter and move only check the data's kind; the DragItem is built only when the drop
            // lands.
            if (!m_drops.accepts(drop->mimeData()))
                return false;  // not ours: the widget's own handling, or whatever lies beneath
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
        std::optional<DragItem> item = m_drops.itemFor(drop->mimeData());
        if (!item)
            return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The action argument passed is always 0.
        if (onDropObject)
            guarded([&] { onDropObject(*item, 0); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void Control::setLeft(int v)
{
    m_bounds.left = v;
    syncWidget();
}

void Control::setTop(int v)
{
    m_bounds.top = v;
    syncWidget();
}

void Control::setWidth(int v)
{
    m_bounds.width = v;
    syncWidget();
}

void Control::setHeight(int v)
{
    m_bounds.height = v;
    syncWidget();
}

void Control::setBounds(Bounds b)
{
    m_bounds = b;
    syncWidget();
}

void Control::setVisible(bool v)
{
    m_visible = v;
    if (m_widget)
        m_widget->setVisible(v);
}

void Control::setEnabled(bool e)
{
    m_enabled = e;
    if (m_widget)
        m_widget->setEnabled(e);
}

void Control::Refresh(bool eraseBackground)
{
    (void)eraseBackground;
    if (m_widget)
        m_widget->update();
}

void Control::setParentControl(Control* parent)
{
    if (m_parent)
        m_parent->m_children.removeAll(this);
    m_parent = parent;
    if (parent)
        parent->m_children.append(this);
    if (m_widget) {
        // A parent without a widget leaves the widget directly in the window.
        m_widget->setParent(parent && parent->widget() ? parent->widget() : m_window->widget());
        syncWidget();
        m_widget->setVisible(m_visible);
    }
}

void Control::syncWidget()
{
    if (m_widget) {
        int ox = 0;
        int oy = 0;
        // A parent at left 100 and a child at left 130 give the child's widget x = 30.
        if (m_parent) {
            ox = m_parent->Left();
            oy = m_parent->Top();
        }
        // Negative logical sizes are clamped to zero for the widget only; m_bounds keeps them.
        m_widget->setGeometry(m_bounds.left - ox, m_bounds.top - oy, std::max(0, m_bounds.width),
                              std::max(0, m_bounds.height));
    }
    // Child widgets are placed relative to this control, so they must be placed again whenever it
    // moves.
    for (Control* child : m_children)
        child->syncWidget();
}

void Control::applyLocks(int dw, int dh)
{
    // If the window grows by 20, a control locked left and right gets 20 wider, one locked right
    // only moves 20 right, and the rest stay.
    if (m_locks.left && m_locks.right)
        m_bounds.width += dw;
    else if (m_locks.right)
        m_bounds.left += dw;
    if (m_locks.top && m_locks.bottom)
        m_bounds.height += dh;
    else if (m_locks.bottom)
        m_bounds.top += dh;
    syncWidget();
}

void Control::raiseOpen()
{
    if (onOpen)
        onOpen();
}

void Control::addFocusMenuHandler(const QString& itemName, std::function<void()> handler)
{
    m_focusHandlers.append({itemName, std::move(handler)});
}

bool Control::runFocusMenuHandler(const QString& itemName)
{
    // The first handler registered under the name runs, and only that one.
    for (const auto& [name, handler] : m_focusHandlers) {
        if (name == itemName) {
            handler();
            return true;
        }
    }
    return false;
}

}  // namespace platform
