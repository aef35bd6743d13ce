#include "accessories/Clock1.h"

#include "shell/App.h"

namespace {
platform::WindowLayout clockLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("Lumo-Clock");
    l.width = 167;
    l.height = 145;
    l.frame = platform::FrameKind::Floating;
    l.backColor = platform::RGB(0, 0, 0);
    return l;
}
}  // namespace

Clock1::Clock1()
    : Window(clockLayout())
{
}

void Clock1::Event_Open()
{
    setTop(40);
    setLeft(565);
    App::instance().ClkWin = true;
}

void Clock1::Event_Close()
{
    App::instance().ClkWin = false;
}
