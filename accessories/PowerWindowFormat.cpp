// The card window's Format commands: while the card is in front, the Format menu styles the card's
// three titles (and, for colour and font, the palette's fields that feed them) instead of an
// editor's text.

#include "accessories/ExWindow.h"
#include "accessories/PowerWindow.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "shell/App.h"
#include "shell/FormatMenu.h"

bool PowerWindow::_MyTextColor_Action(int index)
{
    TakeUndoSnapshot();
    FormatMenu::markColor(*App::instance().menuBar(), index);
    if (const auto color = FormatMenu::colorAt(index))
        TXcolor = *color;
    applyTextColor();
    return false;
}

bool PowerWindow::_ColorPicker_Action()
{
    // A cancelled picker leaves the card, its palette and the undo copy as they were.
    platform::Color chosen = platform::RGB(0, 0, 0);
    if (!platform::SelectColor(chosen, QStringLiteral("好きな色を選んでください")))
        return false;
    TakeUndoSnapshot();
    TXcolor = chosen;
    applyTextColor();
    return false;
}

void PowerWindow::applyTextColor()
{
    for (platform::StaticText* title : titlesCreditMainTitle())
        title->setTextColor(TXcolor);
    for (platform::TextField* field : ExWindow::instance().fieldsCreditMainTitle())
        field->setTextColor(TXcolor);
}

bool PowerWindow::_FontFontname_Action(int index)
{
    TakeUndoSnapshot();
    const QString font = platform::Font(index);
    for (platform::StaticText* title : titlesCreditMainTitle())
        title->setTextFont(font);
    for (platform::TextField* field : ExWindow::instance().fieldsCreditMainTitle())
        field->setTextFont(font);
    return false;
}

bool PowerWindow::_Size_Action(int index)
{
    // Sizes touch only the titles, so only their half of the undo copy is taken.
    takeTitleSnapshot();
    platform::MenuBar& bar = *App::instance().menuBar();
    FormatMenu::clearSizeMarks(bar);
    if (const auto size = FormatMenu::sizeAt(index))
        TXsize = *size;
    SetSizemenu(FormatMenu::sizeInCaption(bar, index));
    for (platform::StaticText* title : titlesCreditMainTitle())
        title->setTextSize(TXsize);
    return false;
}

void PowerWindow::SetSizemenu(int size)
{
    FormatMenu::markSize(*App::instance().menuBar(), size);
}

// The style items set their style on; they do not toggle it, so choosing one twice keeps it.

bool PowerWindow::_StyleBold_Action()
{
    setTitleStyle(&platform::TextStyled::setBold, true);
    return false;
}

bool PowerWindow::_StyleItalic_Action()
{
    setTitleStyle(&platform::TextStyled::setItalic, true);
    return false;
}

bool PowerWindow::_StyleUnderline_Action()
{
    setTitleStyle(&platform::TextStyled::setUnderline, true);
    return false;
}

bool PowerWindow::_StylePlainText_Action()
{
    setTitleStyle(&platform::TextStyled::setBold, false);
    setTitleStyle(&platform::TextStyled::setItalic, false);
    setTitleStyle(&platform::TextStyled::setUnderline, false);
    return false;
}

void PowerWindow::setTitleStyle(void (platform::TextStyled::*setStyle)(bool), bool on)
{
    for (platform::StaticText* title : titlesCreditMainTitle())
        (title->*setStyle)(on);
}

bool PowerWindow::_EditUndo_Action()
{
    // Only the texts come back; the copies stay, so a second Undo gives the same card. The card's
    // Undo item is never enabled, so only code reaches this.
    TextTitle->setText(pretext1);
    TextMain->setText(pretext2);
    Textcredit->setText(pretext3);
    ExWindow::instance().putBackFieldTexts(PREX1, PREX2, PREX3);
    return false;
}

bool PowerWindow::_EXtools_Action()
{
    ExWindow::instance().Show();
    return false;
}
