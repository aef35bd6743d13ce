/*
 * Tests the card window, the PowerWindow singleton: where it opens, its title texts, how its
 * canvases and titles move when it is resized, the pictures it paints and the menu items it
 * enables. Each test function builds its own AppFixture before it takes the window, so every case
 * starts from a freshly opened card. The data functions feed rows through QFETCH. The resize test
 * applies its sizes in order, either by resizing the frame as a user drags it or by calling
 * setWidth and setHeight. Pictures are saved into the fixture's folder and opened before
 * cardtest::shown renders the window for pixel probes.
 */
#include "accessories/ExWindow.h"
#include "accessories/PowerWindow.h"
#include "editor/TextWindow.h"
#include "platform/Fonts.h"
#include "platform/Picture.h"
#include "shell/App.h"
#include "tests/card/CardTestSupport.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestWaits.h"

#include <QtTest>

using cardtest::at;
using cardtest::rectOf;

// Registers the size list as a metatype so it can serve as a QTest data column in the resize rows.
Q_DECLARE_METATYPE(QList<QSize>)

// The card window: where it opens, how it lays itself out on resize, what it paints and which menu
// items it offers.
class CardWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensAt800x600WithEveryControlInPlace_data();
    void opensAt800x600WithEveryControlInPlace();
    void titlesStartFromTheLayout();
    void resizeHalvesTheCanvasesAndLeavesTitlesToTheirLocks_data();
    void resizeHalvesTheCanvasesAndLeavesTitlesToTheirLocks();
    void picturesAreStretchedOverTheirCanvases();
    void menuOffersTheFormatItemsAndExtools();
    void menuEnablingSkipsFontsWithoutAnElement();
};

void CardWindowTest::opensAt800x600WithEveryControlInPlace_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("bounds");
    QTest::newRow("Canvas1") << "Canvas1" << QRect(0, 0, 400, 300);
    QTest::newRow("Canvas2") << "Canvas2" << QRect(400, 0, 400, 300);
    QTest::newRow("Canvas3") << "Canvas3" << QRect(0, 300, 400, 300);
    QTest::newRow("Canvas4") << "Canvas4" << QRect(400, 300, 400, 300);
    // The centre canvas spans the middle half of the width and the whole height, so it overlaps
    // all four corner canvases.
    QTest::newRow("CenterCanvas") << "CenterCanvas" << QRect(200, 0, 400, 600);
    QTest::newRow("TextMain") << "TextMain" << QRect(100, 250, 700, 300);
    // At 700 high, the title frame runs past the 600-high window; the row pins the frame exactly
    // as laid out.
    QTest::newRow("TextTitle") << "TextTitle" << QRect(100, 70, 650, 700);
    QTest::newRow("Textcredit") << "Textcredit" << QRect(100, 380, 700, 200);
}

void CardWindowTest::opensAt800x600WithEveryControlInPlace()
{
    QFETCH(QString, control);
    QFETCH(QRect, bounds);
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();

    // Every row checks the window rectangle too, because each row opens a new card.
    QCOMPARE(QRect(card.Left(), card.Top(), card.Width(), card.Height()), QRect(0, 0, 800, 600));
    QCOMPARE(rectOf(card.control(control)->bounds()), bounds);
    QVERIFY(fixture.app().Pwin);
}

