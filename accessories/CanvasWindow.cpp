#include "accessories/CanvasWindow.h"

#include "shell/App.h"

namespace {
platform::WindowLayout viewerLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("Lumo-Viewer");
    l.width = 219;
    l.height = 219;
    l.frame = platform::FrameKind::Floating;
    l.resizable = true;
    l.minimizeBox = true;
    l.maximizeBox = true;
    l.backColor = platform::RGB(64, 0, 0);
    l.menuBarVisible = true;
    return l;
}
}  // namespace

CanvasWindow::CanvasWindow()
    : Window(viewerLayout())
{
}

void CanvasWindow::Event_Open()
{
    setTop(245);
    setLeft(565);
    App::instance().CanWin = true;
}

void CanvasWindow::Event_Close()
{
    App::instance().CanWin = false;
}
