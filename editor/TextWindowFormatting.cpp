// The editor's formatting and editing commands. They act on the text area of the window they run in,
// which the menu routing makes the front one.
#include "editor/TextWindow.h"

#include "platform/Dialogs.h"
#include "platform/Fonts.h"
#include "platform/Menu.h"
#include "platform/Text.h"
#include "shell/App.h"

#include <QClipboard>
#include <QGuiApplication>

#include <array>

namespace {

// The text sizes of the "Size" items, by index.
constexpr std::array<double, 10> kTextSizes{9, 10, 12, 14, 18, 24, 36, 48, 72, 128};

// The colours of the "Color" items, by index. RGB clamps each component, so 256 gives full red,
// green or blue.
constexpr std::array<platform::Color, 6> kTextColors{
    platform::RGB(0, 0, 0),     platform::RGB(256, 0, 0),    platform::RGB(0, 256, 0),
    platform::RGB(0, 0, 256),   platform::RGB(192, 64, 192), platform::RGB(240, 24, 128),
};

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
    for (int i = 0; i < static_cast<int>(kTextSizes.size()); ++i)
        menuItem(QStringLiteral("Size"), i).Checked = false;
    if (index >= 0 && index < static_cast<int>(kTextSizes.size()))
        TextField->setSelTextSize(kTextSizes[index]);
    SetSizeMenu(platform::toInt32(platform::Val(menuItem(QStringLiteral("Size"), index).Text)));
    return false;
}

void TextWindow::SetSizeMenu(int size)
{
    takeUndoCopy();
    const QString caption = platform::Str(size);
    for (int i = 0; i < static_cast<int>(kTextSizes.size()); ++i) {
        platform::MenuItem& item = menuItem(QStringLiteral("Size"), i);
        item.Checked = item.Text == caption;
    }
}

bool TextWindow::_FontFontname_Action(int index)
{
    TextField->setSelTextFont(platform::Font(index));
    return false;
}

bool TextWindow::_MyTextColor_Action(int index)
{
    takeUndoCopy();
    for (int i = 0; i < static_cast<int>(kTextColors.size()); ++i) {
        platform::MenuItem& item = menuItem(QStringLiteral("MyTextColor"), i);
        item.Checked = item.Index == index;
    }
    if (index >= 0 && index < static_cast<int>(kTextColors.size()))
        TextField->setSelTextColor(kTextColors[index]);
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
    const QString before = TextField->Text();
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
