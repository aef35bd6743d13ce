/*
 * Builds the program's single menu bar on first request and keeps it in a function-local
 * unique_ptr until exit or resetForTesting. The constructor runs four builders; each appends one
 * top menu and its items, looking each parent up by name with Child. makeItem turns a name,
 * caption, auto-enable flag, shortcut, index and kind into a MenuItem. Items that share a name,
 * with indices from 0 up, form arrays that other code addresses as item(name, index). FontFontname
 * adds further elements to the font array and installs them on the application's bar.
 */
#include "shell/Menu.h"

#include "platform/Application.h"
#include "platform/Errors.h"

#include <memory>

namespace {

using platform::MenuItem;

// A function-local static is built on first use, so the bar does not depend on the order in which
// other files' statics start.
std::unique_ptr<Menu>& theMenu()
{
    static std::unique_ptr<Menu> menu;
    return menu;
}

MenuItem* makeItem(const char* name, const char* caption, bool autoEnable, const char* shortcut = "",
                   int index = -1, MenuItem::Kind kind = MenuItem::Kind::Plain)
{
    auto* item = new MenuItem(kind);
    item->Name = QString::fromUtf8(name);
    item->AutoEnable = autoEnable;
    // -1 marks an item outside any array; the Size, MyTextColor and FontFontname elements get 0
    // upward.
    item->Index = index;
    item->Text = QString::fromUtf8(caption);
    item->KeyboardShortcut = QString::fromUtf8(shortcut);
    return item;
}

}  // namespace

Menu& Menu::instance()
{
    if (!theMenu())
        theMenu().reset(new Menu());
    return *theMenu();
}

void Menu::resetForTesting()
{
    // A pointer taken from an earlier instance(), such as the one _NewAppInstance passes to
    // setMenuBar, points at the deleted menu afterwards; the next instance() builds a fresh one.
    theMenu().reset();
}

Menu::Menu()
{
    Constructor();
}

