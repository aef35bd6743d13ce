/*
 * Drives the statistics window as a user would and checks what follows. It types into the
 * sample-size field and the x and y cells, pushes "Run" (PushButton0) and "AC" (PushButton1),
 * moves the scroll bar and presses Tab. It then reads the twelve result fields, the App members a
 * run sets (KATAMUKI, SEPPEN, JISU, px, py), the window's rectangle and the messages the scripted
 * dialogs took. Each case builds its own AppFixture, so windows and App state start fresh. The
 * helpers turn fields into string lists, which QCOMPARE prints in full when they differ.
 */
#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "editor/TextWindow.h"
#include "shell/App.h"
#include "statistics/C2Window.h"
#include "statistics/GraphWin.h"
#include "tests/statistics/SampleEntry.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestWaits.h"

#include <QLineEdit>
#include <QtTest>

// The statistics window: the room the clock and the viewer make for it, "Run" and "AC" on its
// fields, the values a run hands to the graph, the scroll bar's geometry and the tab order.
class StatisticsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void openingMakesRoomAndClosingGivesItBack_data();
    void openingMakesRoomAndClosingGivesItBack();
    void typedDataAndReturnFillEveryResult();
    void runHandsTheLineAndSamplesToTheGraph();
    void sampleSizeAbove25IsRefused_data();
    void sampleSizeAbove25IsRefused();
    void hugeNegativeSampleSizeReadsNoCell();
    void allClearEmptiesAsManyPairsAsTheSampleSize_data();
    void allClearEmptiesAsManyPairsAsTheSampleSize();
    void scrollBarSlidesAndWidensTheWindow_data();
    void scrollBarSlidesAndWidensTheWindow();
    void scrollBarReportsWhileTheThumbIsDragged();
    void tabWalksTheCellsInPairs();
};

namespace {

using Texts = QStringList;

// The twelve result fields: the x row, the y row, Sxy, slope, intercept, correlation.
Texts results(const C2Window& w)
{
    // Rows 0 and 1 give EditField3 to EditField6 each, then the four single fields follow;
    // kFiveResults and Texts(12, QString()) rely on this fixed order of twelve.
    Texts texts;
    for (int row = 0; row < 2; ++row) {
        for (const auto* f : {w.EditField3[row], w.EditField4[row], w.EditField5[row], w.EditField6[row]})
            texts << f->Text();
    }
    for (const auto* f : {w.EditField7, w.EditField8, w.EditField9, w.EditField10})
        texts << f->Text();
    return texts;
}

// One text per cell in array order, so a column compares directly against a list of kCells
// strings.
Texts cellTexts(const std::array<platform::TextField*, C2Window::kCells>& cells)
{
    Texts texts;
    for (const auto* f : cells)
        texts << f->Text();
    return texts;
}

// numbered(3, 10) gives "10", "11", "12"; each filled cell's text then tells which index it sits
// at.
Texts numbered(int count, int from)
{
    Texts texts;
    for (int i = 0; i < count; ++i)
        texts << QString::number(from + i);
    return texts;
}

// Marks an expected left edge that the test replaces with wherever the window ended up after the
// user's move, which is not known in advance.
constexpr int kWhereDragged = 9999;

// For x 1..5 and y 2, 4, 5, 4, 5: sums 15 and 20, means 3 and 4, squared deviations 10 and 6
// divided by 5 give 2 and 1.2, then their roots; Sxy = (-2)(-2) + 0 + 0 + 0 + 2·1 = 6, slope 6/10
// = 0.6, intercept 4 − 0.6·3 = 2.2, correlation 6/√60 ≈ 0.7746.
const Texts kFiveResults{"15", "3", "2", "1.4142135623730951", "20", "4", "1.2", "1.0954451150103321",
                         "6", "0.6", "2.2", "0.7745966692414834"};

}  // namespace

void StatisticsWindowTest::openingMakesRoomAndClosingGivesItBack_data()
{
    QTest::addColumn<bool>("accessoriesShown");
    QTest::newRow("clock and viewer shown") << true;
    QTest::newRow("clock and viewer closed before") << false;
}

