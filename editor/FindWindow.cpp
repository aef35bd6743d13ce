#include "editor/FindWindow.h"

#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "drawing/DrawingWindows.h"
#include "editor/TextWindow.h"
#include "platform/Text.h"
#include "shell/App.h"
#include "statistics/C2Window.h"

namespace {

platform::WindowLayout findLayout()
{
    return {
        .width = 311,
        .height = 130,
        .backColor = platform::RGB(0, 0, 64),
        .menuBarVisible = true,
    };
}

const QString kSystemFont = QStringLiteral("System");
const QString kLabelFont = QStringLiteral("平成角ゴシック");

}  // namespace

FindWindow::FindWindow()
    : Window(findLayout())
{
    using platform::Locks;

    FindText = add<platform::TextField>(QStringLiteral("FindText"), {87, 13, 211, 22}, Locks::leftTop());
    FindText->setTextStyle(kSystemFont, 12);

    CancelButton = add<platform::PushButton>(QStringLiteral("CancelButton"), {19, 85, 82, 20}, Locks::leftTop(),
                                             QStringLiteral("キャンセル"));
    CancelButton->setTextStyle(kSystemFont, 12);
    CancelButton->setCancel(true);

    FindButton = add<platform::PushButton>(QStringLiteral("FindButton"), {121, 85, 67, 20}, Locks::leftTop(),
                                           QStringLiteral("検索"));
    FindButton->setTextStyle(kSystemFont, 12);
    FindButton->setDefault(true);
    FindButton->setEnabled(false);

    ReplaceText = add<platform::TextField>(QStringLiteral("ReplaceText"), {87, 48, 211, 22}, Locks::leftTop());
    ReplaceText->setTextStyle(kSystemFont, 12);

    StaticText1 = add<platform::StaticText>(QStringLiteral("StaticText1"), {4, 14, 76, 21}, Locks::leftTop(),
                                            QStringLiteral("検索文字列："));
    StaticText1->setTextStyle(kLabelFont, 14);
    StaticText1->setTextColor(platform::RGB(255, 255, 0));

    StaticText2 = add<platform::StaticText>(QStringLiteral("StaticText2"), {4, 49, 76, 21}, Locks::leftTop(),
                                            QStringLiteral("置換文字列："));
    StaticText2->setTextStyle(kLabelFont, 14);
    StaticText2->setTextColor(platform::RGB(255, 128, 64));
    // Six full-width characters at 14 pixels are wider than the labels' 76 pixels, which cut off the
    // final "："; each label takes the room up to its field.
    StaticText1->widenToShowText(FindText->Left());
    StaticText2->widenToShowText(ReplaceText->Left());

    ReplaceButton = add<platform::PushButton>(QStringLiteral("ReplaceButton"), {216, 85, 82, 20}, Locks::leftTop(),
                                              QStringLiteral("置換"));
    ReplaceButton->setTextStyle(kSystemFont, 12);
    ReplaceButton->setCancel(true);
    ReplaceButton->setEnabled(false);
    // "置換" is marked Cancel as well, but Escape must only ever cancel, never replace.
    setEscapeButton(CancelButton);

    FindText->onTextChange = [this] { FindText_TextChange(); };
    CancelButton->onAction = [this] { CancelButton_Action(); };
    FindButton->onAction = [this] { FindButton_Action(); };
    ReplaceText->onTextChange = [this] { ReplaceText_TextChange(); };
    ReplaceButton->onAction = [this] { ReplaceButton_Action(); };
}

void FindWindow::Event_Open()
{
    setTop(250);
    setLeft(50);
}

void FindWindow::Event_Paint(platform::Graphics& g)
{
    PaintStretchedBackdrop(g);
}

void FindWindow::FindText_TextChange()
{
    FindButton->setEnabled(platform::Len(FindText->Text()) > 0);
}

void FindWindow::ReplaceText_TextChange()
{
    ReplaceButton->setEnabled(platform::Len(ReplaceText->Text()) > 0);
}

void FindWindow::CancelButton_Action()
{
    Close();
}

void FindWindow::FindButton_Action()
{
    // The find button hands the find text over as the replacement too: with the replace button
    // enabled, a find then "replaces" the match by itself.
    findInDefaultEditor(FindText->Text(), FindText->Text());
}

void FindWindow::ReplaceButton_Action()
{
    findInDefaultEditor(FindText->Text(), ReplaceText->Text());
}

void FindWindow::arrangeAccessoryWindows()
{
    App& app = App::instance();
    if (!app.ClkWin)
        Clock1::instance().Show();
    if (!app.CanWin)
        CanvasWindow::instance().Show();
    if (app.DrawWin)
        DrawWindow::instance().Close();
    if (app.C2Win)
        C2Window::instance().Close();
}

void FindWindow::findInDefaultEditor(const QString& find, const QString& replacement)
{
    arrangeAccessoryWindows();
    // Always the default editor window, reached through its accessor, whichever window is in front:
    // a closed one is made again rather than the search running on no window.
    TextWindow::instance().Find(find, replacement);
    Close();
}
