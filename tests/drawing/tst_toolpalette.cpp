#include "platform/System.h"
#include "tests/drawing/DrawingTestSupport.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWindow.h"

#include <QDir>
#include <QtTest>

#include <set>

using namespace drawingtest;
using platform::Color;
using platform::RGB;

Q_DECLARE_METATYPE(platform::Color)

// The drawing tool's palette: its pop-ups set the drawing window's tool, colour and pen size; Fill,
// Open Picture and the pattern buttons edit the drawing after saving it for Undo; Save BMP writes the
// back buffer.
class ToolPaletteTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void opensAtItsPlaceShowingWhatTheDrawingUses();
    void toolRowsSetTheToolCode_data();
    void toolRowsSetTheToolCode();
    void colourRowsSetTheColour_data();
    void colourRowsSetTheColour();
    void sizeRowsSetThePenSize();
    void freeAndPickerActEachTimeTheyAreChosen();
    void fillCoversTheDrawingUntilUndo();
    void openPictureStretchesItOverTheDrawing();
    void openPictureWithoutAPictureLeavesTheDrawingAndSaysWhy();
    void patternButtonsSaveTheDrawingForUndo();
    void saveBmpWritesTheBackBuffer();
    void failedSaveIsReportedAndKeepsTheOldFile();

private:
    std::unique_ptr<AppFixture> m_fixture;
    QString path(const QString& name) const { return QDir(m_fixture->folder()).filePath(name); }
    ScriptedDialogs& dialogs() { return m_fixture->dialogs(); }
};

namespace {

void drawRedSquare(QRect square)
{
    chooseTool(FillRectangleRow);
    chooseColor(RedRow);
    stroke(square.topLeft(), {square.topLeft() + QPoint(square.width(), square.height())});
}

}  // namespace

void ToolPaletteTest::init()
{
    m_fixture = std::make_unique<AppFixture>();
    openDrawing();
}

void ToolPaletteTest::cleanup()
{
    m_fixture.reset();
}

void ToolPaletteTest::opensAtItsPlaceShowingWhatTheDrawingUses()
{
    ToolWindow& palette = ToolWindow::instance();
    QCOMPARE(palette.Title(), QStringLiteral("Tools"));
    QCOMPARE(QPoint(palette.Left(), palette.Top()), QPoint(400, 50));
    QCOMPARE(QSize(palette.Width(), palette.Height()), QSize(117, 320));
    QVERIFY(!palette.PushButton2->Visible() && !palette.PushButton2->Enabled());
    QCOMPARE(palette.PushButton2->Caption(), QStringLiteral("Save JPEG"));

    // The first rows are applied as the palette opens: what it shows is what the drawing uses.
    const Drawing& drawing = DrawWindow::instance().drawing();
    QCOMPARE(palette.ToolMenu->List(palette.ToolMenu->ListIndex()), QStringLiteral("Pen"));
    QCOMPARE(drawing.drawtools, int(Drawing::Pen));
    QCOMPARE(palette.ColorMENU->List(palette.ColorMENU->ListIndex()), QStringLiteral("Black"));
    QCOMPARE(drawing.Dcolor, RGB(0, 0, 0));
    QCOMPARE(palette.SizeMenu->List(palette.SizeMenu->ListIndex()), QStringLiteral("1"));
    QCOMPARE(drawing.DSize, 1);

    // The palette is black, and a new one stands at its place again.
    QCOMPARE(pixelAt(grabClient(palette), 110, 300), RGB(0, 0, 0));
    palette.setLeft(10);
    palette.Close();
    QCOMPARE(QPoint(ToolWindow::instance().Left(), ToolWindow::instance().Top()), QPoint(400, 50));
}

// Each row is chosen by the caption the user reads; the two empty rows at the end of the tool list
// choose nothing.
void ToolPaletteTest::toolRowsSetTheToolCode_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("row");  // where the caption is empty
    QTest::addColumn<int>("code");
    QTest::newRow("Pen") << "Pen" << -1 << int(Drawing::Pen);
    QTest::newRow("Rectangle") << "Rectangle" << -1 << int(Drawing::Rectangle);
    QTest::newRow("Circle is 4") << "Circle" << -1 << int(Drawing::Circle);
    QTest::newRow("Line is 3") << "Line" << -1 << int(Drawing::Line);
    QTest::newRow("FillRectangle") << "FillRectangle" << -1 << int(Drawing::FillRectangle);
    QTest::newRow("FillCircle") << "FillCircle" << -1 << int(Drawing::FillCircle);
    QTest::newRow("first empty row keeps the tool") << "" << 6 << int(Drawing::FillRectangle);
    QTest::newRow("second empty row keeps the tool") << "" << 7 << int(Drawing::FillRectangle);
}

void ToolPaletteTest::toolRowsSetTheToolCode()
{
    QFETCH(QString, caption);
    QFETCH(int, row);
    QFETCH(int, code);
    platform::PopupMenu& menu = *ToolWindow::instance().ToolMenu;
    chooseCaption(menu, QStringLiteral("FillRectangle"));
    if (caption.isEmpty()) {
        QCOMPARE(menu.List(row), QString());
        menu.chooseRow(row);
    } else {
        chooseCaption(menu, caption);
    }
    QCOMPARE(DrawWindow::instance().drawing().drawtools, code);
}

