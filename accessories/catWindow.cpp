/*
 * Builds the cat mascot window, 220 by 200, whose canvas shows the cat picture as its backdrop.
 * Two black eye ovals and a hidden red oval are placed on the canvas. A repeating one-second timer
 * refreshes the window, and each canvas repaint has CatFace draw the eyes from the current minute
 * and a random source. A press on the canvas paints a red mouth; opening, mouse entry and presses
 * on the window write lines to the editor's message line. Opening and closing set and clear App's
 * CatWin flag.
 */
#include "accessories/catWindow.h"

#include "accessories/CatFace.h"
#include "accessories/CatPicture.h"
#include "editor/TextWindow.h"
#include "platform/System.h"
#include "shell/App.h"

namespace {

platform::WindowLayout catLayout()
{
    return {
        .title = QStringLiteral("Cat(Roze)"),
        .width = 220,
        .height = 200,
    };
}

platform::Oval* makeEye(platform::Oval* eye)
{
    eye->setFillColor(platform::RGB(0, 0, 0));
    eye->setBorderColor(platform::RGB(0, 0, 0));
    eye->setBorderWidth(1);
    return eye;
}

}  // namespace

catWindow::catWindow()
    : Window(catLayout())
{
    using platform::Bounds;
    using platform::Locks;

    // The 1000 ms period in Multiple mode makes catTimer_Action refresh the window, and so redraw
    // the eyes, every second.
    catTimer = new platform::Timer(this, QStringLiteral("catTimer"), 1000, platform::Timer::Multiple);
    catTimer->onAction = [this] { catTimer_Action(); };

    // The canvas starts a pixel above the window, so its drawing coordinates are the window's
    // shifted by one row.
    catCanvas = add<platform::Canvas>(QStringLiteral("catCanvas"), Bounds{0, -1, 220, 200}, Locks::leftTop());
    catCanvas->setBackdrop(catmac());
    catCanvas->onOpen = [this] { catCanvas_Open(); };
    catCanvas->onPaint = [this](platform::Graphics& g) { catCanvas_Paint(g); };
    catCanvas->onMouseDown = [this](int x, int y) { return catCanvas_MouseDown(x, y); };

    lefteyeOval = makeEye(add<platform::Oval>(QStringLiteral("lefteyeOval"), Bounds{60, 80, 16, 20}, Locks::leftTop()));
    lefteyeOval->setParentControl(catCanvas);
    righteyeOval = makeEye(add<platform::Oval>(QStringLiteral("righteyeOval"), Bounds{136, 80, 16, 20}, Locks::leftTop()));
    righteyeOval->setParentControl(catCanvas);
    Oval1 = add<platform::Oval>(QStringLiteral("Oval1"), Bounds{76, 137, 60, 10}, Locks::leftTop());
    Oval1->setFillColor(platform::RGB(221, 34, 53));
    Oval1->setBorderWidth(0);
    Oval1->setVisible(false);
    Oval1->setParentControl(catCanvas);
}

void catWindow::catTimer_Action()
{
    Refresh(true);
}

bool catWindow::catCanvas_MouseDown(int x, int y)
{
    // Drawn straight on the window, so the next repaint takes the mouth away again.
    graphics().setForeColor(platform::RGB(221, 34, 53));
    // The mouth is the hidden Oval1's size, 60 by 10, at the same x but one row lower: 138 instead
    // of 137.
    graphics().FillOval(76, 138, 60, 10);
    return false;
}

void catWindow::catCanvas_Open()
{
    // Acts only while CatWin is set, putting the window back at 565,245 with its design size.
    if (App::instance().CatWin) {
        setTop(245);
        setLeft(565);
        setWidth(220);
        setHeight(200);
    }
}

void catWindow::catCanvas_Paint(platform::Graphics& g)
{
    // The current minute and the Rnd source are all CatFace gets to choose how the eyes look.
    CatFace::paintEyes(g, platform::Now().Minute(), platform::Rnd);
}

bool catWindow::Event_MouseDown(int x, int y)
{
    TextWindow::writeMessageLine(QStringLiteral("Do not touch me so many times."));
    return false;
}

void catWindow::Event_MouseEnter()
{
    TextWindow::writeMessageLine(QStringLiteral("Can I help you?"));
}

void catWindow::Event_Close()
{
    // Clearing the flag makes catCanvas_Open skip its repositioning until Event_Open sets it
    // again.
    App::instance().CatWin = false;
}

void catWindow::Event_Open()
{
    App::instance().CatWin = true;
    setTop(245);
    setLeft(565);
    TextWindow::writeMessageLine(QStringLiteral("Hello!How are you today?"));
}
