#include "editor/FindWindow.h"

namespace {
platform::WindowLayout findLayout()
{
    platform::WindowLayout l;
    l.width = 311;
    l.height = 130;
    l.backColor = platform::RGB(0, 0, 64);
    l.menuBarVisible = true;
    return l;
}
}  // namespace

FindWindow::FindWindow()
    : Window(findLayout())
{
}