void ToolPaletteTest::colourRowsSetTheColour_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Color>("colour");
    QTest::newRow("Black") << "Black" << RGB(0, 0, 0);
    QTest::newRow("Red") << "Red" << RGB(255, 0, 0);
    QTest::newRow("Green") << "Green" << RGB(0, 255, 0);
    QTest::newRow("Blue") << "Blue" << RGB(0, 0, 255);
    QTest::newRow("White") << "White" << RGB(255, 255, 255);
    QTest::newRow("Purple") << "Purple" << RGB(192, 64, 192);
    QTest::newRow("Yellow") << "Yellow" << RGB(251, 255, 116);
    QTest::newRow("Pink") << "Pink" << RGB(240, 24, 128);
}

void ToolPaletteTest::colourRowsSetTheColour()
{
    QFETCH(QString, caption);
    QFETCH(Color, colour);
    platform::PopupMenu& menu = *ToolWindow::instance().ColorMENU;
    chooseCaption(menu, caption == QLatin1String("Red") ? QStringLiteral("Green") : QStringLiteral("Red"));
    chooseCaption(menu, caption);
    QCOMPARE(DrawWindow::instance().drawing().Dcolor, colour);
}

// "1" to "10" set that pen size. "Free" draws one from 0 to 9 each time it is chosen: over many
// choices every one of them, 0 included (which draws no pattern).
void ToolPaletteTest::sizeRowsSetThePenSize()
{
    const Drawing& drawing = DrawWindow::instance().drawing();
    platform::PopupMenu& menu = *ToolWindow::instance().SizeMenu;
    for (int size = 1; size <= 10; ++size) {
        chooseCaption(menu, QString::number(size));
        QCOMPARE(drawing.DSize, size);
    }
    platform::setRandomSeedForTesting(3);
    std::set<int> sizes;
    for (int i = 0; i < 100; ++i) {
        chooseCaption(menu, QStringLiteral("Free"));
        sizes.insert(drawing.DSize);
    }
    QCOMPARE(sizes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// The palette's "Free" draws a new colour of three independent components each time it is chosen
// (unlike the canvas's, its blue can lie below its red); "ColorPicker" asks each time.
void ToolPaletteTest::freeAndPickerActEachTimeTheyAreChosen()
{
    const Drawing& drawing = DrawWindow::instance().drawing();
    platform::setRandomSeedForTesting(5);
    std::set<std::uint32_t> colours;
    bool blueBelowRed = false;
    for (int i = 0; i < 20; ++i) {
        chooseCaption(*ToolWindow::instance().ColorMENU, QStringLiteral("Free"));
        colours.insert(drawing.Dcolor.rgb);
        blueBelowRed |= drawing.Dcolor.blue() < drawing.Dcolor.red();
    }
    QCOMPARE(colours.size(), size_t(20));
    QVERIFY(blueBelowRed);

    dialogs().colorAnswers = {RGB(12, 34, 56), std::nullopt};
    chooseCaption(*ToolWindow::instance().ColorMENU, QStringLiteral("ColorPicker"));
    QCOMPARE(drawing.Dcolor, RGB(12, 34, 56));
    QCOMPARE(dialogs().colorPrompts, QStringList{QStringLiteral("好きな色を選んでください")});
    // Chosen again and cancelled: the colour stays.
    chooseCaption(*ToolWindow::instance().ColorMENU, QStringLiteral("ColorPicker"));
    QCOMPARE(dialogs().colorPrompts.size(), 2);
    QCOMPARE(drawing.Dcolor, RGB(12, 34, 56));
}

void ToolPaletteTest::fillCoversTheDrawingUntilUndo()
{
    DrawWindow& window = DrawWindow::instance();
    drawRedSquare({10, 10, 20, 20});
    chooseColor(BlueRow);
    ToolWindow::instance().Fill->Push();
    QCOMPARE(inkOf(backBuffer(), kBlue), QRect(0, 0, 300, 300));
    // Shown at once, through the window's own surface.
    QCOMPARE(pixelAt(grabClient(window), 150, 150), kBlue);
    QCOMPARE(pixelAt(grabClient(window), 15, 15), kBlue);

    // The canvas's own drawing shows over it.
    chooseTool(FillRectangleRow);
    chooseColor(RedRow);
    stroke({100, 100}, {{120, 120}});
    QCOMPARE(pixelAt(grabClient(window), 110, 110), kRed);

    window._EditUndo_Action();
    window._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kBlue), QRect(0, 0, 300, 300));
    QCOMPARE(pixelAt(backBuffer(), 110, 110), kBlue);
    stroke({200, 200}, {{210, 210}});
    ToolWindow::instance().Fill->Push();  // red all over
    window._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(200, 200, 10, 10));
    QCOMPARE(pixelAt(grabClient(window), 150, 150), kBlue);
}

