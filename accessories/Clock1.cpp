/*
 * The clock window redraws itself each time a repeating one-second timer fires, painting the face
 * for the current time through ClockFace. When the mouse enters, it writes the date-and-time line
 * to the editor's message line, but only while the application's CatWin flag is set. Open places
 * the window and sets ClkWin, and Close clears it.
 */
#include "accessories/Clock1.h"

#include "accessories/ClockFace.h"
#include "editor/TextWindow.h"
#include "platform/System.h"
#include "shell/App.h"

namespace {
platform::WindowLayout clockLayout()
{
    return {
        .title = QStringLiteral("Lumo-Clock"),
        .width = 167,
        .height = 145,
        .frame = platform::FrameKind::Floating,
        .backColor = platform::RGB(0, 0, 0),
    };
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
        TextWindow::writeMessageLine(text);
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
