#include "editor/TextWindow.h"

#include "platform/Menu.h"
#include "shell/App.h"

namespace {
platform::WindowLayout textWindowLayout()
{
    platform::WindowLayout l;
    l.title = QStringLiteral("Untitled");
    l.width = 516;
    l.height = 555;
    l.resizable = true;
    l.menuBarVisible = true;
    return l;
}
}  // namespace

TextWindow::TextWindow()
    : Window(textWindowLayout())
{
    MessageField = add<platform::TextField>(QStringLiteral("MessageField"), {1, 522, 514, 30}, platform::Locks::all());
    MessageField->setTextStyle(QStringLiteral("System"), 12);
}

void TextWindow::Event_Open()
{
    setTop(45);
    setWidth(545);
    setHeight(549);
    App::instance().menuBar()->item(QStringLiteral("EXtools")).Text = QString();
}

void TextWindow::openDocument(const platform::FolderItem* item)
{
    if (!item)
        return;
    auto* window = platform::createWindow<TextWindow>();
    window->setTitle(item->name());
}
