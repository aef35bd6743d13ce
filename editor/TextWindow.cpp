/*
 * Builds the editor window, a text area above a one-line message field, and wires the area's
 * events, the command table and the enabling done at each menu update. The window's Open and many
 * edits take an undo copy into pretext: each key, each drop and each selection change (through
 * SetSizeMenu). Resizing keeps the message line a fixed height at the bottom. A close first drops
 * any pending background read; a close request shuts the tool windows and asks about unsaved text
 * only when TextHasChanged is set.
 */
#include "editor/TextWindow.h"

#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "accessories/catWindow.h"
#include "calculator/CalcWindow.h"
#include "drawing/DrawingWindows.h"
#include "editor/DocumentReading.h"
#include "editor/SaveChanges.h"
#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/Menu.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "shell/FormatMenu.h"
#include "statistics/C2Window.h"

#include <QPointer>

#include <functional>

namespace {

// The height of the message line, which the resize rule keeps below the text area.
constexpr int kMessageLineHeight = 30;

// The size the window is made with; Event_Open then sets a top of 45, a width of 545 and a height
// of 549.
platform::WindowLayout textWindowLayout()
{
    return {
        .title = QStringLiteral("Untitled"),
        .width = 516,
        .height = 555,
        .resizable = true,
        .liveResize = false,
        .menuBarVisible = true,
    };
}

// The items the window serves, enabled at every update while it is in front, in this order.
const char* const kFileItems[] = {"FileNew", "FileOpen", "FileSaveAs"};
// While the document is read, only these, which leave its text alone; the edit items, enabled
// by themselves, are taken back.
const char* const kFileItemsWhileLoading[] = {"FileNew", "FileOpen"};
const char* const kEditItems[] = {"EditCut", "EditCopy", "EditPaste", "EditSelectAll"};
const char* const kPrintItems[] = {"FilePageSetUp", "FilePrint"};
const char* const kFormatItems[] = {"EditSelectAll", "UpperSize",  "LowerSize", "ColorPicker", "menuTextSize",
                                    "Style",         "StylePlainText", "StyleBold", "StyleItalic", "StyleUnderline"};
const char* const kToolItems[] = {"mnuApple", "EditFind", "mnuCalc", "mnuC2",     "mnuDraw",
                                  "Aclock",   "mnuZOZEV", "mnuCat",  "mnuBrowser"};

}  // namespace

TextWindow::TextWindow()
    : Window(textWindowLayout())
{
    using platform::Locks;
    // Both controls are locked on every side, and applyResizeRule sets their heights from the
    // window's at each resize.
    TextField = add<platform::TextArea>(QStringLiteral("TextField"), {1, 0, 516, 526}, Locks::all());
    TextField->setTextStyle(QStringLiteral("MS明朝"), 14);
    TextField->setTextColor(platform::RGB(0, 0, 0));
    TextField->setSelectionHiddenWhileInactive(true);

    MessageField = add<platform::TextField>(QStringLiteral("MessageField"), {1, 522, 514, 30}, Locks::all());
    MessageField->setTextStyle(QStringLiteral("System"), 12);
    MessageField->setBorder(true);

    // Each event goes to the member of the same name on this window; the key handler's return
    // value is passed back to the area.
    TextField->onOpen = [this] { TextField_Open(); };
    TextField->onDropObject = [this](platform::DragItem& item, int action) { TextField_DropObject(item, action); };
    TextField->onMouseEnter = [this] { TextField_MouseEnter(); };
    TextField->onTextChange = [this] { TextField_TextChange(); };
    TextField->onSelChange = [this] { TextField_SelChange(); };
    TextField->onKeyDown = [this](const QString& key) { return TextField_KeyDown(key); };
    TextField->onLoaded = [this](const QString& failure) { TextField_Loaded(failure); };

    AddMenuHandlers();
}

platform::MenuItem& TextWindow::menuItem(const QString& name)
{
    return App::instance().menuBar()->item(name);
}

platform::MenuItem& TextWindow::menuItem(const QString& name, int index)
{
    return App::instance().menuBar()->item(name, index);
}

void TextWindow::takeUndoCopy()
{
    pretext = TextField->snapshot();
}

// ---------------------------------------------------------------------------------------------
// Window events

void TextWindow::Event_Open()
{
    // Run through silently, so a failing step does not stop the window from opening.
    platform::silently([this] {
        setTop(45);
        setWidth(545);
        setHeight(549);
        menuItem(QStringLiteral("EXtools")).Text = QString();
        // The first undo copy, so Undo before any edit gives back the text as the window opened.
        takeUndoCopy();
        TextStyled = true;
    });
}

void TextWindow::applyResizeRule()
{
    // For a window 549 high, the text area gets 519, and the message line starts at 519 and is 30
    // high.
    TextField->setHeight(Height() - kMessageLineHeight);
    MessageField->setTop(TextField->Height());
    MessageField->setHeight(kMessageLineHeight);
}

