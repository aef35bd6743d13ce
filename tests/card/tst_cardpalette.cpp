/*
 * Checks the card's tool palette, ExWindow, against the card, PowerWindow. Each of the palette's
 * six picture buttons takes a file through the fixture's queued open-dialog answers and puts it on
 * the card's backdrop, a corner canvas or the centre canvas, while the palette keeps copies. Reset
 * buttons clear one spot, the fields mirror into the card's titles, and Exit leaves card mode.
 * Each test builds its own AppFixture, so windows and queued answers start fresh. instance() opens
 * a window when none exists, while existing() only looks. Pictures are written by
 * cardtest::savePicture into the fixture's folder, so colours at chosen points can be read back
 * from the card.
 */
#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "accessories/ExWindow.h"
#include "accessories/PowerWindow.h"
#include "accessories/catWindow.h"
#include "platform/Picture.h"
#include "shell/App.h"
#include "tests/card/CardTestSupport.h"
#include "tests/support/AppFixture.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QtTest>

using cardtest::at;

namespace {

// Counts the application's windows that qobject_cast finds to be a W; used to show that neither
// creation order makes a second card or palette.
template <class W>
int openCount()
{
    int n = 0;
    for (platform::Window* w : platform::Application::instance()->windows())
        n += qobject_cast<W*>(w) ? 1 : 0;
    return n;
}

// The picture a picture button puts on the card, and where the card shows it.
platform::PicturePtr targetBackdrop(const QString& button)
{
    // "BDButton" maps to the card's own backdrop and "CenterButton" to the centre canvas. Any
    // other name maps to a corner taken from the digit after the C: "C3Button" gives mid(1, 1)
    // "3", which selects corners()[2].
    PowerWindow& card = PowerWindow::instance();
    if (button == QLatin1String("BDButton"))
        return card.Backdrop();
    if (button == QLatin1String("CenterButton"))
        return card.CenterCanvas->Backdrop();
    return card.corners()[static_cast<size_t>(button.mid(1, 1).toInt() - 1)]->Backdrop();
}

void typeInto(platform::TextField& field, const QString& text)
{
    // Select-all and Backspace leave the field empty first, so an empty text leaves it empty; the
    // commit then puts the text in as one step.
    QLineEdit* edit = field.lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Japanese text arrives as an input method commits it.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(edit, &commit);
}

}  // namespace

// The card tool palette: its pictures, its reset buttons, its fields and its exit.
class CardPaletteTest : public QObject {
    Q_OBJECT
private slots:
    void opensBesideTheCardWithFreshCopies();
    void bothCreationOrdersMakeOneCardAndOnePalette_data();
    void bothCreationOrdersMakeOneCardAndOnePalette();
    void pictureButtonsPutTheChosenPictureOnTheCard_data();
    void pictureButtonsPutTheChosenPictureOnTheCard();
    void choosingACornerAgainReplacesItAndItsCopy();
    void cancelOrAFileThatIsNoPictureChangesNothing_data();
    void cancelOrAFileThatIsNoPictureChangesNothing();
    void resetButtonsClearTheCardButKeepTheCopies_data();
    void resetButtonsClearTheCardButKeepTheCopies();
    void aPaletteOpenedLaterHasNoCopiesYetStillSetsPictures();
    void buttonsAfterTheCardWasClosedOpenANewCard();
    void fieldsMirrorIntoTheTitles_data();
    void fieldsMirrorIntoTheTitles();
    void exitLeavesCardMode_data();
    void exitLeavesCardMode();
    void closingThePaletteKeepsCardMode();
};

