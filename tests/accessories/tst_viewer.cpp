/*
 * Tests the picture viewer window through what a user can do with it: open it, drop pictures,
 * sounds and movies on it, resize it and drag from it. Each test makes an AppFixture, reaches the
 * window through CanvasWindow::instance(), drops data at one fixed point or sends mouse events
 * straight to the canvas, then checks grabbed pixels, the backdrop, the movie player and the
 * application's CanWin and GRF flags. The sound and movie files are made once into a temporary
 * folder that the test object keeps for the whole run, and tests also write their own files there.
 */
#include "accessories/CanvasWindow.h"
#include "platform/Picture.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"
#include "tests/support/DropSimulator.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWindow.h"

#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

using platform::RGB;

// The viewer: a dropped picture stretched over the window, movies and sounds dropped on its player,
// the picture dragged out once per press, and a fresh viewer at every opening.
class ViewerTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test, so all tests share one set of media files.
    void initTestCase();
    void opensEmptyAtItsPlace();
    void droppedPictureIsStretchedOverTheWindow();
    void pictureFollowsAResize();
    void playerPlaysDroppedSoundsAndMovies_data();
    void playerPlaysDroppedSoundsAndMovies();
    void dropsOnTheMoviesPictureReachThePlayer();
    void otherFilesChangeNothing_data();
    void otherFilesChangeNothing();
    void dragCarriesThePictureOncePerPress();

private:
    // Lives as long as the test object, so the files made in it last through every test.
    QTemporaryDir m_dir;
    testmedia::Files m_media;
};

