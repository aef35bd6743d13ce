#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "accessories/ExWindow.h"
#include "accessories/PowerWindow.h"
#include "accessories/catWindow.h"
#include "shell/App.h"
#include "tests/card/CardTestSupport.h"
#include "tests/support/AppFixture.h"

#include <QtTest>

namespace {

bool shown(platform::Window* window)
{
    return window && window->isVisible();
}

}  // namespace

// Card mode through the "Lumo-Card" item: the clock, the viewer and the cat make room for the card
// and its palette, and come back (but for the viewer) when card mode ends.
class CardModeTest : public QObject {
    Q_OBJECT
private slots:
    void lumoCardEntersAndThenLeavesCardMode();
    void afterTheCardsCloseBoxTheItemFirstLeavesThenEnters();
};

void CardModeTest::lumoCardEntersAndThenLeavesCardMode()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    App& app = fixture.app();
    CanvasWindow::instance();  // the viewer shown too, so that entering has it to close

    QVERIFY(AppFixture::choose("Expower"));

    QVERIFY(app.PowerWin && app.Pwin && app.EXWin);
    QVERIFY(shown(PowerWindow::existing()) && shown(ExWindow::existing()));
    QVERIFY(!Clock1::existing() && !CanvasWindow::existing() && !catWindow::existing());
    QVERIFY(!app.ClkWin && !app.CanWin && !app.CatWin);

    QVERIFY(AppFixture::choose("Expower"));

    QVERIFY(!app.PowerWin && !app.Pwin && !app.EXWin);
    QVERIFY(!PowerWindow::existing() && !ExWindow::existing());
    QVERIFY(shown(Clock1::existing()) && shown(catWindow::existing()));
    QVERIFY(!CanvasWindow::existing());
    QCOMPARE(fixture.dialogs().messages, QStringList());
}

void CardModeTest::afterTheCardsCloseBoxTheItemFirstLeavesThenEnters()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    App& app = fixture.app();
    QVERIFY(AppFixture::choose("Expower"));

    PowerWindow::instance().frameWidget()->close();

    QVERIFY(!PowerWindow::existing());
    QVERIFY(shown(Clock1::existing()) && shown(catWindow::existing()) && shown(ExWindow::existing()));
    QVERIFY(app.PowerWin);
    QVERIFY(!app.Pwin);
    QCOMPARE(app.menuBar()->item("EXtools").Text, QString());

    // Still in card mode: the item leaves it, making a card only to close it again.
    QVERIFY(AppFixture::choose("Expower"));

    QVERIFY(!app.PowerWin && !app.Pwin && !app.EXWin);
    QVERIFY(!PowerWindow::existing() && !ExWindow::existing());
    QVERIFY(shown(Clock1::existing()) && shown(catWindow::existing()));

    QVERIFY(AppFixture::choose("Expower"));

    QVERIFY(app.PowerWin && shown(PowerWindow::existing()) && shown(ExWindow::existing()));
    QVERIFY(!Clock1::existing() && !catWindow::existing());
}

QTEST_MAIN(CardModeTest)
#include "tst_cardmode.moc"