void CardPaletteTest::opensBesideTheCardWithFreshCopies()
{
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();
    ExWindow& palette = ExWindow::instance();

    // The palette sits at x 600, y 45 and measures 115 x 405.
    QCOMPARE(QRect(palette.Left(), palette.Top(), palette.Width(), palette.Height()), QRect(600, 45, 115, 405));
    QVERIFY(fixture.app().EXWin);
    // The shared menu strip stands above the content, which keeps its size and its controls' places.
    const auto* strip = palette.frameWidget()->findChild<QMenuBar*>();
    QVERIFY(strip && strip->height() > 0);
    // The frame grows upward by the strip's height: with a 20-pixel strip it becomes (600, 25,
    // 115, 425).
    QCOMPARE(palette.frameWidget()->geometry(), QRect(600, 45 - strip->height(), 115, 405 + strip->height()));
    QCOMPARE(palette.widget()->geometry(), QRect(0, strip->height(), 115, 405));
    // The controls keep their places inside the content area.
    QCOMPARE(palette.C1Button->widget()->geometry(), QRect(3, 8, 50, 23));
    QCOMPARE(palette.ExitButton->widget()->geometry(), QRect(6, 344, 100, 20));
    // Copies the palette should hold at opening: 800 x 600 for the backdrop, 400 x 300 for each
    // corner and 400 x 600 for the centre.
    const QList<std::pair<platform::PicturePtr, QSize>> copies{
        {palette.ipicture, {800, 600}}, {palette.picture1, {400, 300}}, {palette.picture2, {400, 300}},
        {palette.picture3, {400, 300}}, {palette.picture4, {400, 300}}, {palette.Cpicture, {400, 600}}};
    for (const auto& [picture, size] : copies) {
        QVERIFY(picture);
        QCOMPARE(QSize(picture->Width(), picture->Height()), size);
    }
    // The fields' first texts are not copied into the card.
    QCOMPARE(palette.TitleField->Text(), QStringLiteral("Title"));
    QCOMPARE(palette.MainField->Text(), QStringLiteral("Main Text"));
    QCOMPARE(palette.CreditField->Text(), QStringLiteral("Credit"));
    // The card opens with its own texts, a title ending in \r and capitals for main and credit,
    // rather than the fields' texts.
    QCOMPARE(card.TextTitle->Text(), QStringLiteral("Title\r"));
    QCOMPARE(card.TextMain->Text(), QStringLiteral("MAIN TEXT"));
    QCOMPARE(card.Textcredit->Text(), QStringLiteral("CREDIT"));
}

void CardPaletteTest::bothCreationOrdersMakeOneCardAndOnePalette_data()
{
    QTest::addColumn<bool>("paletteFirst");
    QTest::newRow("card first") << false;
    QTest::newRow("palette first") << true;
}

void CardPaletteTest::bothCreationOrdersMakeOneCardAndOnePalette()
{
    QFETCH(bool, paletteFirst);
    AppFixture fixture;

    // Either window is made first, and the other must follow.
    if (paletteFirst)
        ExWindow::instance();
    else
        PowerWindow::instance();

    // One of each, whichever came first.
    QCOMPARE(openCount<PowerWindow>(), 1);
    QCOMPARE(openCount<ExWindow>(), 1);
    QVERIFY(fixture.app().Pwin);
    QVERIFY(fixture.app().EXWin);
    ExWindow& palette = ExWindow::instance();
    QVERIFY(palette.picture1);
    QCOMPARE(palette.Left(), 600);
    QCOMPARE(palette.Top(), 45);
    QCOMPARE(PowerWindow::instance().Width(), 800);
    // PREX1 holds the field's "Title" in both orders.
    QCOMPARE(PowerWindow::instance().PREX1, QStringLiteral("Title"));
    QCOMPARE(fixture.dialogs().messages, QStringList());
}

void CardPaletteTest::pictureButtonsPutTheChosenPictureOnTheCard_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QPoint>("onCard");  // a point where the card shows that picture
    // Points left of x 400 fall on the red half of the chosen picture and the rest on the blue
    // half; the backdrop is checked at 790, which is blue.
    QTest::newRow("BackDrop Picture") << "BDButton" << QPoint(790, 20);
    QTest::newRow("C1") << "C1Button" << QPoint(20, 20);
    QTest::newRow("C2") << "C2Button" << QPoint(780, 20);
    QTest::newRow("C3") << "C3Button" << QPoint(20, 590);
    QTest::newRow("C4") << "C4Button" << QPoint(780, 590);
    QTest::newRow("Center Picture") << "CenterButton" << QPoint(400, 20);
}