void Menu::Constructor()
{
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

// Each builder appends its menu to the bar, then finds every parent by walking down from the bar by
// name, so the order of building is the order of display.

void Menu::Untitled1()
{
    Append(makeItem("UntitledMenu9", "Edit", false));
    auto edit = [this] { return Child(QStringLiteral("UntitledMenu9")); };
    edit()->Append(makeItem("EditUndo", "Undo", false, "Cmd+Z"));
    edit()->Append(makeItem("UntitledMenu12", "-", false));
    edit()->Append(makeItem("EditCut", "Cut", true, "Cmd+X"));
    edit()->Append(makeItem("EditCopy", "Copy", true, "Cmd+C"));
    edit()->Append(makeItem("EditPaste", "Paste", true, "Cmd+V"));
    edit()->Append(makeItem("UntitledMenu11", "-", false));
    edit()->Append(makeItem("EditSelectAll", "SelectAll", true, "Cmd+A"));
    edit()->Append(makeItem("UntitledMenu10", "-", false));
    edit()->Append(makeItem("EditFind", "Find", false, "Cmd+F"));
}

void Menu::Untitled2()
{
    Append(makeItem("UntitledMenu6", "File", false));
    auto file = [this] { return Child(QStringLiteral("UntitledMenu6")); };
    file()->Append(makeItem("FileNew", "NewFile", false, "Cmd+N"));
    file()->Append(makeItem("FileOpen", "Open", false, "Cmd+O"));
    file()->Append(makeItem("FileSave", "Save", false, "Cmd+S"));
    file()->Append(makeItem("FileSaveAs", "SaveAs", false));
    file()->Append(makeItem("UntitledMenu8", "-", false));
    file()->Append(makeItem("FilePageSetUp", "PageSetUp", false));
    file()->Append(makeItem("FilePrint", "Print", false, "Cmd+P"));
    file()->Append(makeItem("UntitledMenu7", "-", false));
    file()->Append(makeItem("FileQuit", "Quit", true, "Cmd+Q", -1, MenuItem::Kind::Quit));
}

void Menu::Untitled3()
{
    Append(makeItem("UntitledMenu3", "Format", false));
    auto format = [this] { return Child(QStringLiteral("UntitledMenu3")); };
    auto sub = [&](const char* name) { return format()->Child(QString::fromUtf8(name)); };

    format()->Append(makeItem("UntitledMenu5", "Font", false));
    // Element 0 of the font array: App::Event_Open gives it the first font name and adds elements
    // for the rest.
    sub("UntitledMenu5")->Append(makeItem("FontFontname", "Fontname", false, "", 0));

    format()->Append(makeItem("Style", "Style", false));
    sub("Style")->Append(makeItem("StylePlainText", "プレーンテキスト", false, "Cmd+T"));
    sub("Style")->Append(makeItem("StyleBold", "ボールド", false, "Cmd+B"));
    sub("Style")->Append(makeItem("StyleItalic", "イタリック", false, "Cmd+I"));
    sub("Style")->Append(makeItem("StyleUnderline", "アンダーライン", false, "Cmd+U"));

    format()->Append(makeItem("MySize", "Size", false));
    const char* sizes[] = {"9", "10", "12", "14", "18", "24", "36", "48", "72", "128"};
    // Ten elements named Size with indices 0 to 9, matching FormatMenu's kSizeCount and its size
    // table.
    for (int i = 0; i < 10; ++i)
        sub("MySize")->Append(makeItem("Size", sizes[i], false, "", i));

    format()->Append(makeItem("MyColor", "Color", false));
    const char* colours[] = {"Black", "Red", "Green", "Blue", "Purple", "Pink"};
    // Six MyTextColor elements, in the order of FormatMenu's colour table.
    for (int i = 0; i < 6; ++i)
        sub("MyColor")->Append(makeItem("MyTextColor", colours[i], false, "", i));
    // ColorPicker keeps index -1, so FormatMenu's loops over the six colours never reach it.
    sub("MyColor")->Append(makeItem("ColorPicker", "ColorPicker", false));

    format()->Append(makeItem("UntitledMenu4", "TextAllined", true));
    sub("UntitledMenu4")->Append(makeItem("mnuLeft", "Left", true));
    sub("UntitledMenu4")->Append(makeItem("mnuCenter", "Center", true));
    sub("UntitledMenu4")->Append(makeItem("mnuRight", "Ringht", true));

    format()->Append(makeItem("menuTextSize", "Letter", false));
    sub("menuTextSize")->Append(makeItem("UpperSize", "CAPITAL", false));
    sub("menuTextSize")->Append(makeItem("LowerSize", "small", false));
}

void Menu::Untitled4()
{
    Append(makeItem("UntitledMenu0", "EX-functions", false));
    auto ex = [this] { return Child(QStringLiteral("UntitledMenu0")); };
    ex()->Append(makeItem("mnuBrowser", "Lumo-Browser", true));
    ex()->Append(makeItem("mnuCalc", "Lumo-Calculator", true));
    // Built disabled; App::Event_EnableMenuItems turns it on.
    ex()->Append(makeItem("Expower", "Lumo-Card", false, "Cmd+R"));
    ex()->Append(makeItem("Aclock", "Lumo-Clock", false));
    ex()->Append(makeItem("mnuDraw", "Lumo-Draw", false));
    ex()->Append(makeItem("mnuC2", "Lumo-Statistics", false));
    ex()->Append(makeItem("UntitledMenu1", "-", false));
    ex()->Append(makeItem("mnuCat", "CAT", true));
    ex()->Append(makeItem("mnuZOZEV", "ZOZEV", true));
    ex()->Append(makeItem("EXtools", "", false));
    ex()->Append(makeItem("mnuApple", "About...", false, "", -1, MenuItem::Kind::ApplicationMenu));
}

// Sets the same name, caption and AutoEnable as the font template item from Untitled3, then
// installs itself as a clone on the application's bar. It therefore needs the App and its menu bar
// to exist already, which is why Event_Open makes these elements only after start-up.
FontFontname::FontFontname()
{
    Name = QStringLiteral("FontFontname");
    Text = QStringLiteral("Fontname");
    AutoEnable = false;
    auto* app = platform::Application::instance();
    platform::deref(platform::deref(app).menuBar(), "no menu bar").InstallClone(this);
}
