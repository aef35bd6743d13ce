/*
 * Tests the movie player in a test window: which file heads count as playable, how the picture is
 * fitted and how far a step moves, and real playback of short files made once in a temporary
 * folder. Every slot gets its player from makePlayer, which replaces the window held in m_window.
 * Cleanup destroys that window and then requires that no dialog message is left, so a slot that
 * expects a box must clear the messages itself. QtTest runs the slots in the order they are
 * declared, so the check that the media module is not yet loaded depends on no earlier slot having
 * loaded it.
 */
#include "platform/FolderItem.h"
#include "platform/MoviePlayer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWindow.h"

#include <QAbstractButton>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

using platform::Movie;
using platform::MoviePlayer;

// The movie player: which files it takes, how its picture is placed and stepped, and real playback
// of short files made at test time, with the media back end loaded only when first needed.
class MoviePlayerTest : public QObject {
    Q_OBJECT
private slots:
    // Makes the media files once for every slot. If they cannot be made, the whole run stops with
    // the kNeedsFfmpeg message.
    void initTestCase();
    void init();
    void cleanup();
    void recognisesMoviesBySignature_data();
    void recognisesMoviesBySignature();
    void placesThePictureAtTheMoviesSize_data();
    void placesThePictureAtTheMoviesSize();
    void stepsAFrameOrASecond();
    void aMediaModuleThatWillNotLoadIsSaidOnce();
    void mediaModuleIsLoadedByTheFirstMovieOnly();
    void playsASound();
    void playsAMovieWithItsPicture();
    void controllerPausesAndSteps();
    void aMovieThatWillNotPlayEmptiesThePlayerSilently();
    void closingTheWindowStopsThePlayer();

private:
    // Owned through m_window, so the returned player lives only until the next makePlayer or
    // cleanup.
    MoviePlayer* makePlayer();
    QTemporaryDir m_dir;
    testmedia::Files m_media;
    std::unique_ptr<TestWindow> m_window;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};

namespace {

// Reads the process's memory map and counts any mapped file whose name holds the library name.
// Where that file cannot be opened, it reports false, so the checks that nothing is loaded pass
// and the check that the module is loaded fails.
bool multimediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libQt6Multimedia");
}

// Collects the lines the program itself writes to stderr while it lives.
class ProgramLines {
public:
    // Keeps the previous handler so every message still reaches it. The destructor puts it back.
    // lines is static and outlives each instance, so callers clear it first.
    ProgramLines() { s_previous = qInstallMessageHandler(&ProgramLines::handle); }
    ~ProgramLines() { qInstallMessageHandler(s_previous); }
    static inline QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        // Only lines with the program's prefix are kept. All messages, kept or not, are passed on.
        if (text.startsWith(QLatin1String("lumopad: ")))
            lines << text;
        s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

}  // namespace

void MoviePlayerTest::initTestCase()
{
    m_media = testmedia::makeFiles(m_dir.path());
    QVERIFY2(m_media.made(), testmedia::kNeedsFfmpeg);
}

void MoviePlayerTest::init()
{
    // A fresh ScriptedDialogs for each slot, so messages from one slot never count in the next.
    m_dialogs = std::make_unique<ScriptedDialogs>();
}

void MoviePlayerTest::cleanup()
{
    // The window is destroyed before the check, so a box raised while it closes also fails the
    // slot.
    m_window.reset();
    QVERIFY(m_dialogs->messages.isEmpty());
    m_dialogs.reset();
}

MoviePlayer* MoviePlayerTest::makePlayer()
{
    // A 219 x 219 player; the playback slots expect the picture area to be the 219 x 197 left
    // above the controller.
    platform::WindowLayout l;
    l.width = 219;
    l.height = 219;
    m_window = std::make_unique<TestWindow>(l);
    auto* player = m_window->make<MoviePlayer>(QStringLiteral("MoviePlayer1"), {0, 0, 219, 219}, platform::Locks::all());
    player->setHasStep(true);
    player->setAutoResize(true);
    m_window->openAndShow();
    return player;
}

