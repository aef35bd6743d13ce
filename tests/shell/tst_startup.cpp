/*
 * Checks the two halves of start-up apart: RoutineOnly stops after the start-up routine, so the
 * first test sees what exists before the Open event, and WithOpenEvent runs both, so the second
 * sees the placed windows and default values. The synthesiser factory is swapped for a counting
 * one before the fixture starts. It is reset at the end so that any engine still being made is
 * waited for before the count is read.
 */
#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "accessories/catWindow.h"
#include "editor/TextWindow.h"
#include "notekeyboard/ZOZEV.h"
#include "platform/FileTypes.h"
#include "platform/Menu.h"
#include "platform/Synthesizer.h"
#include "shell/App.h"
#include "shell/Menu.h"
#include "tests/support/AppFixture.h"

#include <QtTest>

#include <atomic>

// Start-up: the order of the start-up routine and the Open event, and where windows end up.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void routineBuildsEverythingBeforeTheOpenEvent();
    void openEventPlacesWindowsAndSetsDefaults();
};

void StartupTest::routineBuildsEverythingBeforeTheOpenEvent()
{
    AppFixture fixture(AppFixture::Start::RoutineOnly);
    App& app = fixture.app();
    // File types are registered by the routine itself, not by the Open event.
    QVERIFY(platform::FileTypeRegistry::instance().find(QStringLiteral("audio/mp3")));
    QCOMPARE(app.menuBar(), &Menu::instance());
    QVERIFY(TextWindow::existing());
    QVERIFY(TextWindow::existing()->isVisible());
    QCOMPARE(app.frontWindow(), TextWindow::existing());

    // Nothing of the Open event has happened yet.
    QVERIFY(!Clock1::existing());
    QVERIFY(!catWindow::existing());
    QVERIFY(!app.Msize);
    QCOMPARE(app.MyPitch, 0);
    QCOMPARE(app.menuBar()->item(QStringLiteral("UntitledMenu5")).children().size(), size_t(1));
    QCOMPARE(app.menuBar()->item(QStringLiteral("FontFontname"), 0).Text, QStringLiteral("Fontname"));

    // The shared state starts empty, with the samples' arrays already holding index 25.
    QCOMPARE(app.px.size(), size_t(26));
    QCOMPARE(app.py[25], 0.0);
    QCOMPARE(app.Copytext, QString());
}

void StartupTest::openEventPlacesWindowsAndSetsDefaults()
{
    // Atomic because the factory may be called on a thread other than the test's.
    std::atomic<int> enginesMade = 0;
    // Counts each call and returns no engine, so the count is the only trace of an attempt.
    platform::Synthesizer::resetForTesting([&enginesMade](std::string*) {
        ++enginesMade;
        return std::unique_ptr<platform::Synthesizer>();
    });
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    App& app = fixture.app();

    TextWindow& editor = TextWindow::instance();
    QCOMPARE(editor.Top(), 45);
    QCOMPARE(editor.Left(), 60);
    QCOMPARE(editor.Width(), 545);
    QCOMPARE(editor.Height(), 549);

    QVERIFY(Clock1::existing());
    QCOMPARE(Clock1::instance().Top(), 40);
    QCOMPARE(Clock1::instance().Left(), 660);
    QCOMPARE(Clock1::instance().Width(), 171);
    QCOMPARE(Clock1::instance().Height(), 146);

    QVERIFY(catWindow::existing());
    QCOMPARE(catWindow::instance().Top(), 245);
    QCOMPARE(catWindow::instance().Left(), 640);
    QCOMPARE(catWindow::instance().Width(), 220);
    QCOMPARE(catWindow::instance().Height(), 200);
    QVERIFY(catWindow::instance().catCanvas->Backdrop());

    // Neither the canvas nor the note keyboard opens at start-up.
    QVERIFY(!CanvasWindow::existing());
    QVERIFY(!ZOZEV::existing());

    QVERIFY(app.ClkWin);
    QVERIFY(app.CatWin);
    QVERIFY(app.Msize);
    QVERIFY(!app.CanWin);
    QVERIFY(!app.DrawWin);
    QVERIFY(!app.PowerWin);
    QCOMPARE(app.MyPitch, 60);
    QCOMPARE(app.MyVelocity, 64);
    QCOMPARE(app.MyInstrument, 1);
    QCOMPARE(app.LastPitch, 0);
    // The two texts run together with no space or line end between them.
    QCOMPARE(TextWindow::instance().MessageField->Text(), QStringLiteral("Hello!How are you today?"));

    // Nothing makes the synthesiser at start-up, not even on a thread of its own.
    QVERIFY(!platform::Synthesizer::existing());
    platform::Synthesizer::resetForTesting(nullptr);  // waits for an engine being made, if any
    // Read only after the reset's wait, so a zero means no attempt on any thread.
    QCOMPARE(enginesMade.load(), 0);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
