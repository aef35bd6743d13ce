#include "accessories/ExWindow.h"

#include "platform/Menu.h"
#include "shell/App.h"

namespace {
platform::WindowLayout paletteLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("ExTools");
    l.width = 115;
    l.height = 405;
    l.minimizeBox = true;
    l.maximizeBox = true;
    return l;
}
}  // namespace

ExWindow::ExWindow()
    : Window(paletteLayout())
{
}

void ExWindow::Event_Open()
{
    setLeft(600);
    setTop(45);
    App::instance().EXWin = true;
}

void ExWindow::Event_Close()
{
    App& app = App::instance();
    app.EXWin = false;
    if (!app.Pwin) {
        app.menuBar()->item(QStringLiteral("EXtools")).Enabled = true;
        app.menuBar()->item(QStringLiteral("EXtools")).Text = QStringLiteral("Extools");
    }
}
