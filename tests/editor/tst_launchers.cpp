/*
 * Drives the editor's menu items through AppFixture::choose on a started application, then checks
 * which windows exist by calling each window class's existing() accessor and reading the App's
 * window fields. Data-driven rows pair an item name with a function pointer to the matching
 * accessor, so one test body covers every launcher. Each test builds its own AppFixture started
 * with an open event and shows the text window before each choice. The viewer test instead calls
 * two of the text window's action slots directly, answering their file dialogs from answers queued
 * on the fixture.
 */
#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "accessories/URLWindow.h"
#include "accessories/catWindow.h"
#include "calculator/CalcWindow.h"
#include "drawing/DrawingWindows.h"
#include "editor/FindWindow.h"
#include "editor/TextWindow.h"
#include "notekeyboard/ZOZEV.h"
#include "platform/Picture.h"
#include "shell/App.h"
#include "shell/frmApple.h"
#include "statistics/C2Window.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestMedia.h"
#include "tests/support/TestWaits.h"

#include <QtTest>

using ExistingWindow = platform::Window* (*)();

// Registered so that a captureless lambda, converted to this function pointer, can go through a
// QTest data column and come back out with QFETCH.
Q_DECLARE_METATYPE(ExistingWindow)

// The editor's tool items: each reaches its window through the accessor, the clock and the cat
// toggle, and the two tool messages go to the default window's message line.
class LaunchersTest : public QObject {
    Q_OBJECT
private slots:
    void showItemsOpenOneWindowEach_data();
    void showItemsOpenOneWindowEach();
    void clockItemToggles();
    void catItemSwapsTheCatAndTheViewer();
    void toolMessagesGoToTheDefaultMessageLine_data();
    void toolMessagesGoToTheDefaultMessageLine();
    void viewerCommandsWithoutItemsLoadThePictureThenTheMovie();
};

void LaunchersTest::showItemsOpenOneWindowEach_data()
{
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<ExistingWindow>("existing");

    // Each lambda captures nothing, so it converts to the plain function pointer ExistingWindow.
    // The explicit return type upcasts the concrete window to platform::Window*.
    QTest::newRow("Find") << "EditFind" << ExistingWindow([]() -> platform::Window* { return FindWindow::existing(); });
    QTest::newRow("About...") << "mnuApple" << ExistingWindow([]() -> platform::Window* { return frmApple::existing(); });
    QTest::newRow("Lumo-Browser") << "mnuBrowser"
                                  << ExistingWindow([]() -> platform::Window* { return URLWindow::existing(); });
    QTest::newRow("Lumo-Calculator") << "mnuCalc"
                                     << ExistingWindow([]() -> platform::Window* { return CalcWindow::existing(); });
    QTest::newRow("Lumo-Statistics") << "mnuC2"
                                     << ExistingWindow([]() -> platform::Window* { return C2Window::existing(); });
}

void LaunchersTest::showItemsOpenOneWindowEach()
{
    QFETCH(QString, itemName);
    QFETCH(ExistingWindow, existing);

    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    TextWindow::instance().Show();
    // The window must not exist before the first choice, so finding it afterwards shows that the
    // item created it and did not find one left over.
    QVERIFY(!existing());
    QVERIFY(AppFixture::choose(itemName));
    platform::Window* first = existing();
    QVERIFY(first);
    QVERIFY(first->isVisible());

    // The text window is shown again before the second choice. The pointer must then equal the
    // first one, so choosing an item whose window is already open does not create a second window.
    TextWindow::instance().Show();
    QVERIFY(AppFixture::choose(itemName));
    QCOMPARE(existing(), first);
}

void LaunchersTest::clockItemToggles()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    TextWindow::instance().Show();
    // The clock window exists from start-up, so the first choice closes it and the second reopens
    // it. Both the class accessor and ClkWin are checked after each choice, so the two must stay
    // in step.
    QVERIFY(fixture.app().ClkWin);
    QVERIFY(AppFixture::choose(QStringLiteral("Aclock")));
    QVERIFY(!Clock1::existing());
    QVERIFY(!fixture.app().ClkWin);
    QVERIFY(AppFixture::choose(QStringLiteral("Aclock")));
    QVERIFY(Clock1::existing());
    QVERIFY(fixture.app().ClkWin);
}

