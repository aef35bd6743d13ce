#include "accessories/Clock1.h"
#include "accessories/catWindow.h"
#include "editor/TextWindow.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"

#include <QtTest>

// Start-up: the order of the start-up routine and the Open event, and where windows end up.
class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void openEventPlacesWindowsAndSetsDefaults();
};

void StartupTest::openEventPlacesWindowsAndSetsDefaults()
{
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
    QCOMPARE(catWindow::instance().Left(), 640);
    QCOMPARE(catWindow::instance().Top(), 245);

    QVERIFY(app.ClkWin);
    QVERIFY(app.CatWin);
    QVERIFY(app.Msize);
    QVERIFY(!app.CanWin);
    QVERIFY(!app.DrawWin);
    QVERIFY(!app.PowerWin);
    QCOMPARE(app.MyPitch, 60);
    QCOMPARE(app.MyVelocity, 64);
    QCOMPARE(app.MyInstrument, 1);
}

QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
