#include "accessories/URLWindow.h"

namespace {
platform::WindowLayout browserLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("Lumo-Browser");
    l.width = 800;
    l.height = 566;
    l.resizable = true;
    l.liveResize = true;
    l.backColor = platform::RGB(0, 0, 0);
    return l;
}
}  // namespace

URLWindow::URLWindow()
    : Window(browserLayout())
{
}