// Opening the window closes the clock and the viewer, and closing it shows both again at 565,40
// and 565,245, even in the row where they had been closed beforehand.
void StatisticsWindowTest::openingMakesRoomAndClosingGivesItBack()
{
    QFETCH(bool, accessoriesShown);
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    App& app = fixture.app();
    if (!accessoriesShown) {
        Clock1::instance().Close();
        CanvasWindow::instance().Close();
    }
    TextWindow::instance().Show();
    // choose returns false for an item that updateMenus left disabled, so this also checks the
    // item is enabled at this point.
    QVERIFY(AppFixture::choose(QStringLiteral("mnuC2")));

    C2Window* w = C2Window::existing();
    QVERIFY(w && w->isVisible());
    QCOMPARE(w->Title(), QStringLiteral("Lumo-Statistics"));
    QCOMPARE(QRect(w->Left(), w->Top(), w->Width(), w->Height()), QRect(10, 45, 1019, 290));
    QVERIFY(app.C2Win);
    QVERIFY(!Clock1::existing() && !app.ClkWin);
    QVERIFY(!CanvasWindow::existing() && !app.CanWin);

    w->frameWidget()->close();
    // Runs the deferred deletions that the close left behind, so that existing() and app.C2Win can
    // read as gone.
    AppFixture::flushDeletes();
    QVERIFY(!C2Window::existing() && !app.C2Win);
    QVERIFY(Clock1::existing() && Clock1::existing()->isVisible());
    QVERIFY(CanvasWindow::existing() && CanvasWindow::existing()->isVisible());
    QCOMPARE(QPoint(Clock1::instance().Left(), Clock1::instance().Top()), QPoint(565, 40));
    QCOMPARE(QPoint(CanvasWindow::instance().Left(), CanvasWindow::instance().Top()), QPoint(565, 245));
}

void StatisticsWindowTest::typedDataAndReturnFillEveryResult()
{
    AppFixture fixture;
    C2Window& w = C2Window::instance();
    QTest::keyClicks(w.EditField0->lineEdit(), QStringLiteral("5"));
    for (int i = 0; i < 5; ++i) {
        QTest::keyClicks(w.EditField1[i]->lineEdit(), kFiveX[i]);
        QTest::keyClicks(w.EditField2[i]->lineEdit(), kFiveY[i]);
    }
    // "Run" is the default button: Return in a cell runs it.
    QTest::keyClick(w.EditField2[4]->lineEdit(), Qt::Key_Return);

    QCOMPARE(results(w), kFiveResults);
    // A result longer than its field shows its leading digits.
    QCOMPARE(w.EditField6[0]->lineEdit()->cursorPosition(), 0);
    // The run also opens the graph window.
    QVERIFY(GraphWin::existing() && GraphWin::existing()->isVisible());
}

void StatisticsWindowTest::runHandsTheLineAndSamplesToTheGraph()
{
    AppFixture fixture;
    App& app = fixture.app();
    C2Window& w = C2Window::instance();
    fill(w, QStringLiteral("5"), kFiveX, kFiveY);
    w.PushButton0->Push();
    // KATAMUKI and SEPPEN carry the slope 0.6 and intercept 2.2 shown in the fields, and JISU the
    // sample size; index 5 of px and py stays 0 because no run wrote it.
    QCOMPARE(app.KATAMUKI, 0.6);
    QCOMPARE(app.SEPPEN, 2.2);
    QCOMPARE(app.JISU, 5);
    QCOMPARE((std::vector<double>{app.px.begin(), app.px.begin() + 6}), (std::vector<double>{1, 2, 3, 4, 5, 0}));
    QCOMPARE((std::vector<double>{app.py.begin(), app.py.begin() + 6}), (std::vector<double>{2, 4, 5, 4, 5, 0}));

    // One sample: the slope and intercept shown are "NaN", which reads back as 0. The samples past
    // the new count keep what the earlier run left.
    fill(w, QStringLiteral("1"), {"8"}, {"9"});
    w.PushButton0->Push();
    QCOMPARE(w.EditField8->Text(), QStringLiteral("NaN"));
    QCOMPARE(app.KATAMUKI, 0.0);
    QCOMPARE(app.SEPPEN, 0.0);
    QCOMPARE(app.JISU, 1);
    // Only index 0 becomes 8; indices 1 to 4 still hold 2..5 from the first run.
    QCOMPARE((std::vector<double>{app.px.begin(), app.px.begin() + 5}), (std::vector<double>{8, 2, 3, 4, 5}));
    QCOMPARE(app.py[0], 9.0);
}

void StatisticsWindowTest::sampleSizeAbove25IsRefused_data()
{
    QTest::addColumn<QString>("size");
    QTest::newRow("26") << "26";
    QTest::newRow("1e10, saturated") << "1e10";
}

