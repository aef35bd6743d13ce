#include "accessories/CatFace.h"
#include "accessories/CatPicture.h"
#include "accessories/catWindow.h"
#include "editor/TextWindow.h"
#include "platform/FolderItem.h"
#include "platform/System.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWaits.h"
#include "tests/support/TestWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using platform::RGB;

// The cat: its picture, read once; eyes that waver with the minute; the mouth a press draws and
// the next repaint takes away; and its three sentences on the editor's message line.
class CatTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void eyeSizeGrowsWithTheMinute_data();
    void eyeSizeGrowsWithTheMinute();
    void eyesTakeTheirRandomNumbersInOrder();
    void eyesAtMinuteZeroArePaintedFifteenByNineteen();
    void pressOnThePictureShowsTheMouthUntilTheNextRepaint();
    void catTalksOnTheMessageLine();
    void pictureIsReadOnceAndKept();
    void catOpensWithoutItsPicture();
    void pictureLeavesRoomForTheEyesAndMouth();

private:
    QString messageLine() const { return TextWindow::instance().MessageField->Text(); }
};

namespace {

QString shippedPicture()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources/catmac.JPG"));
}

bool isBlack(platform::Color c)
{
    return c.red() < 70 && c.green() < 70 && c.blue() < 70;
}

bool isRed(platform::Color c)
{
    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
}

}  // namespace

void CatTest::init()
{
    forgetCatPictureForTesting();
    platform::setNowForTesting(QDateTime(QDate(2024, 5, 6), QTime(10, 0)));
}

void CatTest::cleanup()
{
    forgetCatPictureForTesting();
}

void CatTest::eyeSizeGrowsWithTheMinute_data()
{
    QTest::addColumn<int>("minute");
    QTest::addColumn<double>("widthRandom");
    QTest::addColumn<double>("heightRandom");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("minute 0, any numbers") << 0 << 0.999 << 0.999 << QSize(15, 19);
    QTest::newRow("minute 30, half") << 30 << 0.5 << 0.5 << QSize(15, 19);
    QTest::newRow("minute 30, nearly one") << 30 << 0.999 << 0.999 << QSize(15, 19);
    QTest::newRow("minute 45, two thirds") << 45 << 0.7 << 0.67 << QSize(16, 20);
    QTest::newRow("minute 59, nearly one: under 17 x 21") << 59 << 0.9999 << 0.9999 << QSize(16, 20);
    QTest::newRow("minute 59, zero") << 59 << 0.0 << 0.0 << QSize(15, 19);
}

void CatTest::eyeSizeGrowsWithTheMinute()
{
    QFETCH(int, minute);
    QFETCH(double, widthRandom);
    QFETCH(double, heightRandom);
    QFETCH(QSize, expected);
    QCOMPARE(CatFace::eyeSize(minute, widthRandom, heightRandom), expected);
}

void CatTest::eyesTakeTheirRandomNumbersInOrder()
{
    // Left width, left height, right width, right height.
    const QList<double> numbers{0.0, 0.99, 0.99, 0.0};
    qsizetype next = 0;
    auto picture = platform::Picture::create(220, 200);
    CatFace::paintEyes(picture->graphics(), 59, [&] { return numbers.at(next++); });
    QCOMPARE(next, 4);
    const auto black = [](platform::Color c) { return c == RGB(0, 0, 0); };
    QCOMPARE(inkBounds(picture->image(), QRect(40, 60, 60, 60), black), QRect(60, 80, 15, 20));
    QCOMPARE(inkBounds(picture->image(), QRect(120, 60, 60, 60), black), QRect(136, 80, 16, 19));
}

void CatTest::eyesAtMinuteZeroArePaintedFifteenByNineteen()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    const QImage shown = grabClient(catWindow::instance());
    // The canvas starts a row above the window, so the painted eyes' top row is window row 79, just
    // above the eye ovals; a 15-pixel-wide oval covers five pixels of its top row.
    for (const int left : {60, 136}) {
        for (int x = left + 5; x <= left + 9; ++x)
            QCOMPARE(pixelAt(shown, x, 79), RGB(0, 0, 0));
        QVERIFY(pixelAt(shown, left + 4, 79) != RGB(0, 0, 0));
        QVERIFY(pixelAt(shown, left + 10, 79) != RGB(0, 0, 0));
        QCOMPARE(pixelAt(shown, left + 8, 90), RGB(0, 0, 0));  // the eye oval
    }
}