void CardWindowTest::titlesStartFromTheLayout()
{
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();

    // The trailing carriage return is part of the laid-out text, so comparing without it fails.
    QCOMPARE(card.TextTitle->Text(), QStringLiteral("Title\r"));
    QCOMPARE(card.TextMain->Text(), QStringLiteral("MAIN TEXT"));
    QCOMPARE(card.Textcredit->Text(), QStringLiteral("CREDIT"));
    QCOMPARE(card.TextTitle->TextSize(), 72.0);
    QCOMPARE(card.TextMain->TextSize(), 96.0);
    QCOMPARE(card.Textcredit->TextSize(), 72.0);
    for (platform::StaticText* title : {card.TextTitle, card.TextMain, card.Textcredit}) {
        QCOMPARE(title->TextFont(), QStringLiteral("平成明朝"));
        QVERIFY(!title->Bold() && !title->Italic() && !title->Underline());
        QCOMPARE(title->TextColor(), platform::RGB(0, 0, 0));
    }
    QCOMPARE(card.TXcolor, platform::RGB(0, 0, 0));
    // TXsize starts at 0 even though the titles are 72 and 96 points; it is separate from the
    // titles' own sizes.
    QCOMPARE(card.TXsize, 0);
    // The undo copy taken at open: the titles as laid out and the palette's first texts.
    QCOMPARE(card.pretext1, QStringLiteral("Title\r"));
    QCOMPARE(card.PREX2, QStringLiteral("Main Text"));
}

void CardWindowTest::resizeHalvesTheCanvasesAndLeavesTitlesToTheirLocks_data()
{
    QTest::addColumn<QList<QSize>>("sizes");
    QTest::addColumn<bool>("byUser");  // dragged by the user (live resize) or set by code
    QTest::addColumn<QRect>("canvas4");
    QTest::addColumn<QRect>("centre");
    QTest::addColumn<QRect>("textMain");
    QTest::addColumn<QRect>("textcredit");

    const QList<QSize> larger{{1000, 700}};
    // Worked example: at 1000 x 700 the halves are 500 x 350, and the centre starts at 1000/4 =
    // 250. TextMain keeps its left and top and its right (0) and bottom (50) margins, so it
    // becomes 900 x (700 - 250 - 50) = 400. Textcredit keeps a bottom margin of 20: 700 - 380 - 20
    // = 300.
    QTest::newRow("1000x700") << larger << false << QRect(500, 350, 500, 350) << QRect(250, 0, 500, 700)
                              << QRect(100, 250, 900, 400) << QRect(100, 380, 900, 300);
    // A live drag must land on exactly the same frames as sizes set by code.
    QTest::newRow("1000x700 dragged") << larger << true << QRect(500, 350, 500, 350) << QRect(250, 0, 500, 700)
                                      << QRect(100, 250, 900, 400) << QRect(100, 380, 900, 300);
    // At 64 x 64 the title margins leave negative widths and heights, 64 - 100 = -36 and 64 - 250
    // - 50 = -236, and these are kept as they are, not clamped.
    QTest::newRow("minimum 64x64") << QList<QSize>{{64, 64}} << false << QRect(32, 32, 32, 32)
                                   << QRect(16, 0, 32, 64) << QRect(100, 250, -36, -236)
                                   << QRect(100, 380, -36, -336);
    // A 10 x 10 request gives the same frames as 64 x 64, so the window does not shrink below 64 x
    // 64.
    QTest::newRow("below the minimum") << QList<QSize>{{10, 10}} << false << QRect(32, 32, 32, 32)
                                       << QRect(16, 0, 32, 64) << QRect(100, 250, -36, -236)
                                       << QRect(100, 380, -36, -336);
    // The locks act on the titles' current frames: back at 800 x 600 they are where they opened.
    QTest::newRow("64x64 and back") << QList<QSize>{{64, 64}, {800, 600}} << false << QRect(400, 300, 400, 300)
                                    << QRect(200, 0, 400, 600) << QRect(100, 250, 700, 300)
                                    << QRect(100, 380, 700, 200);
    // The halves round down: 801/2 = 400 and 601/2 = 300, and the centre starts at 801/4 = 200.
    // The centre and the titles take up the extra pixel in height, and the titles also take it in
    // width.
    QTest::newRow("odd 801x601") << QList<QSize>{{801, 601}} << false << QRect(400, 300, 400, 300)
                                 << QRect(200, 0, 400, 601) << QRect(100, 250, 701, 301)
                                 << QRect(100, 380, 701, 201);
}

