#include "accessories/Clock1.h"

#include "accessories/ClockFace.h"
#include "accessories/MessageLine.h"
#include "platform/System.h"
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
    Timer1 = new platform::Timer(this, QStringLiteral("Timer1"), 1000, platform::Timer::Multiple);
    Timer1->onAction = [this] { Timer1_Action(); };
}

void Clock1::Timer1_Action()
{
    Refresh(true);
}

void Clock1::Event_MouseEnter()
{
    const QString text = ClockFace::dateTimeText(platform::Now());
    if (App::instance().CatWin)
        writeMessageLine(text);
}

void Clock1::Event_Close()
{
    App::instance().ClkWin = false;
}

void Clock1::Event_Paint(platform::Graphics& g)
{
    ClockFace::paint(g, platform::Now());
}

void Clock1::Event_Open()
{
    setTop(40);
    setLeft(565);
    App::instance().ClkWin = true;
}