namespace {

// Left half red, right half blue: where the halves meet shows how the picture was stretched.
QImage halves(int width, int height, QColor left = Qt::red, QColor right = Qt::blue)
{
    // The image is filled with the right colour and then only the first width / 2 columns are
    // painted over. For an odd width the extra column goes to the right colour.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(right);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, left.rgb());
    return image;
}

// Every drop lands at (60, 60) on the window. The result is simulateDrop's, and callers require it
// to be true.
bool drop(const QMimeData& data)
{
    return simulateDrop(CanvasWindow::instance(), QPoint(60, 60), data);
}

// The button that changes is always the left one, and buttons gives the buttons still held
// (NoButton on release). sendEvent delivers the event at once, without the event loop.
void press(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

void ViewerTest::initTestCase()
{
    m_media = testmedia::makeFiles(m_dir.path());
    // A missing media file fails the whole run here, with kNeedsFfmpeg as the message.
    QVERIFY2(m_media.made(), testmedia::kNeedsFfmpeg);
}

void ViewerTest::opensEmptyAtItsPlace()
{
    AppFixture fixture;
    CanvasWindow& viewer = CanvasWindow::instance();
    QCOMPARE(viewer.Left(), 565);
    QCOMPARE(viewer.Top(), 245);
    QCOMPARE(viewer.Width(), 219);
    QCOMPARE(viewer.Height(), 219);
    QVERIFY(fixture.app().CanWin);
    // The canvas is wider than the 219-pixel window.
    QCOMPARE(viewer.Canvas1->bounds().width, 312);
    QVERIFY(!viewer.MoviePlayer1->videoShown());

    // Only the controller covers the window: above it, the window's own colour shows.
    const QImage shown = grabClient(viewer);
    QCOMPARE(pixelAt(shown, 100, 100), RGB(64, 0, 0));
    QVERIFY(pixelAt(shown, 100, 210) != RGB(64, 0, 0));

    // The viewer is closed holding a picture, so that the empty backdrop after reopening shows the
    // picture was dropped with the window.
    QVERIFY(drop(*pictureMimeData(halves(20, 10))));
    viewer.Close();
    QVERIFY(!fixture.app().CanWin);
    // instance() after Close makes a new viewer, which sets CanWin again.
    QVERIFY(!CanvasWindow::instance().Backdrop());
    QVERIFY(fixture.app().CanWin);
    QVERIFY(fixture.app().GRF);  // the viewer never clears it
}

void ViewerTest::droppedPictureIsStretchedOverTheWindow()
{
    AppFixture fixture;
    CanvasWindow& viewer = CanvasWindow::instance();
    QVERIFY(drop(*pictureMimeData(halves(20, 10))));
    QVERIFY(fixture.app().GRF);
    QVERIFY(viewer.Backdrop());

    QImage shown = grabClient(viewer);
    QCOMPARE(pixelAt(shown, 5, 5), RGB(255, 0, 0));
    // A 20-pixel picture stretched over the 219-pixel window puts the red/blue border near x =
    // 109.5. Columns 108 and 111 lie clearly on either side of it, and the columns between them
    // are left unchecked because they could go either way.
    QCOMPARE(pixelAt(shown, 108, 150), RGB(255, 0, 0));
    QCOMPARE(pixelAt(shown, 111, 150), RGB(0, 0, 255));
    QCOMPARE(pixelAt(shown, 214, 5), RGB(0, 0, 255));

    // A second picture, dropped as a file this time, takes the first one's place.
    const QString file = m_dir.filePath(QStringLiteral("green.png"));
    QVERIFY(halves(4, 4, Qt::green, Qt::green).save(file));
    QVERIFY(drop(*filesMimeData({file})));
    // (150, 100) lay in the blue half, so green there shows the new picture replaced the old one.
    QCOMPARE(pixelAt(grabClient(viewer), 150, 100), RGB(0, 255, 0));
    QVERIFY(fixture.app().GRF);
}

void ViewerTest::pictureFollowsAResize()
{
    AppFixture fixture;
    CanvasWindow& viewer = CanvasWindow::instance();
    QVERIFY(drop(*pictureMimeData(halves(20, 10))));
    viewer.setWidth(300);
    viewer.setHeight(260);

    // The canvas grows by exactly as much as the window: 300 − 219 = 81, and 312 + 81 = 393.
    QCOMPARE(viewer.Canvas1->bounds().width, 393);   // still 92 past the right edge
    QCOMPARE(viewer.Canvas1->bounds().height, 358);  // and 97 past the bottom
    QCOMPARE(viewer.MoviePlayer1->bounds().width, 300);
    QCOMPARE(viewer.MoviePlayer1->bounds().height, 260);
    const QImage shown = grabClient(viewer);
    QCOMPARE(shown.width(), 300);
    // At 300 pixels wide the border falls exactly at x = 150, so the columns on either side of it
    // are checked.
    QCOMPARE(pixelAt(shown, 149, 100), RGB(255, 0, 0));
    QCOMPARE(pixelAt(shown, 150, 100), RGB(0, 0, 255));
    QCOMPARE(pixelAt(shown, 295, 200), RGB(0, 0, 255));
}

void ViewerTest::playerPlaysDroppedSoundsAndMovies_data()
{
    QTest::addColumn<bool>("movie");
    QTest::newRow("MP3 sound") << false;
    QTest::newRow("QuickTime movie") << true;
}

void ViewerTest::playerPlaysDroppedSoundsAndMovies()
{
    QFETCH(bool, movie);
    AppFixture fixture;
    CanvasWindow& viewer = CanvasWindow::instance();
    QVERIFY(drop(*pictureMimeData(halves(20, 10))));
    // The picture is kept so the test can show that a media drop leaves the backdrop alone.
    const platform::PicturePtr picture = viewer.Backdrop();

    QVERIFY(drop(*filesMimeData({movie ? m_media.mov : m_media.mp3})));
    QVERIFY(viewer.MoviePlayer1->Movie());
    // The position passing 200 shows that playback moves on, not just that it was started.
    QTRY_VERIFY_WITH_TIMEOUT(viewer.MoviePlayer1->Position() > 200, testmedia::kPlaysWithinMs);
    QVERIFY(viewer.MoviePlayer1->isPlaying());
    // This check has to wait, because video may appear only after playback starts. For the MP3
    // row, videoShown must stay false.
    QTRY_COMPARE_WITH_TIMEOUT(viewer.MoviePlayer1->videoShown(), movie, testmedia::kPlaysWithinMs);
    QCOMPARE(viewer.Backdrop(), picture);
    QVERIFY(fixture.dialogs().messages.isEmpty());

    // A viewer opened again holds neither the picture nor the movie.
    viewer.Close();
    // Both checks reach the new viewer that instance() makes after Close.
    QVERIFY(!CanvasWindow::instance().MoviePlayer1->Movie());
    QVERIFY(!CanvasWindow::instance().Backdrop());
}

void ViewerTest::dropsOnTheMoviesPictureReachThePlayer()
{
    AppFixture fixture;
    CanvasWindow& viewer = CanvasWindow::instance();
    platform::MoviePlayer& player = *viewer.MoviePlayer1;
    QVERIFY(drop(*filesMimeData({m_media.mov})));
    // The movie must be showing before the test can read the centre of its video area.
    QTRY_VERIFY_WITH_TIMEOUT(player.videoShown(), testmedia::kPlaysWithinMs);
    // The player stands at the window's corner, so its pixels are the window's.
    const QPoint onPicture = player.videoArea().center();

    // A picture file dropped on the movie's picture is not the player's: it reaches the canvas.
    const QString green = m_dir.filePath(QStringLiteral("green.png"));
    QVERIFY(halves(4, 4, Qt::green, Qt::green).save(green));
    QVERIFY(simulateDrop(viewer, onPicture, *filesMimeData({green})));
    QVERIFY(viewer.Backdrop());
    QCOMPARE(viewer.Backdrop()->image().pixelColor(0, 0), QColor(Qt::green));
    // The path is unchanged, so the picture drop left the movie in place.
    QCOMPARE(player.Movie()->path(), m_media.mov);

    // A sound dropped on it replaces the movie and plays.
    QVERIFY(simulateDrop(viewer, onPicture, *filesMimeData({m_media.mp3})));
    QCOMPARE(player.Movie()->path(), m_media.mp3);
    QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying() && !player.videoShown(), testmedia::kPlaysWithinMs);
}

void ViewerTest::otherFilesChangeNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // Named .mp3, this text goes to the player, which must neither load nor play it and must show
    // no message.
    QTest::newRow("text named as a sound: the player takes it, plays nothing")
        << "notes.mp3" << QByteArray("Hello!How are you today?");
    QTest::newRow("text file: the canvas takes it, shows nothing") << "notes.txt" << QByteArray("plain text");
}

