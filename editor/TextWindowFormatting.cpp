// The editor's formatting and editing commands. They act on the text area of the window they run in,
// which the menu routing makes the front one.
#include "editor/TextWindow.h"

#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Menu.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "shell/FormatMenu.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

QClipboard& systemClipboard()
{
    return *QGuiApplication::clipboard();
}

}  // namespace

bool TextWindow::_EditSelectAll_Action()
{
    // The length in bytes is never shorter than the text, and the area clips it to the text's end.
    TextField->setSelStartB(0);
    TextField->setSelLengthB(platform::LenB(TextField->Text()));
    return false;
}

void TextWindow::toggleStyle(void (platform::TextArea::*toggle)(), bool (platform::TextArea::*isOn)() const,
                             const QString& itemName)
{
    takeUndoCopy();
    (TextField->*toggle)();
    menuItem(itemName).Checked = (TextField->*isOn)();
}

bool TextWindow::_StyleBold_Action()
{
    toggleStyle(&platform::TextArea::ToggleSelectionBold, &platform::TextArea::SelBold, QStringLiteral("StyleBold"));
    return false;
}

bool TextWindow::_StyleItalic_Action()
{
    toggleStyle(&platform::TextArea::ToggleSelectionItalic, &platform::TextArea::SelItalic,
                QStringLiteral("StyleItalic"));
    return false;
}

bool TextWindow::_StyleUnderline_Action()
{
    toggleStyle(&platform::TextArea::ToggleSelectionUnderline, &platform::TextArea::SelUnderline,
                QStringLiteral("StyleUnderline"));
    return false;
}

bool TextWindow::_Size_Action(int index)
{
    platform::MenuBar& bar = *App::instance().menuBar();
    FormatMenu::clearSizeMarks(bar);
    if (const auto size = FormatMenu::sizeAt(index))
        TextField->setSelTextSize(*size);
    SetSizeMenu(FormatMenu::sizeInCaption(bar, index));
    return false;
}

void TextWindow::SetSizeMenu(int size)
{
    takeUndoCopy();
    FormatMenu::markSize(*App::instance().menuBar(), size);
}

bool TextWindow::_FontFontname_Action(int index)
{
    TextField->setSelTextFont(platform::Font(index));
    return false;
}

bool TextWindow::_MyTextColor_Action(int index)
{
    takeUndoCopy();
    FormatMenu::markColor(*App::instance().menuBar(), index);
    if (const auto color = FormatMenu::colorAt(index))
        TextField->setSelTextColor(*color);
    return false;
}

bool TextWindow::_ColorPicker_Action()
{
    takeUndoCopy();
    platform::Color color = platform::RGB(0, 0, 0);
    // A cancelled picker leaves the selection as it was.
    if (platform::SelectColor(color, QStringLiteral("好きな色を選んでください")))
        TextField->setSelTextColor(color);
    return false;
}

bool TextWindow::_mnuLeft_Action()
{
    TextField->setAlignment(platform::TextArea::AlignLeft);
    return false;
}

bool TextWindow::_mnuCenter_Action()
{
    TextField->setAlignment(platform::TextArea::AlignCenter);
    return false;
}

bool TextWindow::_mnuRight_Action()
{
    TextField->setAlignment(platform::TextArea::AlignRight);
    return false;
}

void TextWindow::changeCaseOfSelection(QString (*changeCase)(const QString&))
{
    // Replacing moves the selection, and every move takes an undo copy of its own; the command's
    // copy is the text before the change, so it is put back last.
    const platform::TextSnapshot before = TextField->snapshot();
    const int start = TextField->SelStart();
    const QString changed = changeCase(TextField->SelText());
    TextField->setSelText(changed);
    TextField->select(start, static_cast<int>(changed.size()));
    pretext = before;
}

bool TextWindow::_UpperSize_Action()
{
    changeCaseOfSelection(platform::Uppercase);
    return false;
}

bool TextWindow::_LowerSize_Action()
{
    changeCaseOfSelection(platform::Lowercase);
    return false;
}

bool TextWindow::_EditCut_Action()
{
    const QString selected = TextField->SelText();
    App::instance().Copytext = selected;
    systemClipboard().setText(selected);
    TextField->setSelText(QString());
    return false;
}

bool TextWindow::_EditCopy_Action()
{
    const QString selected = TextField->SelText();
    App::instance().Copytext = selected;
    systemClipboard().setText(selected);
    return false;
}

bool TextWindow::_EditPaste_Action()
{
    const QString text = systemClipboard().text();
    if (!text.isEmpty())
        TextField->setSelText(text);
    return false;
}

bool TextWindow::_EditUndo_Action()
{
    TextField->setText(pretext);
    return false;
}

bool TextWindow::_StyleStyled_Action()
{
    return false;
}