void StatisticsWindowTest::sampleSizeAbove25IsRefused()
{
    QFETCH(QString, size);
    AppFixture fixture;
    App& app = fixture.app();
    C2Window& w = C2Window::instance();
    // A valid run comes first, so the refused run can be shown to leave its results, App values
    // and px untouched.
    fill(w, QStringLiteral("5"), kFiveX, kFiveY);
    w.PushButton0->Push();
    GraphWin::instance().Close();
    // The graph is closed and deleted, so its absence afterwards shows the refused run opened
    // none.
    AppFixture::flushDeletes();

    // Cells get 10..34 and 50..74; the size-25 run below then sums x to 550 and ends y at 74.
    fill(w, size, numbered(25, 10), numbered(25, 50));
    w.PushButton0->Push();
    QCOMPARE(fixture.dialogs().messages, QStringList{QStringLiteral("次数が大き過ぎます！")});
    QCOMPARE(results(w), kFiveResults);
    QCOMPARE(app.JISU, 5);
    QCOMPARE(app.KATAMUKI, 0.6);
    QCOMPARE(app.px[0], 1.0);
    QVERIFY(!GraphWin::existing());

    // 25 passes and uses every pair.
    w.EditField0->setText(QStringLiteral("25"));
    w.PushButton0->Push();
    // Still only the first message, so a size of 25 raises none.
    QCOMPARE(fixture.dialogs().messages.size(), 1);
    QCOMPARE(w.EditField3[0]->Text(), QStringLiteral("550"));  // 10 + 11 + ... + 34
    QCOMPARE(app.JISU, 25);
    QCOMPARE(app.py[24], 74.0);
}

void StatisticsWindowTest::hugeNegativeSampleSizeReadsNoCell()
{
    AppFixture fixture;
    C2Window& w = C2Window::instance();
    // "-1e10" saturates to the smallest 32-bit int, as JISU shows below. That value is not refused
    // and reads no cell, so the sum is 0, the slope is NaN and the graph still opens.
    fill(w, QStringLiteral("-1e10"), kFiveX, kFiveY);
    w.PushButton0->Push();
    QVERIFY(fixture.dialogs().messages.isEmpty());
    QCOMPARE(w.EditField3[0]->Text(), QStringLiteral("0"));
    QCOMPARE(w.EditField8->Text(), QStringLiteral("NaN"));
    QCOMPARE(fixture.app().JISU, std::numeric_limits<std::int32_t>::min());
    QVERIFY(GraphWin::existing());
}

void StatisticsWindowTest::allClearEmptiesAsManyPairsAsTheSampleSize_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<int>("emptied");
    QTest::newRow("3 of 5") << "3" << 3;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative") << "-2" << 0;
    QTest::newRow("30: all 25") << "30" << 25;
    QTest::newRow("1e10: all 25") << "1e10" << 25;
}

void StatisticsWindowTest::allClearEmptiesAsManyPairsAsTheSampleSize()
{
    QFETCH(QString, size);
    QFETCH(int, emptied);
    AppFixture fixture;
    C2Window& w = C2Window::instance();
    // All 25 pairs are filled while the size is 5, so the cells past the size show how many pairs
    // AC empties.
    fill(w, QStringLiteral("5"), numbered(25, 1), numbered(25, 101));
    w.PushButton0->Push();
    const double slope = fixture.app().KATAMUKI;

    w.EditField0->setText(size);
    w.PushButton1->Push();
    QVERIFY(fixture.dialogs().messages.isEmpty());
    // For "3 of 5", cells 0 to 2 are empty and the rest keep "4".."25"; the y column keeps
    // "104".."125".
    QCOMPARE(cellTexts(w.EditField1), Texts(emptied, QString()) + numbered(25, 1).mid(emptied));
    QCOMPARE(cellTexts(w.EditField2), Texts(emptied, QString()) + numbered(25, 101).mid(emptied));
    QCOMPARE(results(w), Texts(12, QString()));
    QCOMPARE(w.EditField0->Text(), QString());
    // AC clears the fields but leaves KATAMUKI as the run set it.
    QCOMPARE(fixture.app().KATAMUKI, slope);
}

