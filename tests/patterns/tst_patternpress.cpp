#include "platform/System.h"
#include "tests/drawing/DrawingTestSupport.h"
#include "tests/patterns/PatternRecorder.h"
#include "tests/support/AppFixture.h"

#include <QDir>
#include <QtTest>

using namespace drawingtest;

// The palette's "Auto" and "Generator" buttons in the drawing tool: each pen size draws its pattern
// on the screen and into the drawing that is saved, and Undo takes the press back.
class PatternPressTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eachPenSizeDrawsItsPattern_data();
    void eachPenSizeDrawsItsPattern();
    void penSizeZeroDrawsNothingButTakesTheUndoCopy_data();
    void penSizeZeroDrawsNothingButTakesTheUndoCopy();

private:
    std::unique_ptr<AppFixture> m_fixture;
};

namespace {

using Draw = void (*)(int, PatternTarget&, const RandomSource&);

// What the drawing canvas shows now.
QImage screen()
{
    return DrawWindow::instance().RealCanvas->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage drawing()
{
    return backBuffer().convertToFormat(QImage::Format_RGB32);
}

// The image with the points put on it; the window-only points too when asked.
QImage withPuts(QImage image, const std::vector<Put>& puts, bool windowOnlyToo)
{
    for (const Put& p : puts) {
        if ((windowOnlyToo || !p.windowOnly) && image.rect().contains(p.x, p.y))
            image.setPixel(p.x, p.y, 0xff000000u | p.colour.rgb);
    }
    return image;
}

void drawRedSquare()
{
    chooseTool(FillRectangleRow);
    chooseColor(RedRow);
    stroke({40, 50}, {{140, 120}});
}

}  // namespace

void PatternPressTest::init()
{
    m_fixture = std::make_unique<AppFixture>();
    openDrawing();
    drawRedSquare();
    QCoreApplication::processEvents();
}

void PatternPressTest::cleanup()
{
    m_fixture.reset();
}

void PatternPressTest::eachPenSizeDrawsItsPattern_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("penSize");
    for (const char* button : {"Auto", "Generator"}) {
        for (int size = 1; size <= 10; ++size)
            QTest::addRow("%s %d", button, size) << QString::fromLatin1(button) << size;
    }
}

void PatternPressTest::eachPenSizeDrawsItsPattern()
{
    QFETCH(QString, button);
    QFETCH(int, penSize);
    ToolWindow& palette = ToolWindow::instance();
    const bool isAuto = button == QLatin1String("Auto");
    const Draw draw = isAuto ? drawAutoPattern : drawGeneratorPattern;

    chooseSize(penSize);
    QCOMPARE(DrawWindow::instance().drawing().DSize, penSize);
    const QImage before = drawing();
    QCOMPARE(screen(), before);

    // The same press without a window, from the same random numbers.
    const std::uint64_t seed = 100 + penSize;
    const std::vector<Put> puts = RecordedPress(draw, penSize, 300, 300, seed).puts();
    const QImage expectedOnScreen = withPuts(before, puts, true);
    const QImage expectedDrawing = withPuts(before, puts, false);
    QVERIFY(expectedDrawing != before);

    platform::setRandomSeedForTesting(seed);
    (isAuto ? palette.Auto : palette.Generator)->Push();
    QCOMPARE(screen(), expectedOnScreen);
    QCOMPARE(drawing(), expectedDrawing);

    // Saved, the drawing holds the pattern as the back buffer does.
    const QString path = QDir(m_fixture->folder()).filePath(QStringLiteral("pattern.bmp"));
    m_fixture->dialogs().saveAnswers = {path};
    palette.PushButton3->Push();
    QImage saved;
    QVERIFY(saved.load(path, "BMP"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), expectedDrawing);

    // Undo takes the whole press back, on the screen and in the drawing.
    DrawWindow::instance()._EditUndo_Action();
    QCOMPARE(drawing(), before);
    QCOMPARE(screen(), before);
}

// A pen size outside 1 to 10 (the size pop-up's "Free" can give 0) draws nothing, but the press has
// replaced the undo copy: Undo then keeps the red square it would otherwise take away.
void PatternPressTest::penSizeZeroDrawsNothingButTakesTheUndoCopy_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Auto") << QStringLiteral("Auto");
    QTest::newRow("Generator") << QStringLiteral("Generator");
}

void PatternPressTest::penSizeZeroDrawsNothingButTakesTheUndoCopy()
{
    QFETCH(QString, button);
    ToolWindow& palette = ToolWindow::instance();
    DrawWindow::instance().drawing().DSize = 0;
    const QImage before = drawing();
    (button == QLatin1String("Auto") ? palette.Auto : palette.Generator)->Push();
    QCOMPARE(drawing(), before);
    QCOMPARE(screen(), before);
    DrawWindow::instance()._EditUndo_Action();
    QCOMPARE(drawing(), before);
    QCOMPARE(inkOf(backBuffer(), kRed), QRect(40, 50, 100, 70));
}

QTEST_MAIN(PatternPressTest)
#include "tst_patternpress.moc"