void CardPaletteTest::pictureButtonsPutTheChosenPictureOnTheCard()
{
    QFETCH(QString, button);
    QFETCH(QPoint, onCard);
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();
    ExWindow& palette = ExWindow::instance();
    // A 40 x 30 picture, red on its left half and blue on its right.
    const QString file = cardtest::savePicture(fixture.folder(), "chosen.png", 40, 30, Qt::red, Qt::blue);
    fixture.dialogs().openAnswers.push_back(file);

    // controlNamed finds the button by the name in the row.
    palette.controlNamed<platform::PushButton>(button).Push();

    // One open dialog, with the filter "accept/all".
    QCOMPARE(fixture.dialogs().openFilters, QStringList{QStringLiteral("accept/all")});
    const platform::PicturePtr shown = targetBackdrop(button);
    QVERIFY(shown);
    // The card keeps the picture at its own 40 x 30 size.
    QCOMPARE(QSize(shown->Width(), shown->Height()), QSize(40, 30));
    const QColor expected = onCard.x() < 400 ? QColor(Qt::red) : QColor(Qt::blue);
    // C2 at x 780 expects blue; C3 at x 20 expects red.
    QCOMPARE(at(cardtest::shown(card), onCard.x(), onCard.y()), expected);

    // The palette keeps a copy: the picture itself for the backdrop and the centre, the picture scaled
    // to 400 x 300 for a corner.
    if (button == QLatin1String("BDButton")) {
        // The same pointer, not a second picture.
        QCOMPARE(palette.ipicture, shown);
    } else if (button == QLatin1String("CenterButton")) {
        QCOMPARE(palette.Cpicture, shown);
    } else {
        // Corner copies are picked by the button's digit, by the same rule as targetBackdrop.
        const platform::PicturePtr copy = QList{palette.picture1, palette.picture2, palette.picture3,
                                                palette.picture4}[button.mid(1, 1).toInt() - 1];
        QCOMPARE(QSize(copy->Width(), copy->Height()), QSize(400, 300));
        // Scaled from 40 x 30 to 400 x 300, each 20-pixel half becomes 200 pixels: columns 0 to
        // 199 are red and 200 to 399 are blue.
        QCOMPARE(copy->image().pixelColor(0, 0), QColor(Qt::red));
        QCOMPARE(copy->image().pixelColor(199, 299), QColor(Qt::red));
        QCOMPARE(copy->image().pixelColor(200, 0), QColor(Qt::blue));
        QCOMPARE(copy->image().pixelColor(399, 299), QColor(Qt::blue));
    }
}

void CardPaletteTest::choosingACornerAgainReplacesItAndItsCopy()
{
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();
    ExWindow& palette = ExWindow::instance();
    // Answers are taken in the order they are queued: the first push gets the red 40 x 30 picture,
    // the second the green 1600 x 1200 one.
    fixture.dialogs().openAnswers.push_back(cardtest::savePicture(fixture.folder(), "red.png", Qt::red));
    fixture.dialogs().openAnswers.push_back(
        cardtest::savePicture(fixture.folder(), "green.png", 1600, 1200, Qt::green, Qt::green));

    palette.C2Button->Push();
    palette.C2Button->Push();

    // The second picture replaces the first on the card at its full 1600-pixel width.
    QCOMPARE(card.Canvas2->Backdrop()->Width(), 1600);
    QCOMPARE(at(cardtest::shown(card), 780, 20), QColor(Qt::green));
    // The copy, scaled down to 400 x 300, is green from corner to corner.
    const QImage& copy = palette.picture2->image();
    QCOMPARE(copy.pixelColor(0, 0), QColor(Qt::green));
    QCOMPARE(copy.pixelColor(399, 299), QColor(Qt::green));
}