void TextWindow::Event_Resizing()
{
    applyResizeRule();
}

void TextWindow::Event_Resized()
{
    applyResizeRule();
}

void TextWindow::Event_Close()
{
    // The worker's result, should it still come, goes unheard.
    delete m_reading.data();
    // withdraw sets this flag before it closes the window, so a window dropped for an unreadable
    // file leaves the tool windows open.
    if (m_withdrawn)
        return;  // the window was never the user's to close
    platform::silently([] {
        Clock1::instance().Close();
        CanvasWindow::instance().Close();
        if (App::instance().CatWin)
            catWindow::instance().Close();
    });
}

// ---------------------------------------------------------------------------------------------
// The text area's events

void TextWindow::TextField_Open()
{
    // Any kind of dropped file is accepted here, so TextField_DropObject is called for it.
    TextField->AcceptFileDrop(QStringLiteral("accept/all"));
}

void TextWindow::TextField_DropObject(platform::DragItem& item, int action)
{
    // A dropped file is neither opened nor inserted.
    if (!item.FolderItemAvailable())
        return;
    // The undo copy is taken, then the dropped items are stepped through without using any of
    // them.
    takeUndoCopy();
    while (item.NextItem()) {
    }
}

void TextWindow::TextField_MouseEnter()
{
    App& app = App::instance();
    // Entering the text area clears ZozevWin, and clears the message line while the cat window is
    // open.
    app.ZozevWin = false;
    if (app.CatWin)
        writeMessageLine(QString());
}

void TextWindow::writeMessageLine(const QString& text)
{
    // Writes through instance(), the default window, not this one; deref fails with the given
    // message when that window has no message field.
    platform::deref(instance().MessageField, "the editor window has no message field").setText(text);
}

void TextWindow::TextField_TextChange()
{
    // Set by any change, loading included; the save and loading paths clear it, and it decides
    // whether File Save is offered and whether closing asks.
    TextHasChanged = true;
}

void TextWindow::TextField_SelChange()
{
    menuItem(QStringLiteral("StyleBold")).Checked = TextField->SelBold();
    menuItem(QStringLiteral("StyleItalic")).Checked = TextField->SelItalic();
    menuItem(QStringLiteral("StyleUnderline")).Checked = TextField->SelUnderline();
    // SetSizeMenu also takes an undo copy, so every selection change refreshes pretext.
    SetSizeMenu(platform::toInt32(TextField->SelTextSize()));
}

bool TextWindow::TextField_KeyDown(const QString& key)
{
    // Taken at every key, so pretext is the text as it stood before the latest key.
    takeUndoCopy();
    return false;
}

// ---------------------------------------------------------------------------------------------
// The command table and menu enabling

void TextWindow::AddMenuHandlers()
{
    // plain wraps handlers without arguments; indexed wraps those given the item's index, for the
    // Size, FontFontname and MyTextColor groups of same-named items.
    const auto plain = [this](const char* name, bool (TextWindow::*handler)()) {
        addMenuHandler(QString::fromLatin1(name), std::function<bool()>([this, handler] { return (this->*handler)(); }));
    };
    const auto indexed = [this](const char* name, bool (TextWindow::*handler)(int)) {
        addMenuHandler(QString::fromLatin1(name),
                       platform::MenuHandler([this, handler](int index) { return (this->*handler)(index); }));
    };
    plain("EditSelectAll", &TextWindow::_EditSelectAll_Action);
    plain("FileNew", &TextWindow::_FileNew_Action);
    plain("FileSave", &TextWindow::_FileSave_Action);
    plain("FileSaveAs", &TextWindow::_FileSaveAs_Action);
    plain("FileOpen", &TextWindow::_FileOpen_Action);
    plain("StyleBold", &TextWindow::_StyleBold_Action);
    plain("StyleItalic", &TextWindow::_StyleItalic_Action);
    plain("StyleUnderline", &TextWindow::_StyleUnderline_Action);
    indexed("Size", &TextWindow::_Size_Action);
    indexed("FontFontname", &TextWindow::_FontFontname_Action);
    plain("EditFind", &TextWindow::_EditFind_Action);
    plain("mnuApple", &TextWindow::_mnuApple_Action);
    plain("Aclock", &TextWindow::_Aclock_Action);
    plain("FilePageSetUp", &TextWindow::_FilePageSetUp_Action);
    plain("FilePrint", &TextWindow::_FilePrint_Action);
    plain("OpenGRF", &TextWindow::_OpenGRF_Action);
    plain("CanFull", &TextWindow::_CanFull_Action);
    plain("CanDefolt", &TextWindow::_CanDefolt_Action);
    plain("CanOriginal", &TextWindow::_CanOriginal_Action);
    plain("mnuC2", &TextWindow::_mnuC2_Action);
    plain("mnuQT", &TextWindow::_mnuQT_Action);
    plain("mnuDraw", &TextWindow::_mnuDraw_Action);
    indexed("MyTextColor", &TextWindow::_MyTextColor_Action);
    plain("UpperSize", &TextWindow::_UpperSize_Action);
    plain("LowerSize", &TextWindow::_LowerSize_Action);
    plain("ColorPicker", &TextWindow::_ColorPicker_Action);
    plain("EditUndo", &TextWindow::_EditUndo_Action);
    plain("EditPaste", &TextWindow::_EditPaste_Action);
    plain("EditCut", &TextWindow::_EditCut_Action);
    plain("mnuZOZEV", &TextWindow::_mnuZOZEV_Action);
    plain("mnuBrowser", &TextWindow::_mnuBrowser_Action);
    plain("mnuCalc", &TextWindow::_mnuCalc_Action);
    plain("mnuCat", &TextWindow::_mnuCat_Action);
    plain("mnuCenter", &TextWindow::_mnuCenter_Action);
    plain("mnuLeft", &TextWindow::_mnuLeft_Action);
    plain("mnuRight", &TextWindow::_mnuRight_Action);
    plain("mnuZOZEV2", &TextWindow::_mnuZOZEV2_Action);
    plain("EditCopy", &TextWindow::_EditCopy_Action);
    plain("StyleStyled", &TextWindow::_StyleStyled_Action);
}