void CardWindowTest::resizeHalvesTheCanvasesAndLeavesTitlesToTheirLocks()
{
    QFETCH(QList<QSize>, sizes);
    QFETCH(bool, byUser);
    QFETCH(QRect, canvas4);
    QFETCH(QRect, centre);
    QFETCH(QRect, textMain);
    QFETCH(QRect, textcredit);
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();

    for (const QSize& size : sizes) {
        if (byUser) {
            QWidget* frame = card.frameWidget();
            // The frame is taller than the card by the menu bar, so that height is added to make
            // the card's own area come out at the requested size.
            const int menuBar = frame->height() - card.Height();
            frame->resize(size.width(), size.height() + menuBar);
            // A resize of the frame reaches the card asynchronously, so the test polls until the
            // sizes match or the hang timeout runs out.
            QTRY_COMPARE_WITH_TIMEOUT(QSize(card.Width(), card.Height()), size, testwait::kHangMs);
        } else {
            card.setWidth(size.width());
            card.setHeight(size.height());
        }
    }

    // The half sizes are taken from the expected Canvas4 so that the other three corners are
    // checked against the same halves.
    const int halfW = canvas4.width();
    const int halfH = canvas4.height();
    QCOMPARE(rectOf(card.Canvas1->bounds()), QRect(0, 0, halfW, halfH));
    QCOMPARE(rectOf(card.Canvas2->bounds()), QRect(canvas4.left(), 0, halfW, halfH));
    QCOMPARE(rectOf(card.Canvas3->bounds()), QRect(0, canvas4.top(), halfW, halfH));
    QCOMPARE(rectOf(card.Canvas4->bounds()), canvas4);
    QCOMPARE(rectOf(card.CenterCanvas->bounds()), centre);
    QCOMPARE(rectOf(card.TextMain->bounds()), textMain);
    QCOMPARE(rectOf(card.Textcredit->bounds()), textcredit);
    // TextTitle keeps its opening frame at every size in the table.
    QCOMPARE(rectOf(card.TextTitle->bounds()), QRect(100, 70, 650, 700));
}

void CardWindowTest::picturesAreStretchedOverTheirCanvases()
{
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();
    // A small picture and a large one, each red on its left half and blue on its right.
    card.Canvas1->setBackdrop(platform::FolderItem(cardtest::savePicture(fixture.folder(), "small.png", 40, 30,
                                                                         Qt::red, Qt::blue))
                                  .openAsPicture());
    card.Canvas4->setBackdrop(platform::FolderItem(cardtest::savePicture(fixture.folder(), "large.png", 1600, 1200,
                                                                         Qt::red, Qt::blue))
                                  .openAsPicture());
    card.setBackdrop(platform::FolderItem(cardtest::savePicture(fixture.folder(), "back.png", Qt::green))
                         .openAsPicture());

    QImage image = cardtest::shown(card);
    // Canvas1 spans 0..400: the picture's halves meet at x = 200, under the empty centre canvas.
    QCOMPARE(at(image, 20, 20), QColor(Qt::red));
    // The probes sit 10 pixels either side of each expected colour boundary.
    QCOMPARE(at(image, 190, 20), QColor(Qt::red));
    QCOMPARE(at(image, 210, 20), QColor(Qt::blue));
    QCOMPARE(at(image, 390, 20), QColor(Qt::blue));
    // Canvas4 spans 400..800 x 300..600.
    QCOMPARE(at(image, 590, 590), QColor(Qt::red));
    QCOMPARE(at(image, 610, 590), QColor(Qt::blue));
    // Where no canvas has a picture, the window's backdrop shows through.
    QCOMPARE(at(image, 790, 20), QColor(Qt::green));

    // The centre canvas lies over the corners.
    card.CenterCanvas->setBackdrop(
        platform::FolderItem(cardtest::savePicture(fixture.folder(), "centre.png", Qt::yellow)).openAsPicture());
    image = cardtest::shown(card);
    // The centre canvas now covers x = 200 to 600, while x = 190 still shows Canvas1's red.
    QCOMPARE(at(image, 210, 20), QColor(Qt::yellow));
    QCOMPARE(at(image, 190, 20), QColor(Qt::red));

    // Each picture follows its canvas: at 1000 x 700 Canvas1 spans 0..500, the centre 250..750.
    card.setWidth(1000);
    card.setHeight(700);
    image = cardtest::shown(card);
    // At 1000 x 700, Canvas1's halves meet at 250, which is exactly where the centre starts.
    QCOMPARE(at(image, 240, 20), QColor(Qt::red));
    QCOMPARE(at(image, 260, 20), QColor(Qt::yellow));
    // At the bottom, the centre ends at 750, which is also where Canvas4's halves (500..1000)
    // meet, so x = 760 shows blue.
    QCOMPARE(at(image, 740, 690), QColor(Qt::yellow));
    QCOMPARE(at(image, 760, 690), QColor(Qt::blue));
    // Canvas2, which has no picture, now spans 500..1000, so x = 990 shows the backdrop.
    QCOMPARE(at(image, 990, 20), QColor(Qt::green));
}

