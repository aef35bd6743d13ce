#include "accessories/ExWindow.h"

#include "accessories/Clock1.h"
#include "accessories/PowerWindow.h"
#include "accessories/catWindow.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Menu.h"
#include "platform/Picture.h"
#include "shell/App.h"

using platform::Bounds;
using platform::Locks;
using platform::PicturePtr;
using platform::PushButton;
using platform::TextField;

namespace {

platform::WindowLayout paletteLayout()
{
    return {
        .title = QStringLiteral("ExTools"),
        .width = 115,
        .height = 405,
        .minimizeBox = true,
        .maximizeBox = true,
        // The card's own strip lies above the screen's top edge: in card mode the palette's is the
        // one the mouse reaches.
        .menuBarVisible = true,
    };
}

// The size of a corner's copy: a quarter of the card as the card lays itself out when it opens.
constexpr int kCornerWidth = 400;
constexpr int kCornerHeight = 300;

// Asks for a picture file. None when the user cancels or the file yields no picture (a message box
// then says why): a file that is not a picture leaves the card as it was.
PicturePtr choosePicture()
{
    const auto file = platform::GetOpenFolderItem(QStringLiteral("accept/all"));
    if (!file)
        return nullptr;
    return platform::openChosenPicture(*file);
}

}  // namespace

ExWindow::ExWindow()
    : Window(paletteLayout())
{
    const auto button = [this](const char* name, Bounds bounds, const char* caption, bool isDefault = false) {
        auto* b = add<PushButton>(QString::fromLatin1(name), bounds, Locks::leftTop(), QString::fromLatin1(caption));
        b->setTextStyle(QStringLiteral("System"), 10, true);
        b->setDefault(isDefault);
        return b;
    };
    const auto field = [this](const char* name, Bounds bounds, const char* text) {
        auto* f = add<TextField>(QString::fromLatin1(name), bounds, Locks::leftTop(), QString::fromLatin1(text));
        f->setTextStyle(QStringLiteral("平成明朝"), 12);
        f->setTextColor(platform::RGB(0, 0, 0));
        f->setBackColor(platform::RGB(255, 255, 255));
        f->setBorder(true);
        return f;
    };
    BDButton = button("BDButton", {3, 55, 100, 20}, "BackDrop Picture", true);
    C1Button = button("C1Button", {3, 8, 50, 23}, "C1");
    C2Button = button("C2Button", {53, 8, 50, 23}, "C2");
    C3Button = button("C3Button", {3, 30, 50, 23}, "C3");
    C4Button = button("C4Button", {53, 30, 50, 23}, "C4");
    PushButton1 = button("PushButton1", {3, 89, 50, 20}, "reset1");
    PushButton2 = button("PushButton2", {53, 89, 50, 20}, "reset2");
    PushButton3 = button("PushButton3", {3, 107, 50, 20}, "reset3");
    PushButton4 = button("PushButton4", {53, 107, 50, 20}, "reset4");
    PushButton5 = button("PushButton5", {5, 128, 100, 20}, "BackDrop Reset");
    TitleField = field("TitleField", {0, 158, 106, 22}, "Title");
    MainField = field("MainField", {0, 194, 106, 22}, "Main Text");
    CreditField = field("CreditField", {0, 228, 106, 22}, "Credit");
    CenterButton = button("CenterButton", {0, 259, 100, 20}, "Center Picture", true);
    PushButton7 = button("PushButton7", {0, 278, 100, 20}, "Center Reset");
    ExitButton = button("ExitButton", {6, 344, 100, 20}, "Exit Lumo-Card", true);

    BDButton->onAction = [this] { BDButton_Action(); };
    C1Button->onAction = [this] { C1Button_Action(); };
    C2Button->onAction = [this] { C2Button_Action(); };
    C3Button->onAction = [this] { C3Button_Action(); };
    C4Button->onAction = [this] { C4Button_Action(); };
    PushButton1->onAction = [this] { PushButton1_Action(); };
    PushButton2->onAction = [this] { PushButton2_Action(); };
    PushButton3->onAction = [this] { PushButton3_Action(); };
    PushButton4->onAction = [this] { PushButton4_Action(); };
    PushButton5->onAction = [this] { PushButton5_Action(); };
    TitleField->onOpen = [this] { TitleField_Open(); };
    TitleField->onTextChange = [this] {
        if (!m_puttingBackTexts)
            TitleField_TextChange();
    };
    MainField->onOpen = [this] { MainField_Open(); };
    MainField->onTextChange = [this] {
        if (!m_puttingBackTexts)
            MainField_TextChange();
    };
    CreditField->onOpen = [this] { CreditField_Open(); };
    CreditField->onTextChange = [this] {
        if (!m_puttingBackTexts)
            CreditField_TextChange();
    };
    CenterButton->onAction = [this] { CenterButton_Action(); };
    PushButton7->onAction = [this] { PushButton7_Action(); };
    ExitButton->onAction = [this] { ExitButton_Action(); };
    addCardFormatHandlers();
}

// ---------------------------------------------------------------------------------------------
// The card's Format items, chosen from the palette's strip (the one the mouse reaches in card
// mode), act on the card as they do with the card in front. They wait for a card that is open:
// a menu item should not bring back a card the user has closed.

void ExWindow::addCardFormatHandlers()
{
    for (const QString& item : PowerWindow::formatItems()) {
        addMenuHandler(item, [item](int index) {
            PowerWindow* card = PowerWindow::existing();
            bool handled = false;
            return card && card->runMenuHandler(item, index, handled);
        });
    }
}