void TextWindow::Event_EnableMenuItems()
{
    const auto enable = [](const auto& names, bool on = true) {
        for (const char* name : names)
            menuItem(QString::fromLatin1(name)).Enabled = on;
    };
    // While loading, only New, Open and the tool items are enabled, and the return skips every
    // other item below.
    if (isLoading()) {
        enable(kFileItemsWhileLoading);
        enable(kToolItems);
        enable(kEditItems, false);
        return;
    }
    enable(kFileItems);
    if (TextHasChanged)
        menuItem(QStringLiteral("FileSave")).Enabled = true;
    enable(kPrintItems);
    enable(kFormatItems);
    menuItem(QStringLiteral("MySize")).Enabled = true;
    for (int i = 0; i < FormatMenu::kSizeCount; ++i)
        menuItem(QStringLiteral("Size"), i).Enabled = true;
    // The Font submenu holds every installed font once the application's Open event has filled it;
    // until then it holds its one first element.
    for (int i = 0; i < platform::FontCount(); ++i) {
        platform::MenuItem* font = App::instance().menuBar()->find(QStringLiteral("FontFontname"), i);
        if (!font)
            break;
        font->Enabled = true;
    }
    menuItem(QStringLiteral("MyColor")).Enabled = true;
    for (int i = 0; i < FormatMenu::kColorCount; ++i)
        menuItem(QStringLiteral("MyTextColor"), i).Enabled = true;
    enable(kToolItems);
    if (TextHasChanged)
        menuItem(QStringLiteral("EditUndo")).Enabled = false;
}

// ---------------------------------------------------------------------------------------------
// The close request

bool TextWindow::Event_CancelClose(bool appQuitting)
{
    // The tools close first, whatever the answer; an error there must not stop the question.
    const App& app = App::instance();
    // Takes a plain function pointer, which the capture-free lambdas below convert to.
    const auto closeIfOpen = [](bool open, void (*close)()) {
        if (open)
            platform::silently(close);
    };
    closeIfOpen(app.DrawWin, [] { DrawWindow::instance().Close(); });
    closeIfOpen(app.CalcWin, [] { CalcWindow::instance().Close(); });
    closeIfOpen(app.C2Win, [] { C2Window::instance().Close(); });
    closeIfOpen(app.CatWin, [] { catWindow::instance().Close(); });
    // Returning false lets the close go on without a question.
    if (!TextHasChanged)
        return false;
    // An error while asking keeps the window, and its text, open: it is reported, never swallowed.
    const bool mayClose = platform::guardedResult<bool>(false, [this] { return askToSaveBeforeClosing(); });
    // The event returns true to cancel the close, hence the negation.
    return !mayClose;
}

bool TextWindow::askToSaveBeforeClosing()
{
    // The QPointer turns null if the dialog is destroyed while it is shown.
    const QPointer<SaveChanges> dialog(&SaveChanges::instance());
    // An answer left from an earlier question must not count when the dialog ends without one.
    dialog->ButtonPressed.clear();
    // ShowModal returns only when the dialog ends, and ButtonPressed then holds the button that
    // ended it, or nothing.
    dialog->ShowModal();
    if (!dialog)
        return false;  // gone without an answer: keep the text
    // Copied so the answer survives the dialog being closed below.
    const QString answer = dialog->ButtonPressed;
    if (answer == QLatin1String("Save")) {
        // A cancelled or failed save keeps the window: closing it would lose the text.
        if (!SaveFile(Title(), false))
            return false;
    } else if (answer != QLatin1String("Don't Save")) {
        // Cancel, or an empty answer, keeps the window and its text.
        return false;
    }
    // Checked again, as the save in between runs dialogs of its own.
    if (dialog)
        dialog->Close();
    return true;
}
