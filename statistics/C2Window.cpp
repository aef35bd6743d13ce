#include "statistics/C2Window.h"

#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "shell/App.h"

namespace {
platform::WindowLayout statisticsLayout()
{
    return {
        .title = QStringLiteral("Lumo-Statistics"),
        .width = 1019,
        .height = 290,
        .maxWidth = 1020,
        .maxHeight = 320,
        .resizable = true,
        .minimizeBox = true,
        .maximizeBox = true,
        .menuBarVisible = true,
    };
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