void ViewerTest::otherFilesChangeNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    AppFixture fixture;
    CanvasWindow& viewer = CanvasWindow::instance();
    QVERIFY(drop(*pictureMimeData(halves(20, 10))));
    const platform::PicturePtr picture = viewer.Backdrop();

    const QString path = m_dir.filePath(name);
    writeFileBytes(path, content);
    QVERIFY(drop(*filesMimeData({path})));

    QVERIFY(!viewer.MoviePlayer1->Movie());
    QVERIFY(!viewer.MoviePlayer1->isPlaying());
    QCOMPARE(viewer.Backdrop(), picture);
    QVERIFY(fixture.dialogs().messages.isEmpty());
}

void ViewerTest::dragCarriesThePictureOncePerPress()
{
    AppFixture fixture;
    QList<platform::DragItem> drags;
    // The handler records drag items instead of starting a real drag. It captures drags by
    // reference, so it is cleared before the test returns.
    platform::setDragHandlerForTesting([&drags](const platform::DragItem& item) { drags << item; });
    CanvasWindow& viewer = CanvasWindow::instance();
    QWidget* canvas = viewer.Canvas1->widget();

    // Nothing shown yet: the drag still starts, carrying no picture.
    press(canvas, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    press(canvas, QEvent::MouseMove, QPoint(60, 55), Qt::LeftButton);
    press(canvas, QEvent::MouseMove, QPoint(70, 60), Qt::LeftButton);
    press(canvas, QEvent::MouseButtonRelease, QPoint(70, 60), Qt::NoButton);
    QCOMPARE(drags.size(), 1);
    QVERIFY(!drags[0].PictureAvailable());
    // The drag covers the canvas from (-1, -1), even with no picture shown.
    QCOMPARE(drags[0].bounds(), QRect(-1, -1, 312, 317));

    QVERIFY(drop(*pictureMimeData(halves(20, 10))));
    press(canvas, QEvent::MouseButtonPress, QPoint(150, 30), Qt::LeftButton);
    // Five moves of 4 pixels (20 in all) still start only one more drag.
    for (int step = 1; step <= 5; ++step)
        press(canvas, QEvent::MouseMove, QPoint(150 + 4 * step, 30), Qt::LeftButton);
    press(canvas, QEvent::MouseButtonRelease, QPoint(170, 30), Qt::NoButton);
    platform::setDragHandlerForTesting({});

    QCOMPARE(drags.size(), 2);
    // The drag carries the same picture object as the backdrop.
    QCOMPARE(drags[1].Picture(), viewer.Backdrop());
    QCOMPARE(drags[1].bounds(), QRect(-1, -1, 312, 317));
}

QTEST_MAIN(ViewerTest)
#include "tst_viewer.moc"