void LaunchersTest::catItemSwapsTheCatAndTheViewer()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    App& app = fixture.app();
    TextWindow::instance().Show();
    // The cat window starts open and the canvas closed. Each choice of mnuCat swaps the two, and
    // CatWin and CanWin must follow whether each window exists.
    QVERIFY(app.CatWin && !app.CanWin);

    QVERIFY(AppFixture::choose(QStringLiteral("mnuCat")));
    QVERIFY(!catWindow::existing() && CanvasWindow::existing());
    QVERIFY(!app.CatWin && app.CanWin);

    TextWindow::instance().Show();
    QVERIFY(AppFixture::choose(QStringLiteral("mnuCat")));
    QVERIFY(catWindow::existing() && !CanvasWindow::existing());
    QVERIFY(app.CatWin && !app.CanWin);
}

void LaunchersTest::toolMessagesGoToTheDefaultMessageLine_data()
{
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("catShown");
    QTest::addColumn<ExistingWindow>("tool");

    // Each accessor is stored once and shared by the rows with and without the cat.
    const auto sizeWindow = ExistingWindow([]() -> platform::Window* { return SizeWindow::existing(); });
    const auto zozev = ExistingWindow([]() -> platform::Window* { return ZOZEV::existing(); });
    // With the cat shown, the tool's message replaces the default window's message line. With the
    // cat closed, the line keeps the "before" text the test wrote. In every row the tool window
    // must exist afterwards.
    QTest::newRow("Lumo-Draw with the cat") << "mnuDraw" << "Running Lumo-Draw." << true << sizeWindow;
    QTest::newRow("Lumo-Draw without the cat") << "mnuDraw" << "before" << false << sizeWindow;
    QTest::newRow("ZOZEV with the cat") << "mnuZOZEV" << "Run ZOZEV." << true << zozev;
    QTest::newRow("ZOZEV without the cat") << "mnuZOZEV" << "before" << false << zozev;
}

void LaunchersTest::toolMessagesGoToTheDefaultMessageLine()
{
    QFETCH(QString, itemName);
    QFETCH(QString, message);
    QFETCH(bool, catShown);
    QFETCH(ExistingWindow, tool);

    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    if (!catShown)
        catWindow::instance().Close();
    TextWindow::instance().MessageField->setText(QStringLiteral("before"));
    // A second TextWindow is shown after the default one. Its message line must stay empty, so the
    // message goes to TextWindow::instance() and not to the window shown last.
    TextWindow* other = platform::createWindow<TextWindow>();
    other->Show();

    QVERIFY(AppFixture::choose(itemName));
    QCOMPARE(TextWindow::instance().MessageField->Text(), message);
    QCOMPARE(other->MessageField->Text(), QString());
    QVERIFY(tool());
}

// No menu item reaches these two commands; called directly, a picture goes to the viewer's backdrop
// and a movie to its player, each in a fresh viewer once the other kind has been shown.
void LaunchersTest::viewerCommandsWithoutItemsLoadThePictureThenTheMovie()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    App& app = fixture.app();
    // A 40 by 30 red image is written into the fixture's folder, so the backdrop's width can be
    // checked against a known number.
    const QString picturePath = QDir(fixture.folder()).filePath(QStringLiteral("red.png"));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(picturePath));
    // An empty path means the tone file could not be made. The test then fails with the library's
    // message instead of going on without a movie.
    const QString moviePath = testmedia::makeToneMp3(fixture.folder(), 1);
    if (moviePath.isEmpty())
        QFAIL(testmedia::kNeedsFfmpeg);

    // Each action's file dialog takes its answer from this queue, one answer per action, in the
    // order they were pushed.
    fixture.dialogs().openAnswers.push_back(picturePath);
    TextWindow::instance()._OpenGRF_Action();
    QVERIFY(app.GRF);
    QVERIFY(CanvasWindow::instance().Backdrop());
    QCOMPARE(CanvasWindow::instance().Backdrop()->Width(), 40);

    // Loading the movie clears GRF and sets QTF. The viewer that shows it has no backdrop, so the
    // picture's viewer was not reused. The last recorded filter shows that the dialog asked for
    // QuickTime video.
    fixture.dialogs().openAnswers.push_back(moviePath);
    TextWindow::instance()._mnuQT_Action();
    QCOMPARE(fixture.dialogs().openFilters.last(), QStringLiteral("video/quicktime"));
    QVERIFY(!app.GRF);
    QVERIFY(app.QTF);
    QVERIFY(!CanvasWindow::instance().Backdrop());  // a fresh viewer
    QVERIFY(CanvasWindow::instance().MoviePlayer1->Movie());
    // Playing may start only after the event loop turns, so the check is retried until it holds or
    // testwait::kHangMs runs out.
    QTRY_VERIFY_WITH_TIMEOUT(CanvasWindow::instance().MoviePlayer1->isPlaying(), testwait::kHangMs);
}

QTEST_MAIN(LaunchersTest)
#include "tst_launchers.moc"
