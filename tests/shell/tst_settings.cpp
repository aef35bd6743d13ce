/*
 * Drives the application through quits and starts in a temporary folder and checks the settings
 * file at both ends: the exact bytes a quit writes, and the window geometry a later start reaches
 * whatever the file holds. Each test builds an AppFixture and may first plant a file with
 * writeSettings or a same-named folder with mkdir. It then calls Event_Open or Quit and reads the
 * outcome back with readSettings. The tests that block writing (a folder in the file's place, a
 * size limit, a read-only folder) check that the quit still completes and that any file already
 * there survives byte for byte.
 */
#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "editor/TextWindow.h"
#include "shell/App.h"
#include "shell/SettingsFile.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestWaits.h"

#include <QtTest>

namespace {

// Returns the file's bytes, or the text "(no file)" when it cannot be opened for reading, so a
// missing file and a folder in its place both compare as that text rather than as empty bytes.
QByteArray readSettings(const AppFixture& fixture)
{
    QFile file(QDir(fixture.folder()).filePath(SettingsFile::fileName));
    if (!file.open(QIODevice::ReadOnly))
        return "(no file)";
    return file.readAll();
}

// Replaces the settings file with exactly these bytes; QVERIFY in a void helper returns from this
// helper only, so a failed open is recorded while the calling test goes on.
void writeSettings(const AppFixture& fixture, const QByteArray& bytes)
{
    QFile file(QDir(fixture.folder()).filePath(SettingsFile::fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Builds the rectangle as x = Left, y = Top, then Width and Height, so QRect(60, 45, 545, 549)
// reads left 60, top 45, width 545, height 549.
QRect geometryOf(const platform::Window& w)
{
    return QRect(w.Left(), w.Top(), w.Width(), w.Height());
}

// The twelve lines a first quit writes: the first four are the editor's height, width, top and
// left, the next four the clock's height, width, top and left, as the geometry checks in this file
// bear out.
const QByteArray kFirstQuit = "549\n545\n45\n60\n146\n171\n40\n660\n219\n219\n245\n565\n";

}  // namespace

// The settings file: what a quit writes, byte for byte, and what a start makes of any file.
class SettingsTest : public QObject {
    Q_OBJECT
private slots:
    void firstQuitWritesTwelveLines();
    void anyFileEndsAtTheFixedGeometry_data();
    void anyFileEndsAtTheFixedGeometry();  // a second start, whatever the first quit left
    void unreadableFileKeepsTheStartUpGeometry();
    void closedClockIsWrittenAsANewClock();
    void negativePositionIsWrittenWithItsSign();
    void quitExitsWithZeroWhenTheFileCannotBeWritten();
    void fullDiskKeepsTheOlderFile();
    void folderRefusingNewFilesKeepsTheOlderFile();
};

void SettingsTest::firstQuitWritesTwelveLines()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    // The fresh folder holds no file yet, so this start ran on its defaults.
    QCOMPARE(readSettings(fixture), QByteArray("(no file)"));
    QCOMPARE(geometryOf(TextWindow::instance()), QRect(60, 45, 545, 549));
    fixture.app().Quit();
    QVERIFY(fixture.app().hasQuit());
    // The viewer, closed at the time, was opened for the occasion and closed again.
    QCOMPARE(readSettings(fixture), kFirstQuit);
    QVERIFY(!CanvasWindow::existing());
    QVERIFY(!fixture.app().CanWin);
    QVERIFY(!fixture.app().ClkWin);
}

void SettingsTest::anyFileEndsAtTheFixedGeometry_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("valid") << kFirstQuit;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("words") << QByteArray("height\nwidth\ntop\nleft\na\nb\nc\nd\ne\nf\ng\nh\n");
    QTest::newRow("blank lines") << QByteArray(12, '\n');
    QTest::newRow("short") << QByteArray("549\n545\n45\n");
    QTest::newRow("no final line end") << QByteArray("549\n545\n45\n60\n146\n171\n40\n660\n219\n219\n245\n565");
    // Copied first because replace works in place and kFirstQuit is const.
    QTest::newRow("Windows line ends") << QByteArray(kFirstQuit).replace("\n", "\r\n");
    QTest::newRow("zero and negative sizes") << QByteArray("0\n-5\n0\n0\n-100\n0\n0\n0\n0\n-1\n0\n0\n");
    // Every value lies outside the 32-bit integer range.
    QTest::newRow("beyond Int32") << QByteArray("1e300\n-1e300\n99999999999\n-99999999999\nInfinity\n1e20\n"
                                                "-1e20\n1e10\n9e9\n-9e9\n2147483648\n-2147483649\n");
    QTest::newRow("far off screen") << QByteArray("549\n545\n-30000\n-30000\n146\n171\n30000\n30000\n219\n219\n-5\n-5\n");
    QTest::newRow("fractions") << QByteArray("549.7\n545.2\n-45.9\n60.5\n146\n171\n40\n660\n219\n219\n245\n565\n");
    QByteArray binary;
    // Bytes from a fixed arithmetic sequence, so the row is the same on every run.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 7919 + 13) % 256));
    QTest::newRow("binary") << binary;
    // One mebibyte of digits with no line end at all.
    QTest::newRow("long line") << QByteArray(1 << 20, '7');
    // Twenty-four lines: the valid twelve twice.
    QTest::newRow("more than twelve lines") << kFirstQuit + kFirstQuit;
}

void SettingsTest::anyFileEndsAtTheFixedGeometry()
{
    QFETCH(QByteArray, bytes);
    // RoutineOnly stops before the Open event, so the file is in place before anything reads it.
    AppFixture fixture(AppFixture::Start::RoutineOnly);
    writeSettings(fixture, bytes);
    fixture.app().Event_Open();
    // Every row, the valid kFirstQuit included, ends here rather than at the first start's width
    // 545 and top 45, with the clock at left 640 rather than 660.
    QCOMPARE(geometryOf(TextWindow::instance()), QRect(60, 55, 575, 549));
    QCOMPARE(geometryOf(Clock1::instance()), QRect(640, 40, 171, 146));
    QVERIFY(!CanvasWindow::existing());
    QVERIFY(!fixture.app().CanWin);
    QVERIFY(fixture.app().Msize);

    // And the next quit writes that geometry.
    fixture.app().Quit();
    // Editor height 549, width 575, top 55, left 60, and clock left 640; the last four lines are
    // as in kFirstQuit.
    QCOMPARE(readSettings(fixture), QByteArray("549\n575\n55\n60\n146\n171\n40\n640\n219\n219\n245\n565\n"));
}

void SettingsTest::unreadableFileKeepsTheStartUpGeometry()
{
    AppFixture fixture(AppFixture::Start::RoutineOnly);
    // Opening a folder as a file fails, so this start reads no settings at all.
    QVERIFY(QDir(fixture.folder()).mkdir(SettingsFile::fileName));  // a folder where the file should be
    fixture.app().Event_Open();
    QCOMPARE(geometryOf(TextWindow::instance()), QRect(60, 45, 545, 549));
    QCOMPARE(geometryOf(Clock1::instance()), QRect(660, 40, 171, 146));
    QVERIFY(!CanvasWindow::existing());
}

void SettingsTest::closedClockIsWrittenAsANewClock()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    Clock1::instance().Close();
    fixture.app().Quit();
    const QList<QByteArray> lines = readSettings(fixture).split('\n');
    // Lines five to eight, the clock's height, width, top and left, hold 145, 167, 40, 565 rather
    // than the open clock's 146, 171, 40, 660.
    QCOMPARE(lines.mid(4, 4), (QList<QByteArray>{"145", "167", "40", "565"}));
}