void MoviePlayerTest::recognisesMoviesBySignature_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("playable");
    QTest::newRow("MP3 with ID3 tag") << QByteArray("ID3\x04\x00\x00\x00\x00\x00\x00", 10) << true;
    QTest::newRow("MP3 frame sync") << QByteArray("\xff\xfb\x90\x64\x00\x00", 6) << true;
    QTest::newRow("QuickTime ftyp") << QByteArray("\x00\x00\x00\x14" "ftypqt  ", 12) << true;
    QTest::newRow("QuickTime moov first") << QByteArray("\x00\x00\x10\x00" "moov", 8) << true;
    QTest::newRow("QuickTime wide atom") << QByteArray("\x00\x00\x00\x08" "wide", 8) << true;
    QTest::newRow("text") << QByteArray("Hello!How are you today?") << false;
    QTest::newRow("PNG picture") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16) << false;
    // Edge cases: no bytes at all, and a single 0xff byte too short to be a frame sync.
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("lone 0xff") << QByteArray("\xff", 1) << false;
}

void MoviePlayerTest::recognisesMoviesBySignature()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, playable);
    QCOMPARE(Movie::looksPlayable(head), playable);
    // Every row is written under an .mp3 name, so the name alone must not make a file playable.
    // The text and PNG rows are still rejected.
    const QString path = m_dir.filePath(QStringLiteral("dropped.mp3"));
    writeFileBytes(path, head);
    QCOMPARE(platform::FolderItem(path).openAsMovie() != nullptr, playable);
}

void MoviePlayerTest::placesThePictureAtTheMoviesSize_data()
{
    QTest::addColumn<QSize>("movie");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("expected");
    // Worked: 320 x 240 into 219 x 197 is limited by width, and 240 * 219 / 320 = 164.25 gives a
    // height of 164. For the tall row, 100 * 197 / 400 = 49.25 gives a width of 49. Smaller movies
    // are never enlarged, an unknown size takes the whole area, and a zero-width area gives a null
    // rect.
    QTest::newRow("larger movie scaled down, proportions kept") << QSize(320, 240) << QSize(219, 197) << QRect(0, 0, 219, 164);
    QTest::newRow("tall movie scaled down") << QSize(100, 400) << QSize(219, 197) << QRect(0, 0, 49, 197);
    QTest::newRow("smaller movie at its own size") << QSize(100, 50) << QSize(219, 197) << QRect(0, 0, 100, 50);
    QTest::newRow("size not known yet: the whole area") << QSize() << QSize(219, 197) << QRect(0, 0, 219, 197);
    QTest::newRow("no area") << QSize(320, 240) << QSize(0, 197) << QRect();
}

void MoviePlayerTest::placesThePictureAtTheMoviesSize()
{
    QFETCH(QSize, movie);
    QFETCH(QSize, area);
    QFETCH(QRect, expected);
    QCOMPARE(platform::fittedMovieRect(movie, area), expected);
}

void MoviePlayerTest::stepsAFrameOrASecond()
{
    // With frames, the step is 1000 / rate: 25 gives 40 and 30 gives 33, the fraction dropped.
    // Without frames, the step is a second whatever the rate.
    QCOMPARE(platform::movieStepMilliseconds(true, 25), 40);
    QCOMPARE(platform::movieStepMilliseconds(true, 30), 33);
    QCOMPARE(platform::movieStepMilliseconds(true, 0), 40);  // rate not known: 25 a second
    QCOMPARE(platform::movieStepMilliseconds(false, 0), 1000);
}

void MoviePlayerTest::aMediaModuleThatWillNotLoadIsSaidOnce()
{
    // Points the player at a module that cannot load. Two movies are then set so that the message
    // can be seen to come only once.
    MoviePlayer::setMediaModuleForTesting(QStringLiteral("lumopad_media_missing"));
    ProgramLines::lines.clear();
    {
        ProgramLines stderrLines;
        MoviePlayer* player = makePlayer();
        player->setMovie(platform::FolderItem(m_media.mp3).openAsMovie());
        player->Play();
        player->setMovie(platform::FolderItem(m_media.mov).openAsMovie());
        QVERIFY(!player->Movie());
        QVERIFY(!player->isPlaying());
        // The box arrives asynchronously. The 50 ms wait afterwards leaves time for a second one
        // to show before counting.
        QTRY_COMPARE_WITH_TIMEOUT(m_dialogs->messages.size(), 1, testmedia::kPlaysWithinMs);
        QTest::qWait(50);
    }
    // Restored before the checks below, because a failing check returns from the slot at once.
    MoviePlayer::setMediaModuleForTesting(QString());

    // One line names the module and the loader's reason; one box tells the user.
    QCOMPARE(ProgramLines::lines.size(), 1);
    QVERIFY2(ProgramLines::lines[0].contains(QStringLiteral("lumopad_media_missing")), qPrintable(ProgramLines::lines[0]));
    QCOMPARE(m_dialogs->messages.size(), 1);
    QVERIFY(m_dialogs->messages[0].contains(QStringLiteral("ムービー")));
    // Cleared so that cleanup's empty-message check passes.
    m_dialogs->messages.clear();
}

