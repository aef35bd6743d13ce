#include "accessories/catWindow.h"

#include "editor/TextWindow.h"
#include "shell/App.h"

namespace {
platform::WindowLayout catLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("Cat(Roze)");
    l.width = 220;
    l.height = 200;
    return l;
}
}  // namespace

catWindow::catWindow()
    : Window(catLayout())
{
}

void catWindow::Event_Open()
{
    App::instance().CatWin = true;
    setTop(245);
    setLeft(565);
    TextWindow::instance().MessageField->setText(QStringLiteral("Hello!How are you today?"));
}

void catWindow::Event_Close()
{
    App::instance().CatWin = false;
}