void SettingsTest::negativePositionIsWrittenWithItsSign()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    Clock1::instance().setLeft(-20);
    Clock1::instance().setTop(-3);
    fixture.app().Quit();
    const QList<QByteArray> lines = readSettings(fixture).split('\n');
    // Lines seven and eight are the clock's top and left.
    QCOMPARE(lines.mid(6, 2), (QList<QByteArray>{"-3", "-20"}));
}

void SettingsTest::quitExitsWithZeroWhenTheFileCannotBeWritten()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    QVERIFY(QDir(fixture.folder()).mkdir(SettingsFile::fileName));
    App& app = fixture.app();
    // Queued with a zero delay so Quit runs inside the event loop started below, whose exit code
    // is what the test checks.
    QTimer::singleShot(0, &app, [&app] { app.Quit(); });
    // A quit that never comes ends the loop; the guard goes with this test, so it ends no later one.
    QObject hangGuard;
    QTimer::singleShot(testwait::kHangMs, &hangGuard, [] { QCoreApplication::exit(99); });
    // Zero means Quit ended the loop; 99 would mean the guard fired instead.
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(app.hasQuit());
    QCOMPARE(app.WindowCount(), 0);
    // The folder is still in the file's place after the failed write.
    QVERIFY(QFileInfo(QDir(fixture.folder()).filePath(SettingsFile::fileName)).isDir());
}

void SettingsTest::fullDiskKeepsTheOlderFile()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    const QByteArray older = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n";
    writeSettings(fixture, older);
    {
        const FileSizeLimit limit(20);  // the disk fills half-way through the twelve lines
        fixture.app().Quit();
    }
    QVERIFY(fixture.app().hasQuit());
    // The older twelve lines survive unchanged, not twenty bytes of a half-written file.
    QCOMPARE(readSettings(fixture), older);
}

void SettingsTest::folderRefusingNewFilesKeepsTheOlderFile()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    const QByteArray older = "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n";
    writeSettings(fixture, older);
    // The file itself may still be written; only its folder takes no new file beside it.
    QFile::setPermissions(fixture.folder(), QFile::ReadOwner | QFile::ExeOwner);
    {
        const ObeyFilePermissions asAUser;
        const FileSizeLimit limit(20);  // and the disk fills half-way through the twelve lines
        fixture.app().Quit();
    }
    // Write permission is restored before the checks so the folder is left as the fixture made it.
    QFile::setPermissions(fixture.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(fixture.app().hasQuit());
    // Neither a new file beside it nor a partial rewrite in place replaced the older bytes.
    QCOMPARE(readSettings(fixture), older);
}

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
