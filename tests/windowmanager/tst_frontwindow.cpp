#include "accessories/ExWindow.h"
#include "accessories/PowerWindow.h"
#include "drawing/DrawWindow.h"
#include "drawing/SizeWindow.h"
#include "drawing/ToolWindow.h"
#include "editor/SaveChanges.h"
#include "editor/TextWindow.h"
#include "tests/support/AppFixture.h"
#include "tests/support/WindowManagerDisplay.h"
#include "tests/support/WindowStack.h"

#include <QApplication>
#include <QtTest>

// Under a real window manager, the window that the program shows last ends in front and active,
// whatever order the manager maps the windows in.
class FrontWindowTest : public QObject {
    Q_OBJECT
private slots:
    void cardModeShowsThePaletteInFrontOfTheCard();
    void saveDialogStaysInFrontOfItsWindow();
    void drawingWindowComesInFrontOfItsPalette();
};

void FrontWindowTest::cardModeShowsThePaletteInFrontOfTheCard()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    WindowStack stack;
    stack.settle();

    QVERIFY(AppFixture::choose("Expower"));

    // The card is shown first and its palette second: a card in front would hide every button of
    // the palette.
    const ExWindow& palette = ExWindow::instance();
    const PowerWindow& card = PowerWindow::instance();
    const bool paletteInFront = stack.settle([&] {
        return stack.isAbove(palette, card) && stack.isAbove(card, TextWindow::instance())
            && stack.isActive(palette);
    });
    QVERIFY2(paletteInFront, qPrintable(stack.describe()));
}

void FrontWindowTest::saveDialogStaysInFrontOfItsWindow()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    WindowStack stack;
    TextWindow& editor = TextWindow::instance();
    editor.TextField->setText(QStringLiteral("changed"));
    stack.settle();

    QString shownInFront;
    QString afterClickOnTheEditor;
    fixture.dialogs().modalAnswers.push_back([&](platform::Window& dialog) {
        if (!stack.settle([&] { return stack.isAbove(dialog, editor) && stack.isActive(dialog); }))
            shownInFront = stack.describe();
        // The user clicks the editor's title bar while the question is open.
        stack.click(stack.titleBarOf(editor));
        if (!stack.settle([&] { return stack.isAbove(dialog, editor); }))
            afterClickOnTheEditor = stack.describe();
        static_cast<SaveChanges&>(dialog).PushButton2->Push();  // "キャンセル"
    });
    editor.requestCloseByUser();

    QCOMPARE(fixture.dialogs().modalRuns, 1);
    QVERIFY2(shownInFront.isEmpty(), qPrintable(shownInFront));
    QVERIFY2(afterClickOnTheEditor.isEmpty(), qPrintable(afterClickOnTheEditor));
}

void FrontWindowTest::drawingWindowComesInFrontOfItsPalette()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    WindowStack stack;
    stack.settle();
    // The user clicks the editor, whose menu holds the tool's item.
    stack.click(stack.titleBarOf(TextWindow::instance()));
    QVERIFY(stack.settle([&] { return stack.isActive(TextWindow::instance()); }));

    QVERIFY(AppFixture::choose("mnuDraw"));
    stack.settle();
    // The size dialog's OK shows the palette first and the drawing window second.
    SizeWindow::instance().PushButton1->Push();
    const bool drawingInFront = stack.settle([&] {
        return stack.isAbove(DrawWindow::instance(), ToolWindow::instance())
            && stack.isActive(DrawWindow::instance());
    });
    QVERIFY2(drawingInFront, qPrintable(stack.describe()));
}

LUMOPAD_WINDOW_MANAGER_TEST_MAIN(FrontWindowTest)
#include "tst_frontwindow.moc"
