#include "accessories/PowerWindow.h"

#include "accessories/Clock1.h"
#include "accessories/ExWindow.h"
#include "accessories/catWindow.h"
#include "platform/Menu.h"
#include "shell/App.h"

namespace {
platform::WindowLayout cardLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("Lumo-Card");
    l.width = 400;
    l.height = 300;
    l.resizable = true;
    l.liveResize = true;
    l.minimizeBox = true;
    l.maximizeBox = true;
    l.menuBarVisible = true;
    return l;
}
}  // namespace

PowerWindow::PowerWindow()
    : Window(cardLayout())
{
}

void PowerWindow::Event_Open()
{
    setLeft(0);
    setTop(0);
    setWidth(800);
    setHeight(600);
    App::instance().Pwin = true;
    ExWindow::instance();
}

void PowerWindow::Event_Close()
{
    Clock1::instance().Show();
    catWindow::instance().Show();
    App::instance().Pwin = false;
    App::instance().menuBar()->item(QStringLiteral("EXtools")).Text = QString();
}
