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

// Asks an X11 window manager to keep a shown top-level window above one other shown window of the
// program (WM_TRANSIENT_FOR naming it), as a tool palette stays above its document. Qt clears the
// mark as it shows a document window, and a manager ignores a mark that names a window it does
// not manage yet, so call it once both are shown and again after either is shown anew. Does
// nothing on other window systems.
void keepAboveOwner(QWidget* topLevel, QWidget* owner);

}  // namespace platform
