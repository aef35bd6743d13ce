#pragma once

class QWidget;

namespace platform {

// Asks an X11 window manager to keep a shown top-level window above every other window of the
// program, and only of the program: it becomes a transient for its whole window group (the
// freedesktop window-manager hints: WM_TRANSIENT_FOR naming the root window). Qt marks a tool window
// transient for its hidden client leader window instead, which managers do not take as the group,
// so the window sinks below a document window that the user brings forward. Call it after each
// show, since showing writes Qt's mark again. Does nothing on other window systems.
void keepAboveItsGroup(QWidget* topLevel);

}  // namespace platform
