#include "calculator/CalcWindow.h"

#include "shell/App.h"

namespace {
platform::WindowLayout calculatorLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("Lumo-Calculator");
    l.width = 284;
    l.height = 282;
    l.frame = platform::FrameKind::Floating;
    l.backColor = platform::RGB(0, 0, 0);
    return l;
}
}  // namespace

CalcWindow::CalcWindow()
    : Window(calculatorLayout())
{
}

void CalcWindow::Event_Open()
{
    App::instance().CalcWin = true;
}

void CalcWindow::Event_Close()
{
    App::instance().CalcWin = false;
}