void CardWindowTest::menuOffersTheFormatItemsAndExtools()
{
    // This start delivers the application's Open event, which the last test shows is what fills
    // the Font menu with more than one element.
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    PowerWindow& card = PowerWindow::instance();
    // An editor window that opens blanks the caption; the card in front gives it back.
    platform::createWindow<TextWindow>();
    platform::MenuBar& bar = *fixture.app().menuBar();
    QCOMPARE(bar.item("EXtools").Text, QString());
    // Bringing the card to the front is what gives the EXtools caption back after the editor
    // blanked it.
    card.Show();

    // Menus are updated explicitly so that enabling reflects the card being in front.
    fixture.app().updateMenus();

    for (const char* name : {"ColorPicker", "menuTextSize", "Style", "StylePlainText", "StyleBold", "StyleItalic",
                             "StyleUnderline", "MySize", "MyColor", "EXtools"})
        QVERIFY2(bar.item(name).Enabled, name);
    // The Size menu has ten entries, MyTextColor has six, and the Font menu has one entry per
    // system font.
    for (int i = 0; i < 10; ++i)
        QVERIFY(bar.item("Size", i).Enabled);
    for (int i = 0; i < 6; ++i)
        QVERIFY(bar.item("MyTextColor", i).Enabled);
    for (int i = 0; i < platform::FontCount(); ++i)
        QVERIFY(bar.item("FontFontname", i).Enabled);
    QCOMPARE(bar.item("EXtools").Text, QStringLiteral("Extools"));
    // Undo and UpperSize stay disabled while the card is in front.
    QVERIFY(!bar.item("EditUndo").Enabled);
    QVERIFY(!bar.item("UpperSize").Enabled);

    // Extools brings back a palette the user closed.
    ExWindow::instance().frameWidget()->close();
    QVERIFY(!ExWindow::existing());
    QVERIFY(AppFixture::choose("EXtools"));
    QVERIFY(ExWindow::existing());
}

void CardWindowTest::menuEnablingSkipsFontsWithoutAnElement()
{
    // Without the application's Open event the Font menu holds its one first element, while the
    // system has more fonts: the elements that are missing are passed over, not an error.
    AppFixture fixture;
    // The system must have more than one font, or the missing menu elements would never be
    // reached.
    QVERIFY(platform::FontCount() > 1);
    PowerWindow::instance().Show();

    fixture.app().updateMenus();

    QVERIFY(fixture.app().menuBar()->item("FontFontname", 0).Enabled);
    // Skipping the missing elements must raise no message dialog.
    QCOMPARE(fixture.dialogs().messages, QStringList());
}

// QTEST_MAIN creates the application object that the windows need and runs every private slot.
QTEST_MAIN(CardWindowTest)
#include "tst_cardwindow.moc"