void MoviePlayerTest::mediaModuleIsLoadedByTheFirstMovieOnly()
{
    MoviePlayer* player = makePlayer();
    // Checked before any movie is set: no module loaded, no picture, and the controller shown with
    // play disabled.
    QVERIFY(!multimediaLoaded());
    QVERIFY(!player->videoShown());
    QVERIFY(player->controller()->isVisible());
    QVERIFY(!player->controller()->findChild<QWidget*>(QStringLiteral("playButton"))->isEnabled());

    // A player told to play without a movie does nothing, and still loads nothing.
    player->Play();
    // Neither Play without a movie nor setMovie(nullptr) is enough to load the module.
    player->setMovie(nullptr);
    QVERIFY(!multimediaLoaded());

    player->setMovie(platform::FolderItem(m_media.mp3).openAsMovie());
    QVERIFY(multimediaLoaded());
    QVERIFY(player->Movie());
}

void MoviePlayerTest::playsASound()
{
    MoviePlayer* player = makePlayer();
    player->setMovie(platform::FolderItem(m_media.mp3).openAsMovie());
    player->Play();
    QTRY_VERIFY_WITH_TIMEOUT(player->Position() > 200, testmedia::kPlaysWithinMs);
    QVERIFY(player->isPlaying());
    // The back end learns the length on its own time, which may come after the first position.
    QTRY_VERIFY_WITH_TIMEOUT(player->Duration() > 0, testmedia::kPlaysWithinMs);
    // The test MP3 is expected to last about 2000 ms, with 200 ms of slack either way.
    QCOMPARE_LT(qAbs(player->Duration() - 2000), 200);
    QVERIFY(!player->videoShown());
    QVERIFY(player->controller()->findChild<QWidget*>(QStringLiteral("playButton"))->isEnabled());
}

