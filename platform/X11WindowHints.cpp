/*
 * Writes the X11 WM_TRANSIENT_FOR property on Qt top-level windows so that a window manager keeps
 * them stacked above their group or an owner. Both public functions fetch the application's xcb
 * connection first and return without effect when it is missing or a widget is null. Each then
 * writes the property through one helper.
 */
#include "platform/X11WindowHints.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

namespace {

// Null on any platform other than xcb, or when Qt offers no X11 native interface.
xcb_connection_t* x11Connection()
{
    // Only the xcb platform talks to the window manager (the offscreen one answers for X11 too).
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

void setTransientFor(xcb_connection_t* connection, xcb_window_t window, xcb_window_t owner)
{
    // Replace mode, format 32 and one element: the property then holds exactly the owner's window
    // id.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &owner);
    // Flushing sends the request to the server now instead of leaving it queued on the connection.
    xcb_flush(connection);
}

}  // namespace

void keepAboveItsGroup(QWidget* topLevel)
{
    xcb_connection_t* connection = x11Connection();
    if (!topLevel || !connection)
        return;
    const auto window = static_cast<xcb_window_t>(topLevel->winId());
    // The tree query serves only to learn the root of the window's screen; its reply is malloc'd,
    // hence the free below, and on failure nothing is written.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree)
        return;
    const xcb_window_t root = tree->root;
    free(tree);
    setTransientFor(connection, window, root);
}

void keepAboveOwner(QWidget* topLevel, QWidget* owner)
{
    xcb_connection_t* connection = x11Connection();
    if (!topLevel || !owner || !connection)
        return;
    setTransientFor(connection, static_cast<xcb_window_t>(topLevel->winId()), static_cast<xcb_window_t>(owner->winId()));
}

}  // namespace platform
