#include "statistics/C2Window.h"

#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "shell/App.h"

namespace {
platform::WindowLayout statisticsLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("Lumo-Statistics");
    l.width = 1019;
    l.height = 290;
    l.maxWidth = 1020;
    l.maxHeight = 320;
    l.resizable = true;
    l.minimizeBox = true;
    l.maximizeBox = true;
    l.menuBarVisible = true;
    return l;
}
}  // namespace

C2Window::C2Window()
    : Window(statisticsLayout())
{
}

void C2Window::Event_Open()
{
    Clock1::instance().Close();
    CanvasWindow::instance().Close();
    setTop(45);
    setLeft(10);
    App::instance().C2Win = true;
}

void C2Window::Event_Close()
{
    App::instance().C2Win = false;
    Clock1::instance().Show();
    CanvasWindow::instance().Show();
}