void ToolPaletteTest::openPictureStretchesItOverTheDrawing()
{
    // A 100 x 50 picture, red on the left and blue on the right.
    QImage halves(100, 50, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x)
            halves.setPixel(x, y, qRgb(255, 0, 0));
    QVERIFY(halves.save(path(QStringLiteral("halves.png"))));

    drawRedSquare({250, 250, 20, 20});
    dialogs().openAnswers = {path(QStringLiteral("halves.png"))};
    ToolWindow::instance().OpenPicture->Push();
    QCOMPARE(dialogs().openFilters, QStringList{QStringLiteral("accept/all")});
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(0, 0, 150, 300));
    QCOMPARE(inkOf(backBuffer(), kBlue), QRect(150, 0, 150, 300));
    const QImage shown = grabClient(DrawWindow::instance());
    QCOMPARE(pixelAt(shown, 149, 299), kRed);
    QCOMPARE(pixelAt(shown, 260, 260), kBlue);

    DrawWindow::instance()._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(250, 250, 20, 20));
    QCOMPARE(inkOf(backBuffer(), kBlue), QRect());
}

void ToolPaletteTest::openPictureWithoutAPictureLeavesTheDrawingAndSaysWhy()
{
    writeFileBytes(path(QStringLiteral("notes.txt")), "not a picture");
    drawRedSquare({10, 10, 20, 20});

    dialogs().openAnswers = {path(QStringLiteral("notes.txt")), std::nullopt};
    ToolWindow::instance().OpenPicture->Push();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(10, 10, 20, 20));
    QCOMPARE(dialogs().messages.size(), 1);
    QVERIFY(dialogs().messages.first().contains(QStringLiteral("notes.txt")));

    // Cancelled: nothing changes, but the drawing was saved for Undo as the button found it.
    ToolWindow::instance().OpenPicture->Push();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(10, 10, 20, 20));
    DrawWindow::instance()._EditUndo_Action();
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(10, 10, 20, 20));
}

void ToolPaletteTest::patternButtonsSaveTheDrawingForUndo()
{
    for (platform::PushButton* button : {ToolWindow::instance().Auto, ToolWindow::instance().Generator}) {
        drawRedSquare({10, 10, 20, 20});
        button->Push();
        DrawWindow::instance()._EditUndo_Action();
        QVERIFY2(inkOf(backBuffer(), kRed) == QRect(10, 10, 20, 20), qPrintable(button->Caption()));
        DrawWindow::instance().drawing().jpicture->graphics().ClearRect(0, 0, 300, 300);
    }
}

void ToolPaletteTest::saveBmpWritesTheBackBuffer()
{
    drawRedSquare({10, 20, 30, 40});
    // A preview left on the canvas is not part of the drawing.
    chooseTool(RectangleRow);
    press({100, 100});
    drag({150, 150});

    // Whatever name is typed, the file is a BMP.
    dialogs().saveAnswers = {path(QStringLiteral("drawing.png"))};
    ToolWindow::instance().PushButton3->Push();
    release({150, 150});
    QCOMPARE(dialogs().saveFilters, QStringList{QStringLiteral("image/bmp")});
    QCOMPARE(dialogs().saveDefaultNames, QStringList{QStringLiteral("untitled.bmp")});
    QVERIFY(dialogs().messages.isEmpty());
    const QByteArray bytes = readFileBytes(path(QStringLiteral("drawing.png")));
    QVERIFY(bytes.startsWith("BM"));
    QImage saved;
    QVERIFY(saved.loadFromData(bytes, "BMP"));
    QCOMPARE(saved.size(), QSize(300, 300));
    QCOMPARE(inkOf(saved, kRed), QRect(10, 20, 30, 40));
    QCOMPARE(inkOf(saved, kBlue), QRect());
    QCOMPARE(pixelAt(saved, 200, 200), kWhite);

    // Cancelled: nothing is written.
    ToolWindow::instance().PushButton3->Push();
    QCOMPARE(QDir(m_fixture->folder()).entryList(QDir::Files), QStringList{QStringLiteral("drawing.png")});
}

void ToolPaletteTest::failedSaveIsReportedAndKeepsTheOldFile()
{
    drawRedSquare({10, 20, 30, 40});
    writeFileBytes(path(QStringLiteral("old.bmp")), "old drawing");
    dialogs().saveAnswers = {path(QStringLiteral("old.bmp"))};
    {
        const FileSizeLimit full(4096);  // a 300 x 300 drawing takes some 270 kB
        ToolWindow::instance().PushButton3->Push();
    }
    QCOMPARE(dialogs().messages.size(), 1);
    QVERIFY2(dialogs().messages.first().contains(QStringLiteral("old.bmp")), qPrintable(dialogs().messages.first()));
    QCOMPARE(readFileBytes(path(QStringLiteral("old.bmp"))), QByteArray("old drawing"));
}

QTEST_MAIN(ToolPaletteTest)
#include "tst_toolpalette.moc"