void CardPaletteTest::cancelOrAFileThatIsNoPictureChangesNothing_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("dialog cancelled") << true;
    QTest::newRow("file is no picture") << false;
}

void CardPaletteTest::cancelOrAFileThatIsNoPictureChangesNothing()
{
    QFETCH(bool, cancelled);
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();
    ExWindow& palette = ExWindow::instance();
    const QString red = cardtest::savePicture(fixture.folder(), "red.png", Qt::red);
    // One answer for each of the two pushes below.
    fixture.dialogs().openAnswers = {red, red};
    palette.C1Button->Push();
    palette.CenterButton->Push();
    QVERIFY(card.CenterCanvas->Backdrop());
    const platform::PicturePtr corner = card.Canvas1->Backdrop();
    const platform::PicturePtr centre = card.CenterCanvas->Backdrop();
    // The image is held by value so the copy can be compared after the failed pushes.
    const QImage copyBefore = palette.picture1->image();

    // A text file to offer where a picture is expected.
    QString notAPicture = QDir(fixture.folder()).filePath("notes.txt");
    QFile text(notAPicture);
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    for (int i = 0; i < 3; ++i)
        fixture.dialogs().openAnswers.push_back(cancelled ? std::nullopt : std::optional<QString>(notAPicture));
    palette.C1Button->Push();
    palette.CenterButton->Push();
    palette.BDButton->Push();

    QCOMPARE(card.Canvas1->Backdrop(), corner);
    QCOMPARE(card.CenterCanvas->Backdrop(), centre);
    // The backdrop was never set in this test, and it stays empty.
    QVERIFY(!card.Backdrop());
    QCOMPARE(palette.picture1->image(), copyBefore);
    QCOMPARE(palette.Cpicture, centre);
    // The backdrop copy from opening is still there.
    QVERIFY(palette.ipicture);
    // The user is told which chosen file gave no picture; a cancel says nothing.
    QCOMPARE(fixture.dialogs().messages.size(), cancelled ? 0 : 3);
    for (const QString& message : fixture.dialogs().messages)
        QVERIFY(message.contains(QStringLiteral("notes.txt")));

    // With the card closed, nothing chosen opens no new card.
    card.frameWidget()->close();
    // One more answer for the C3 push made with the card closed.
    fixture.dialogs().openAnswers.push_back(cancelled ? std::nullopt : std::optional<QString>(notAPicture));
    palette.C3Button->Push();
    QVERIFY(!PowerWindow::existing());
}

void CardPaletteTest::resetButtonsClearTheCardButKeepTheCopies_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("reset");
    QTest::addColumn<QPoint>("onCard");
    // Rows pair a chooser button with its reset button and a point where the card shows that spot.
    QTest::newRow("reset1") << "C1Button" << "PushButton1" << QPoint(20, 20);
    QTest::newRow("reset2") << "C2Button" << "PushButton2" << QPoint(780, 20);
    QTest::newRow("reset3") << "C3Button" << "PushButton3" << QPoint(20, 590);
    QTest::newRow("reset4") << "C4Button" << "PushButton4" << QPoint(780, 590);
    QTest::newRow("BackDrop Reset") << "BDButton" << "PushButton5" << QPoint(790, 20);
    QTest::newRow("Center Reset") << "CenterButton" << "PushButton7" << QPoint(400, 20);
}

