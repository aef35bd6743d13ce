/*
 * Builds the modal question asked before a document closes: a caution icon, a message and three
 * buttons at fixed places in a window that cannot be resized. Each button's action hands its
 * answer to answer, which stores it in ButtonPressed and hides the window, so a caller that shows
 * it modally reads the choice once that run returns. Opening the dialog closes the Clock1,
 * catWindow and CanvasWindow instances.
 */
#include "editor/SaveChanges.h"

#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "accessories/catWindow.h"

namespace {

platform::WindowLayout saveChangesLayout()
{
    platform::WindowLayout l;
    l.title = QString();
    l.width = 329;
    l.height = 132;
    l.frame = platform::FrameKind::MovableModal;
    l.closeBox = false;
    l.resizable = false;
    l.backColor = platform::RGB(0, 0, 0);
    // No menu bar inside a modal question: its menus could not be used while it runs. ShowModal
    // shows the dialog, so creating it does not.
    l.menuBarVisible = false;
    l.visible = false;
    l.centred = true;
    return l;
}

}  // namespace

SaveChanges::SaveChanges()
    : Window(saveChangesLayout())
{
    using platform::Locks;
    const QString font = QStringLiteral("System");

    // Rectangles give left, top, width and height, and every control is locked to the top-left,
    // which is enough since the window never changes size.
    Canvas1 = add<platform::Canvas>(QStringLiteral("Canvas1"), {13, 13, 46, 46}, Locks::leftTop());

    StaticText1 = add<platform::StaticText>(QStringLiteral("StaticText1"), {72, 13, 184, 28}, Locks::leftTop(),
                                            QStringLiteral("閉じる前に保存してください"));
    StaticText1->setTextStyle(font, 12);
    StaticText1->setTextColor(platform::RGB(255, 128, 64));
    StaticText1->setAlignment(platform::StaticText::AlignLeft);
    StaticText1->setMultiline(true);

    PushButton1 = add<platform::PushButton>(QStringLiteral("PushButton1"), {13, 93, 78, 20}, Locks::leftTop(),
                                            QStringLiteral("保存しない"));
    PushButton1->setTextStyle(font, 12);
    PushButton1->setCancel(true);

    PushButton2 = add<platform::PushButton>(QStringLiteral("PushButton2"), {123, 93, 86, 20}, Locks::leftTop(),
                                            QStringLiteral("キャンセル"));
    PushButton2->setTextStyle(font, 12);
    // PushButton1 is marked cancel too; the call to setEscapeButton below settles which of the two
    // Escape presses.
    PushButton2->setCancel(true);

    PushButton3 = add<platform::PushButton>(QStringLiteral("PushButton3"), {246, 93, 60, 20}, Locks::leftTop(),
                                            QStringLiteral("保存"));
    PushButton3->setTextStyle(font, 12);
    PushButton3->setDefault(true);

    // Escape and the window's close box must keep the document, never throw it away.
    setEscapeButton(PushButton2);

    Canvas1->onPaint = [this](platform::Graphics& g) { Canvas1_Paint(g); };
    PushButton1->onAction = [this] { PushButton1_Action(); };
    PushButton2->onAction = [this] { PushButton2_Action(); };
    PushButton3->onAction = [this] { PushButton3_Action(); };
}

void SaveChanges::Canvas1_Paint(platform::Graphics& g)
{
    // Drawn at the canvas's own origin, inside the 46-by-46 area given above.
    g.DrawCautionIcon(0, 0);
}

// The answer is stored before hiding, so it is already set when the modal run that Hide ends
// returns to the caller.
void SaveChanges::answer(const QString& button)
{
    ButtonPressed = button;
    Hide();
}

void SaveChanges::PushButton1_Action()
{
    answer(QStringLiteral("Don't Save"));
}

void SaveChanges::PushButton2_Action()
{
    answer(QStringLiteral("Cancel"));
}

void SaveChanges::PushButton3_Action()
{
    answer(QStringLiteral("Save"));
}

void SaveChanges::Event_Paint(platform::Graphics& g)
{
    PaintStretchedBackdrop(g);
}

void SaveChanges::Event_Open()
{
    // Each accessory is closed through its single instance as the question opens.
    Clock1::instance().Close();
    catWindow::instance().Close();
    CanvasWindow::instance().Close();
}
