#include "accessories/ExWindow.h"
#include "accessories/PowerWindow.h"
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

LUMOPAD_WINDOW_MANAGER_TEST_MAIN(FrontWindowTest)
#include "tst_frontwindow.moc"
