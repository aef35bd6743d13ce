/*
 * Tests the dialog that sizes a drawing before the drawing tool opens. Each test builds a fresh
 * AppFixture, edits the width and height fields, then presses OK directly, with Return, or through
 * openDrawing. It then checks the drawing window, its two pictures and the application's DrawWidth
 * and DrawHeight. The fixture's scripted dialogs record any message, so an empty list shows that
 * nothing was reported.
 */
#include "shell/App.h"
#include "tests/drawing/DrawingTestSupport.h"
#include "tests/support/AppFixture.h"

#include <QtTest>

using namespace drawingtest;

// The size dialog that starts the drawing tool: each edit is written to the application at once,
// "OK" opens the palette and the drawing window at the size typed, 300 for a side left alone.
class SizeWindowTest : public QObject {
    Q_OBJECT
private slots:
    void okSizesTheDrawing_data();
    void okSizesTheDrawing();
    void lumoDrawOpensTheDialogThenTheTool();
    void okAgainResizesAnOpenDrawing();
    void closeBoxStartsNothing();
};

void SizeWindowTest::okSizesTheDrawing_data()
{
    QTest::addColumn<QStringList>("widthTexts");  // typed in turn; none leaves the side untouched
    QTest::addColumn<QStringList>("heightTexts");
    QTest::addColumn<QSize>("size");

    QTest::newRow("untouched") << QStringList{} << QStringList{} << QSize(300, 300);
    QTest::newRow("width 500") << QStringList{"5", "50", "500"} << QStringList{} << QSize(500, 300);
    // Only the last text counts: 3000 passes through on the way, and ending at 300 still gives 300
    // although the width was edited.
    QTest::newRow("typed back to 300") << QStringList{"3", "30", "3000", "300"} << QStringList{"200"} << QSize(300, 200);
    // The number is read from the front, so " 120px" yields 120, and 250.6 gives 250, not 251.
    QTest::newRow("a fraction is cut") << QStringList{"250.6"} << QStringList{" 120px"} << QSize(250, 120);
    QTest::newRow("empty and letters are held at 64") << QStringList{""} << QStringList{"abc"} << QSize(64, 64);
    QTest::newRow("negative is held at 64") << QStringList{"-20"} << QStringList{} << QSize(64, 300);
    // 99999 is above the upper bound, so it is held at 32000, just as texts below the lower bound
    // are held at 64.
    QTest::newRow("beyond the window's limit is held at 32000") << QStringList{"99999"} << QStringList{} << QSize(32000, 300);
}

void SizeWindowTest::okSizesTheDrawing()
{
    QFETCH(QStringList, widthTexts);
    QFETCH(QStringList, heightTexts);
    QFETCH(QSize, size);

    AppFixture fixture;
    SizeWindow& dialog = SizeWindow::instance();
    QCOMPARE(dialog.WidthField->Text(), QStringLiteral("300"));
    QVERIFY(!dialog.WChange && !dialog.HChange);
    for (const QString& text : widthTexts)
        dialog.WidthField->setText(text);
    for (const QString& text : heightTexts)
        dialog.HeightField->setText(text);
    // The dialog is gone once OK runs.
    dialog.PushButton1->Push();

    DrawWindow& window = DrawWindow::instance();
    QCOMPARE(QSize(window.Width(), window.Height()), size);
    QCOMPARE(window.drawing().jpicture->image().size(), size);
    QCOMPARE(window.drawing().kpicture->image().size(), size);
    // The application keeps the size after holding it in range, so for "99999" it stores 32000 and
    // not the text's value.
    QCOMPARE(QSize(fixture.app().DrawWidth, fixture.app().DrawHeight), size);
    QVERIFY(!SizeWindow::existing());
    // Out-of-range and unreadable texts are held in range silently, with no message shown.
    QVERIFY(fixture.dialogs().messages.isEmpty());
}

void SizeWindowTest::lumoDrawOpensTheDialogThenTheTool()
{
    AppFixture fixture;
    QVERIFY(AppFixture::choose(QStringLiteral("mnuDraw")));
    QVERIFY(SizeWindow::existing() && !DrawWindow::existing() && !ToolWindow::existing());
    SizeWindow& dialog = SizeWindow::instance();
    QCOMPARE(dialog.StaticText3->Text(), QStringLiteral("Slect window's size"));

    // Each edit reaches the application at once.
    dialog.WidthField->setText(QStringLiteral("640"));
    QCOMPARE(fixture.app().DrawWidth, 640);
    QVERIFY(dialog.WChange && !dialog.HChange);

    // Return presses OK: the palette first, then the drawing window in front of it.
    QTest::keyClick(dialog.widget(), Qt::Key_Return);
    QVERIFY(fixture.app().DrawWin && ToolWindow::existing());
    QCOMPARE(fixture.app().frontWindow(), &DrawWindow::instance());
    // Index 1 puts the palette directly behind the drawing window in the window list.
    QCOMPARE(fixture.app().windows().indexOf(&ToolWindow::instance()), 1);
    QCOMPARE(DrawWindow::instance().Width(), 640);
}

void SizeWindowTest::okAgainResizesAnOpenDrawing()
{
    AppFixture fixture;
    DrawWindow& window = openDrawing();
    chooseTool(FillRectangleRow);
    chooseColor(RedRow);
    stroke({10, 10}, {{40, 40}});

    // Typing a new size into a second dialog reuses the open window, and the red square does not
    // survive the new size.
    DrawWindow& again = openDrawing(QStringLiteral("400"), QStringLiteral("350"));
    QCOMPARE(&again, &window);
    QCOMPARE(QSize(window.Width(), window.Height()), QSize(400, 350));
    QCOMPARE(inkOf(backBuffer(), kRed), QRect());
}

void SizeWindowTest::closeBoxStartsNothing()
{
    AppFixture fixture;
    SizeWindow::instance().WidthField->setText(QStringLiteral("800"));
    SizeWindow::instance().requestCloseByUser();
    QVERIFY(!SizeWindow::existing() && !DrawWindow::existing() && !ToolWindow::existing());
    // Closing with the close box opens nothing, but the 800 already reached the application when
    // it was typed.
    QCOMPARE(fixture.app().DrawWidth, 800);

    // A new dialog starts afresh.
    DrawWindow& window = openDrawing();
    QCOMPARE(QSize(window.Width(), window.Height()), QSize(300, 300));
    // The 800 left by the closed dialog does not carry over to the next drawing.
    QCOMPARE(fixture.app().DrawWidth, 300);
}

QTEST_MAIN(SizeWindowTest)
#include "tst_sizewindow.moc"