void CatTest::pressOnThePictureShowsTheMouthUntilTheNextRepaint()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    catWindow& cat = catWindow::instance();
    QVERIFY(!isRed(pixelAt(grabClient(cat), 106, 143)));

    QTest::mouseClick(cat.catCanvas->widget(), Qt::LeftButton, {}, QPoint(30, 30));
    QCOMPARE(pixelAt(grabClient(cat), 106, 143), RGB(221, 34, 53));
    QCOMPARE(pixelAt(grabClient(cat), 77, 143), RGB(221, 34, 53));
    // The press was the picture's: the cat does not complain.
    QCOMPARE(messageLine(), QStringLiteral("Hello!How are you today?"));

    cat.catTimer->fire();
    QVERIFY(!isRed(pixelAt(grabClient(cat), 106, 143)));
}

void CatTest::catTalksOnTheMessageLine()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    QCOMPARE(messageLine(), QStringLiteral("Hello!How are you today?"));
    catWindow& cat = catWindow::instance();

    // The pointer enters over the picture: the window hears it too. A pointer enters only a window
    // that is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(cat.frameWidget(), testwait::kHangMs));
    QTest::mouseMove(cat.frameWidget(), QPoint(100, 60));
    QTRY_COMPARE_WITH_TIMEOUT(messageLine(), QStringLiteral("Can I help you?"), testwait::kHangMs);

    // The one row the picture leaves uncovered is the window's own, and a press there complains,
    // every time.
    QTest::mouseClick(cat.widget(), Qt::LeftButton, {}, QPoint(100, 199));
    QCOMPARE(messageLine(), QStringLiteral("Do not touch me so many times."));
    TextWindow::instance().MessageField->setText(QString());
    QTest::mouseClick(cat.widget(), Qt::LeftButton, {}, QPoint(10, 199));
    QCOMPARE(messageLine(), QStringLiteral("Do not touch me so many times."));

    // A new cat greets again, on a new default editor window when that one is closed.
    cat.Close();
    QVERIFY(!fixture.app().CatWin);
    TextWindow::instance().Close();
    AppFixture::flushDeletes();
    catWindow::instance();
    QVERIFY(fixture.app().CatWin);
    QVERIFY(TextWindow::existing());
    QCOMPARE(messageLine(), QStringLiteral("Hello!How are you today?"));
    QCOMPARE(catWindow::instance().Left(), 565);
    QCOMPARE(catWindow::instance().Top(), 245);
}

void CatTest::pictureIsReadOnceAndKept()
{
    QTemporaryDir resources;
    const QString copy = QDir(resources.path()).filePath(QStringLiteral("catmac.JPG"));
    QVERIFY(QFile::copy(shippedPicture(), copy));
    AppFixture fixture(AppFixture::Start::RoutineOnly);
    platform::setResourcesFolderForTesting(resources.path());

    catWindow::instance();
    const platform::PicturePtr first = catWindow::instance().catCanvas->Backdrop();
    QVERIFY(first);
    QCOMPARE(first->Width(), 220);
    QCOMPARE(first->Height(), 200);
    catWindow::instance().Close();

    QVERIFY(QFile::remove(copy));
    QCOMPARE(catWindow::instance().catCanvas->Backdrop(), first);
}

void CatTest::catOpensWithoutItsPicture()
{
    QTemporaryDir resources;
    AppFixture fixture(AppFixture::Start::RoutineOnly);
    platform::setResourcesFolderForTesting(resources.path());

    catWindow& cat = catWindow::instance();
    QVERIFY(!cat.catCanvas->Backdrop());
    QVERIFY(fixture.app().CatWin);
    QCOMPARE(messageLine(), QStringLiteral("Hello!How are you today?"));
    QCOMPARE(pixelAt(grabClient(cat), 67, 79), RGB(0, 0, 0));  // the eyes are still painted
    cat.Close();

    // The next cat window tries again.
    const QString unreadable = QDir(resources.path()).filePath(QStringLiteral("catmac.JPG"));
    writeFileBytes(unreadable, "not a picture");
    QVERIFY(!catWindow::instance().catCanvas->Backdrop());
    catWindow::instance().Close();

    QVERIFY(QFile::remove(unreadable));
    QVERIFY(QFile::copy(shippedPicture(), unreadable));
    QVERIFY(catWindow::instance().catCanvas->Backdrop());
}

void CatTest::pictureLeavesRoomForTheEyesAndMouth()
{
    const platform::PicturePtr picture = platform::Picture::open(shippedPicture());
    QVERIFY(picture);
    for (const QRect area : {QRect(QPoint(60, 80), QPoint(76, 100)), QRect(QPoint(136, 80), QPoint(152, 100)),
                             QRect(QPoint(76, 138), QPoint(136, 148))}) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const platform::Color c = picture->graphics().pixel(x, y);
                QVERIFY2(!isBlack(c) && !isRed(c), qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
            }
        }
    }
}

QTEST_MAIN(CatTest)
#include "tst_cat.moc"