void MoviePlayerTest::playsAMovieWithItsPicture()
{
    MoviePlayer* player = makePlayer();
    player->setMovie(platform::FolderItem(m_media.mov).openAsMovie());
    player->Play();
    QTRY_VERIFY_WITH_TIMEOUT(player->Position() > 200, testmedia::kPlaysWithinMs);
    QTRY_VERIFY_WITH_TIMEOUT(player->videoShown(), testmedia::kPlaysWithinMs);
    // 320 x 240 shown at the top-left corner, scaled into the 219 x 197 above the controller.
    QTRY_COMPARE_WITH_TIMEOUT(player->videoArea(), QRect(0, 0, 219, 164), testmedia::kPlaysWithinMs);

    // Painted by the player's own widget: the test picture's top row of bars, black, red, magenta,
    // blue, yellow, green, cyan and white, each 40 of the movie's 320 pixels wide.
    const QColor bars[] = {Qt::black, Qt::red, Qt::magenta, Qt::blue, Qt::yellow, Qt::green, Qt::cyan, Qt::white};
    const auto near = [](QColor shown, QColor bar) {
        return qAbs(shown.red() - bar.red()) < 48 && qAbs(shown.green() - bar.green()) < 48
               && qAbs(shown.blue() - bar.blue()) < 48;
    };
    const auto barsShown = [&] {
        const QImage shown = player->widget()->grab().toImage();
        for (int bar = 0; bar < 8; ++bar) {
            // Samples the centre of each 40-pixel bar, scaled by 219 / 320 into the widget, 5
            // pixels from the top. For bar 7, 300 * 219 / 320 = 205. A tolerance of 48 per channel
            // allows for scaling and compression.
            if (!near(shown.pixelColor((40 * bar + 20) * 219 / 320, 5), bars[bar]))
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(barsShown(), testmedia::kPlaysWithinMs);
}

void MoviePlayerTest::controllerPausesAndSteps()
{
    MoviePlayer* player = makePlayer();
    player->setMovie(platform::FolderItem(m_media.mov).openAsMovie());
    player->Play();
    // Waits past 300 ms so that two back steps from the paused position stay above zero.
    QTRY_VERIFY_WITH_TIMEOUT(player->Position() > 300, testmedia::kPlaysWithinMs);

    auto* play = player->controller()->findChild<QAbstractButton*>(QStringLiteral("playButton"));
    play->click();
    QTRY_VERIFY_WITH_TIMEOUT(!player->isPlaying(), testmedia::kPlaysWithinMs);
    const qint64 paused = player->Position();
    QTest::qWait(300);
    // Paused means the position moves less than 50 ms over 300 ms.
    QVERIFY(qAbs(player->Position() - paused) < 50);

    player->controller()->findChild<QAbstractButton*>(QStringLiteral("stepForwardButton"))->click();
    // At least 30 ms: a 25-a-second frame is 40 ms, with room left for rounding.
    QTRY_VERIFY_WITH_TIMEOUT(player->Position() >= paused + 30, testmedia::kPlaysWithinMs);
    player->controller()->findChild<QAbstractButton*>(QStringLiteral("stepBackButton"))->click();
    player->controller()->findChild<QAbstractButton*>(QStringLiteral("stepBackButton"))->click();
    // Two back steps undo the forward step and go one step further, below the paused position.
    QTRY_VERIFY_WITH_TIMEOUT(player->Position() < paused, testmedia::kPlaysWithinMs);

    // Moving the position slider seeks.
    player->controller()->findChild<QSlider*>(QStringLiteral("positionSlider"))->setValue(1500);
    // The slider is in the same milliseconds as Position. 100 ms of slack is allowed for the seek
    // landing early.
    QTRY_VERIFY_WITH_TIMEOUT(player->Position() >= 1400, testmedia::kPlaysWithinMs);

    // The same button resumes playback.
    play->click();
    QTRY_VERIFY_WITH_TIMEOUT(player->isPlaying(), testmedia::kPlaysWithinMs);
}

void MoviePlayerTest::aMovieThatWillNotPlayEmptiesThePlayerSilently()
{
    // It starts like an MP3, but nothing after the tag is sound.
    const QString path = m_dir.filePath(QStringLiteral("broken.mp3"));
    // Ten tag bytes and then 4000 'z' bytes. This passes the signature check but cannot be
    // decoded.
    writeFileBytes(path, QByteArray("ID3\x03\x00\x00\x00\x00\x00\x00", 10) + QByteArray(4000, 'z'));

    MoviePlayer* player = makePlayer();
    player->setMovie(platform::FolderItem(path).openAsMovie());
    QVERIFY(player->Movie());
    player->Play();
    // The player drops the movie by itself. That no box was raised is checked by cleanup's
    // empty-message test.
    QTRY_VERIFY_WITH_TIMEOUT(!player->Movie(), testmedia::kPlaysWithinMs);
    QVERIFY(!player->isPlaying());
    QVERIFY(!player->videoShown());

    // The player takes the next movie as if nothing had happened.
    player->setMovie(platform::FolderItem(m_media.mp3).openAsMovie());
    player->Play();
    QTRY_VERIFY_WITH_TIMEOUT(player->Position() > 100, testmedia::kPlaysWithinMs);
}

void MoviePlayerTest::closingTheWindowStopsThePlayer()
{
    MoviePlayer* player = makePlayer();
    player->setMovie(platform::FolderItem(m_media.mp3).openAsMovie());
    player->Play();
    QTRY_VERIFY_WITH_TIMEOUT(player->isPlaying(), testmedia::kPlaysWithinMs);
    // Released because Close hands the window to deferred deletion, and the QPointer shows when
    // the player goes with it.
    TestWindow* window = m_window.release();
    QPointer<MoviePlayer> watched = player;
    window->Close();
    // Checked straight after Close, before any deletion has run.
    QVERIFY(!watched->isPlaying());
    // Runs the pending deferred deletions, so the window and its player are gone before the null
    // check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched.isNull());
}

QTEST_MAIN(MoviePlayerTest)
#include "tst_movieplayer.moc"