void ExWindow::Event_EnableMenuItems()
{
    if (PowerWindow* card = PowerWindow::existing())
        card->enableFormatItems();
}

// ---------------------------------------------------------------------------------------------
// Pictures. Each chooser ends in a catch-all: whatever fails (a palette without its copies, say)
// ends the handler without a word, and what was done before the failure stays done.

void ExWindow::BDButton_Action()
{
    platform::silently([this] {
        const PicturePtr chosen = choosePicture();
        if (!chosen)
            return;
        PowerWindow::instance().setBackdrop(chosen);
        ipicture = chosen;
    });
}

void ExWindow::CenterButton_Action()
{
    platform::silently([this] {
        const PicturePtr chosen = choosePicture();
        if (!chosen)
            return;
        PowerWindow::instance().CenterCanvas->setBackdrop(chosen);
        Cpicture = chosen;
    });
}

void ExWindow::C1Button_Action()
{
    putCornerPicture(0, picture1);
}

void ExWindow::C2Button_Action()
{
    putCornerPicture(1, picture2);
}

void ExWindow::C3Button_Action()
{
    putCornerPicture(2, picture3);
}

void ExWindow::C4Button_Action()
{
    putCornerPicture(3, picture4);
}

void ExWindow::putCornerPicture(int corner, PicturePtr& kept)
{
    platform::silently([&] {
        const PicturePtr chosen = choosePicture();
        if (!chosen)
            return;
        PowerWindow::instance().corners()[static_cast<size_t>(corner)]->setBackdrop(chosen);
        // A palette opened after its card holds no copies; the corner still shows its picture.
        platform::Graphics& copy = platform::deref(kept.get(), "no copy picture").graphics();
        copy.DrawPicture(chosen, 0, 0, kCornerWidth, kCornerHeight, 0, 0);
    });
}

// Resets clear the card's picture only; the palette's copies stay.

void ExWindow::PushButton1_Action()
{
    PowerWindow::instance().Canvas1->setBackdrop(nullptr);
}

void ExWindow::PushButton2_Action()
{
    PowerWindow::instance().Canvas2->setBackdrop(nullptr);
}

void ExWindow::PushButton3_Action()
{
    PowerWindow::instance().Canvas3->setBackdrop(nullptr);
}

void ExWindow::PushButton4_Action()
{
    PowerWindow::instance().Canvas4->setBackdrop(nullptr);
}

void ExWindow::PushButton5_Action()
{
    PowerWindow::instance().setBackdrop(nullptr);
}

void ExWindow::PushButton7_Action()
{
    PowerWindow::instance().CenterCanvas->setBackdrop(nullptr);
}

// ---------------------------------------------------------------------------------------------
// The fields. Their first texts are not copied into the card: each title keeps its own until the
// user edits its field.

void ExWindow::TitleField_Open()
{
    takeCardTextColor(*TitleField);
}

void ExWindow::MainField_Open()
{
    takeCardTextColor(*MainField);
}

void ExWindow::CreditField_Open()
{
    takeCardTextColor(*CreditField);
}

void ExWindow::takeCardTextColor(TextField& field)
{
    field.setTextColor(PowerWindow::instance().TXcolor);
}

void ExWindow::TitleField_TextChange()
{
    mirrorIntoCard(*TitleField, &PowerWindow::TextTitle);
}

void ExWindow::MainField_TextChange()
{
    mirrorIntoCard(*MainField, &PowerWindow::TextMain);
}

void ExWindow::CreditField_TextChange()
{
    mirrorIntoCard(*CreditField, &PowerWindow::Textcredit);
}

void ExWindow::mirrorIntoCard(TextField& field, platform::StaticText* PowerWindow::*title)
{
    PowerWindow& card = PowerWindow::instance();
    (card.*title)->setText(field.Text());
    field.setTextColor(card.TXcolor);
    (card.*title)->setTextColor(card.TXcolor);
}

void ExWindow::putBackFieldTexts(const QString& title, const QString& main, const QString& credit)
{
    m_puttingBackTexts = true;
    TitleField->setText(title);
    MainField->setText(main);
    CreditField->setText(credit);
    m_puttingBackTexts = false;
}

// ---------------------------------------------------------------------------------------------

void ExWindow::ExitButton_Action()
{
    // Closing the palette here forgets it at once; the steps after it touch only the application and
    // other windows, never this one.
    PowerWindow::instance().Close();
    ExWindow::instance().Close();
    App::instance().PowerWin = false;
    Clock1::instance().Show();
    catWindow::instance().Show();
}

void ExWindow::Event_Open()
{
    setLeft(600);
    setTop(45);
    App::instance().EXWin = true;
    // A palette opened after its card (the card's Open links a palette that is open already).
    if (PowerWindow* card = PowerWindow::existing())
        floatAbove(*card);
}

void ExWindow::Event_Close()
{
    App& app = App::instance();
    app.EXWin = false;
    // With the card gone nothing else offers the palette's item, so the palette leaves it ready.
    if (!app.Pwin) {
        platform::MenuItem& tools = app.menuBar()->item(QStringLiteral("EXtools"));
        tools.Enabled = true;
        tools.Text = QStringLiteral("Extools");
    }
}

void ExWindow::Event_Paint(platform::Graphics& g)
{
    PaintStretchedBackdrop(g);
}