void CardPaletteTest::resetButtonsClearTheCardButKeepTheCopies()
{
    QFETCH(QString, chooser);
    QFETCH(QString, reset);
    QFETCH(QPoint, onCard);
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();
    ExWindow& palette = ExWindow::instance();
    // Read before any picture is set, so that it can be compared after the reset.
    const QColor empty = at(cardtest::shown(card), onCard.x(), onCard.y());
    fixture.dialogs().openAnswers.push_back(cardtest::savePicture(fixture.folder(), "red.png", Qt::red));
    palette.controlNamed<platform::PushButton>(chooser).Push();
    // The copies as they stand after choosing, for the comparison after the reset.
    const QList<platform::PicturePtr> copies{palette.ipicture, palette.picture1, palette.picture2,
                                             palette.picture3, palette.picture4, palette.Cpicture};
    QVERIFY(targetBackdrop(chooser));

    palette.controlNamed<platform::PushButton>(reset).Push();
    palette.controlNamed<platform::PushButton>(reset).Push();  // on an empty backdrop: nothing more

    QVERIFY(!targetBackdrop(chooser));
    QCOMPARE(at(cardtest::shown(card), onCard.x(), onCard.y()), empty);
    // The reset leaves every copy pointer unchanged.
    QCOMPARE((QList<platform::PicturePtr>{palette.ipicture, palette.picture1, palette.picture2, palette.picture3,
                                          palette.picture4, palette.Cpicture}),
             copies);
    QCOMPARE(fixture.dialogs().messages, QStringList());
}

void CardPaletteTest::aPaletteOpenedLaterHasNoCopiesYetStillSetsPictures()
{
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();
    // Typed while the first palette is open.
    typeInto(*ExWindow::instance().TitleField, QStringLiteral("Hello"));
    ExWindow::instance().frameWidget()->close();
    // Closing the palette clears the app's EXWin.
    QVERIFY(!fixture.app().EXWin);

    // The card's EXtools command opens a palette again.
    card._EXtools_Action();

    ExWindow& palette = ExWindow::instance();
    // The new palette starts at "Title" while the card keeps "Hello": opening the palette neither
    // pushes its field text into the card nor reads the card's text.
    QCOMPARE(palette.TitleField->Text(), QStringLiteral("Title"));
    QCOMPARE(card.TextTitle->Text(), QStringLiteral("Hello"));
    // A palette opened this way has no copies yet.
    QVERIFY(!palette.picture1 && !palette.ipicture);
    fixture.dialogs().openAnswers.push_back(cardtest::savePicture(fixture.folder(), "red.png", Qt::red));
    fixture.dialogs().openAnswers.push_back(cardtest::savePicture(fixture.folder(), "blue.png", Qt::blue));
    palette.C1Button->Push();
    palette.BDButton->Push();

    QVERIFY(card.Canvas1->Backdrop());
    // The corner push sets the card but makes no corner copy, while the backdrop push does fill
    // ipicture with the card's backdrop.
    QVERIFY(!palette.picture1);
    QCOMPARE(palette.ipicture, card.Backdrop());
    QCOMPARE(fixture.dialogs().messages, QStringList());
}

void CardPaletteTest::buttonsAfterTheCardWasClosedOpenANewCard()
{
    AppFixture fixture;
    ExWindow& palette = ExWindow::instance();
    // Typed while the first card is still open.
    typeInto(*palette.MainField, QStringLiteral("Spring"));
    PowerWindow::instance().frameWidget()->close();
    QVERIFY(!PowerWindow::existing());

    // With no card open, this corner reset opens a new one.
    palette.PushButton3->Push();

    // A new card, laid out afresh, which renewed the palette's copies.
    PowerWindow* card = PowerWindow::existing();
    QVERIFY(card);
    // The new card is laid out at 0, 0 and measures 800 x 600.
    QCOMPARE(QRect(card->Left(), card->Top(), card->Width(), card->Height()), QRect(0, 0, 800, 600));
    QCOMPARE(card->TextMain->Text(), QStringLiteral("MAIN TEXT"));
    // The new card's title returns to MAIN TEXT, but PREX2 takes "Spring" from the palette's
    // field.
    QCOMPARE(card->PREX2, QStringLiteral("Spring"));
    // picture3 is made again for the new card.
    QVERIFY(palette.picture3);

    // Typing into a field after the card closes also opens a new card, which carries the typed
    // text.
    card->frameWidget()->close();
    typeInto(*palette.CreditField, QStringLiteral("by me"));
    QVERIFY(PowerWindow::existing());
    QCOMPARE(PowerWindow::instance().Textcredit->Text(), QStringLiteral("by me"));
}