void StatisticsWindowTest::scrollBarSlidesAndWidensTheWindow_data()
{
    QTest::addColumn<bool>("dragged");  // whether the user has moved the window first
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<QRect>("expected");  // left (kWhereDragged: where the user put it), top, width, height

    // Left is 10 minus the value and width is 640 plus it: 200 gives -190 and 840.
    QTest::newRow("200") << false << QList<int>{200} << QRect(-190, 45, 840, 290);
    // 380 gives 10 − 380 = −370 and 640 + 380 = 1020, the widest the window gets.
    QTest::newRow("380, the widest that slides") << false << QList<int>{380} << QRect(-370, 45, 1020, 290);
    QTest::newRow("back to 0") << false << QList<int>{200, 0} << QRect(10, 45, 640, 290);
    // Past 380, the width caps at 1020 and left keeps its last value, here the initial 10.
    QTest::newRow("381 straight from 0: left stays") << false << QList<int>{381} << QRect(10, 45, 1020, 290);
    // After 200 the left edge is −190; 1006 only caps the width, so the left edge stays at −190.
    QTest::newRow("1006 after 200: left stays") << false << QList<int>{200, 1006} << QRect(-190, 45, 1020, 290);
    // Wherever the user has dragged the window, the scroll bar puts its top back at 45.
    QTest::newRow("dragged, then 100") << true << QList<int>{100} << QRect(-90, 45, 740, 290);
    // 500 is beyond the sliding range, so left stays where the move put it.
    QTest::newRow("dragged, then 500") << true << QList<int>{500} << QRect(kWhereDragged, 45, 1020, 290);
}

void StatisticsWindowTest::scrollBarSlidesAndWidensTheWindow()
{
    QFETCH(bool, dragged);
    QFETCH(QList<int>, values);
    QFETCH(QRect, expected);
    AppFixture fixture;
    C2Window& w = C2Window::instance();
    if (dragged) {
        w.frameWidget()->move(300, 400);
        // The move shows in Top() only once it is processed, so the test polls up to the hang
        // bound.
        QTRY_VERIFY_WITH_TIMEOUT(w.Top() > 400, testwait::kHangMs);
        if (expected.left() == kWhereDragged)
            expected.moveLeft(w.Left());
    }

    for (int v : values)
        w.ScrollBar1->setValue(v);
    QCOMPARE(QRect(w.Left(), w.Top(), w.Width(), w.Height()), expected);
    // The scroll bar keeps to the bottom edge and stretches with the window.
    QCOMPARE(w.ScrollBar1->Top(), 274);
    // For the 200 row: 840 − 13 = 827.
    QCOMPARE(w.ScrollBar1->Width(), expected.width() - 13);
}

void StatisticsWindowTest::scrollBarReportsWhileTheThumbIsDragged()
{
    AppFixture fixture;
    C2Window& w = C2Window::instance();
    QWidget* bar = w.ScrollBar1->widget();
    const QPoint thumb(bar->height() + 3, bar->height() / 2);  // just past the left arrow
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
    // The thumb is moved 60 pixels with the button held, so both checks below run before the
    // release.
    QTest::mouseMove(bar, thumb + QPoint(60, 0));
    QVERIFY(w.ScrollBar1->Value() > 0);
    // The width follows the value during the drag, not only when the thumb is let go.
    QCOMPARE(w.Width(), 640 + w.ScrollBar1->Value());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb + QPoint(60, 0));
}

void StatisticsWindowTest::tabWalksTheCellsInPairs()
{
    AppFixture fixture;
    C2Window& w = C2Window::instance();
    // Expected focus order from EditField1[0]: nine fixed stops, then the x/y pairs 1 to kCells−1,
    // AC, then the result rows 1 and 0.
    std::vector<platform::Control*> expected{w.EditField1[0], w.EditField0,  w.EditField2[0],
                                             w.ScrollBar1,    w.PushButton0, w.EditField7,
                                             w.EditField8,    w.EditField9,  w.EditField10};
    for (int i = 1; i < C2Window::kCells; ++i) {
        expected.push_back(w.EditField1[i]);
        expected.push_back(w.EditField2[i]);
    }
    expected.push_back(w.PushButton1);
    for (int row : {1, 0}) {
        for (platform::Control* c : {w.EditField3[row], w.EditField4[row], w.EditField5[row], w.EditField6[row]})
            expected.push_back(c);
    }

    // Focus and Tab keys reach only an active window, so the test waits up to the hang bound for
    // activation.
    QVERIFY(QTest::qWaitForWindowActive(w.frameWidget(), testwait::kHangMs));
    w.EditField1[0]->widget()->setFocus(Qt::OtherFocusReason);
    QVERIFY(w.EditField1[0]->widget()->hasFocus());
    for (size_t i = 1; i < expected.size(); ++i) {
        // Tab goes to whichever widget holds focus now, so each step starts where the last one
        // ended; the failure message names the widget reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(expected[i]->widget()->hasFocus(),
                 qPrintable(QStringLiteral("step %1 is at %2").arg(i).arg(QApplication::focusWidget()->objectName())));
    }
}

QTEST_MAIN(StatisticsWindowTest)
#include "tst_statisticswindow.moc"
