#include "calculator/CalcWindow.h"

#include "shell/App.h"

namespace {
platform::WindowLayout calculatorLayout()
{
    return {
        .title = QStringLiteral("Lumo-Calculator"),
        .width = 284,
        .height = 282,
        .frame = platform::FrameKind::Floating,
        .backColor = platform::RGB(0, 0, 0),
    };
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