void CardPaletteTest::fieldsMirrorIntoTheTitles_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    // The Japanese row goes in through the input-method commit in typeInto, and the empty row
    // clears the title.
    QTest::newRow("title") << "TitleField" << "TextTitle" << QStringLiteral("Happy Birthday");
    QTest::newRow("main in Japanese") << "MainField" << "TextMain" << QStringLiteral("お誕生日おめでとう");
    QTest::newRow("credit emptied") << "CreditField" << "Textcredit" << QString();
}

void CardPaletteTest::fieldsMirrorIntoTheTitles()
{
    QFETCH(QString, field);
    QFETCH(QString, title);
    QFETCH(QString, text);
    AppFixture fixture;
    PowerWindow& card = PowerWindow::instance();
    ExWindow& palette = ExWindow::instance();
    // Set directly, so the checks below show that mirroring applies TXcolor.
    card.TXcolor = platform::RGB(0, 0, 255);
    auto& input = palette.controlNamed<platform::TextField>(field);
    auto& label = card.controlNamed<platform::StaticText>(title);

    // After one typed key the title already equals the field, so mirroring follows each keystroke.
    QTest::keyClicks(input.lineEdit(), "x");
    QCOMPARE(label.Text(), QString(input.Text()));
    typeInto(input, text);

    QCOMPARE(label.Text(), text);
    // Both the title and the field take TXcolor when the text is mirrored.
    QCOMPARE(label.TextColor(), platform::RGB(0, 0, 255));
    QCOMPARE(input.TextColor(), platform::RGB(0, 0, 255));
}

void CardPaletteTest::exitLeavesCardMode_data()
{
    QTest::addColumn<bool>("cardClosedFirst");
    QTest::newRow("card open") << false;
    QTest::newRow("card closed by its close box") << true;
}

void CardPaletteTest::exitLeavesCardMode()
{
    QFETCH(bool, cardClosedFirst);
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    App& app = fixture.app();
    QVERIFY(AppFixture::choose("Expower"));
    // Card mode is on: the clock and the cat have closed.
    QVERIFY(app.PowerWin && !Clock1::existing() && !catWindow::existing());
    if (cardClosedFirst)
        PowerWindow::instance().frameWidget()->close();

    // A real mouse click on the Exit button's widget, in both rows.
    QTest::mouseClick(ExWindow::instance().ExitButton->widget(), Qt::LeftButton);

    QVERIFY(!PowerWindow::existing());
    QVERIFY(!ExWindow::existing());
    QVERIFY(!app.PowerWin && !app.Pwin && !app.EXWin);
    // The clock and the cat come back, but the viewer does not.
    QVERIFY(Clock1::existing() && Clock1::instance().isVisible());
    QVERIFY(catWindow::existing() && catWindow::instance().isVisible());
    QVERIFY(!CanvasWindow::existing());
    // The EXtools item is enabled again and reads "Extools".
    QVERIFY(app.menuBar()->item("EXtools").Enabled);
    QCOMPARE(app.menuBar()->item("EXtools").Text, QStringLiteral("Extools"));
    QCOMPARE(fixture.dialogs().messages, QStringList());
}

void CardPaletteTest::closingThePaletteKeepsCardMode()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    App& app = fixture.app();
    QVERIFY(AppFixture::choose("Expower"));
    // The card is brought to the front and the menus updated before the item's text is read.
    PowerWindow::instance().Show();
    app.updateMenus();
    QCOMPARE(app.menuBar()->item("EXtools").Text, QStringLiteral("Extools"));

    ExWindow::instance().frameWidget()->close();

    // Card mode stays on: PowerWin and Pwin remain set and only EXWin is cleared.
    QVERIFY(!app.EXWin);
    QVERIFY(app.PowerWin && app.Pwin);
    // The item's text does not change when the palette closes.
    QCOMPARE(app.menuBar()->item("EXtools").Text, QStringLiteral("Extools"));
}

// Expands to the main() that runs every slot of CardPaletteTest.
QTEST_MAIN(CardPaletteTest)
#include "tst_cardpalette.moc"
