/*
 * Exercises CalcWindow through Qt Test input under an AppFixture made afresh in each test. The
 * window is opened from the editor's menu and walked with Tab. Its buttons are clicked by caption,
 * reusing the sequences from the windowless test, so both ways of driving the calculator must show
 * the same text. Keys are typed into the display's QLineEdit, and the Edit menu and Ctrl+Q are
 * chosen while it is in front. calculatorInFront is used wherever focus or the front window
 * matters.
 */
#include "calculator/CalcWindow.h"
#include "editor/SaveChanges.h"
#include "editor/TextWindow.h"
#include "platform/Menu.h"
#include "shell/App.h"
#include "tests/calculator/ButtonSequences.h"
#include "tests/support/AppFixture.h"
#include "tests/support/TestWaits.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <algorithm>

namespace {

// Skips controls that are not push buttons, because qobject_cast gives null for them. Returns the
// first button whose caption matches, or null when none does, so a missing caption shows up as a
// failed check rather than a crash.
platform::PushButton* buttonCaptioned(CalcWindow& calc, const QString& caption)
{
    // The window shows "＝" on its equals button, while the sequences write "=".
    const QString shown = caption == QLatin1String("=") ? QStringLiteral(u"＝") : caption;
    for (platform::Control* c : calc.controls()) {
        auto* button = qobject_cast<platform::PushButton*>(c);
        if (button && button->Caption() == shown)
            return button;
    }
    return nullptr;
}

// The calculator in front, as after the user clicked it.
CalcWindow& calculatorInFront()
{
    CalcWindow& calc = CalcWindow::instance();
    // Activates the frame for keyboard focus and also notifies App, so App treats the calculator
    // as the front window, as quitAsksAboutChangedEditors checks with frontWindow.
    calc.frameWidget()->activateWindow();
    App::instance().windowActivated(&calc);
    return calc;
}

QString display(const CalcWindow& calc)
{
    return calc.EditField1->Text();
}

// Types into the display: "⏎" is Return, "⌤" the keypad's Enter.
void typeInto(CalcWindow& calc, const QString& keys)
{
    // Return and keypad Enter are sent as key events with their own codes rather than typed as
    // characters. Enter carries KeypadModifier, as it does when it comes from the keypad.
    QLineEdit* field = calc.EditField1->lineEdit();
    for (const QChar c : keys) {
        if (c == u'⏎')
            QTest::keyClick(field, Qt::Key_Return);
        else if (c == u'⌤')
            QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        else
            QTest::keyClicks(field, QString(c));
    }
}

}  // namespace

// The calculator window: opened from the editor's menu, its buttons pressed with the mouse, keys
// typed into its display, its menu commands, and quitting from it.
class CalcWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensFromTheMenuAtItsSizeAndSetsItsFlag();
    void tabReachesEveryControlOnce();
    void mouseOnButtons_data();
    void mouseOnButtons();
    void clicksLeaveTheFocusInTheDisplay();
    void typedKeys_data();
    void typedKeys();
    void returnAndEscapeOutsideTheDisplayPressEqualsAndAC();
    void cutCopyAndPaste();
    void quitAsksAboutChangedEditors();
};

void CalcWindowTest::opensFromTheMenuAtItsSizeAndSetsItsFlag()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    TextWindow::instance().Show();
    QVERIFY(!fixture.app().CalcWin);
    QVERIFY(AppFixture::choose(QStringLiteral("mnuCalc")));
    CalcWindow* calc = CalcWindow::existing();
    QVERIFY(calc);
    QVERIFY(calc->isVisible());
    QVERIFY(fixture.app().CalcWin);
    QCOMPARE(calc->Title(), QStringLiteral("Lumo-Calculator"));
    // Width and Height must match the widget's real size. Because the frame's minimum and maximum
    // sizes are equal, the window cannot be resized.
    QCOMPARE(QSize(calc->Width(), calc->Height()), QSize(284, 282));
    QCOMPARE(calc->widget()->size(), QSize(284, 282));
    QVERIFY(calc->frameWidget()->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(calc->frameWidget()->minimumSize(), calc->frameWidget()->maximumSize());

    // A fresh window after a close: empty state and an empty memory.
    typeInto(*calc, QStringLiteral("7m⏎5+"));
    calc->Close();
    QVERIFY(!fixture.app().CalcWin);
    // Pending deletions are processed before the menu is chosen again, so existing() finds the
    // reopened window.
    AppFixture::flushDeletes();
    QVERIFY(AppFixture::choose(QStringLiteral("mnuCalc")));
    CalcWindow& fresh = *CalcWindow::existing();
    QVERIFY(fixture.app().CalcWin);
    QCOMPARE(display(fresh), QString());
    QVERIFY(fresh.state().Fin.isEmpty() && fresh.state().Fun.isEmpty() && fresh.state().Nin.isEmpty());
    QCOMPARE(fresh.state().CalcMemory, 0.0);
}

void CalcWindowTest::tabReachesEveryControlOnce()
{
    AppFixture fixture;
    CalcWindow& calc = calculatorInFront();
    QVERIFY(QTest::qWaitForWindowActive(calc.frameWidget(), testwait::kHangMs));
    // Maps the focus widget to the control that owns it, whether the control's widget is focused
    // itself or contains the focus, as with the line edit inside EditField1.
    const auto focused = [&calc]() -> platform::Control* {
        const QWidget* focus = QApplication::focusWidget();
        for (platform::Control* c : calc.controls()) {
            if (focus && (c->widget() == focus || c->widget()->isAncestorOf(focus)))
                return c;
        }
        return nullptr;
    };
    const auto walk = [&](Qt::Key key) {
        QList<platform::Control*> reached;
        // Presses the key once per control, so a full cycle ends back where it began.
        for (size_t step = 0; step < calc.controls().size(); ++step) {
            QTest::keyClick(QApplication::focusWidget(), key);
            reached << focused();
        }
        return reached;
    };

    // Tab from the display goes round every button once and comes back to the display, so the
    // keyboard reaches each button and the display lets Tab go rather than take it as text.
    QCOMPARE(focused(), calc.EditField1);
    const QList<platform::Control*> forward = walk(Qt::Key_Tab);
    QCOMPARE(forward.last(), calc.EditField1);
    // The number of distinct controls reached equals the number of controls, and the last one is
    // the display, so each control was reached exactly once.
    QCOMPARE(QSet<platform::Control*>(forward.begin(), forward.end()).size(), qsizetype(calc.controls().size()));
    QVERIFY(!forward.contains(nullptr));
    // The display is still empty, which shows the field passed Tab on instead of inserting it.
    QCOMPARE(display(calc), QString());

    // Shift+Tab goes the same way back.
    QList<platform::Control*> backward = walk(Qt::Key_Backtab);
    std::reverse(backward.begin(), backward.end());
    // Worked example with controls D (display), A and B: forward gives A, B, D, and Backtab gives
    // B, A, D, which reversed is D, A, B. Its mid(1), A, B, equals forward without its last entry.
    QCOMPARE(backward.mid(1), forward.mid(0, forward.size() - 1));
}

void CalcWindowTest::mouseOnButtons_data()
{
    addButtonSequences();
}

// Each button is found by its caption and clicked, so the sequences, which press every button,
// check the captions too: a caption on the wrong button presses the wrong thing or none.
void CalcWindowTest::mouseOnButtons()
{
    QFETCH(QStringList, presses);
    QFETCH(QString, display);

    AppFixture fixture;
    CalcWindow& calc = CalcWindow::instance();
    for (const QString& caption : presses) {
        platform::PushButton* button = buttonCaptioned(calc, caption);
        // The caption is the failure message, so a missing button names itself.
        QVERIFY2(button, qPrintable(caption));
        QTest::mouseClick(button->widget(), Qt::LeftButton);
    }
    // Qualified with :: because the fetched local named display hides the helper.
    QCOMPARE(::display(calc), display);
}

void CalcWindowTest::clicksLeaveTheFocusInTheDisplay()
{
    AppFixture fixture;
    CalcWindow& calc = calculatorInFront();
    QVERIFY(QTest::qWaitForWindowActive(calc.frameWidget(), testwait::kHangMs));
    QVERIFY(calc.EditField1->widget()->hasFocus());
    QTest::mouseClick(calc.Number[1]->widget(), Qt::LeftButton);
    QTest::mouseClick(calc.ButtonPlus->widget(), Qt::LeftButton);
    // Clicks an empty spot of the window as well, so neither the buttons nor the window background
    // take the focus from the display.
    QTest::mouseClick(calc.widget(), Qt::LeftButton, {}, QPoint(5, 260));
    QVERIFY(calc.EditField1->widget()->hasFocus());
}

void CalcWindowTest::typedKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");

    QTest::newRow("digits are the field's own") << "1.5" << "1.5";
    QTest::newRow("one Return, one evaluation") << "12+3⏎" << "15";
    QTest::newRow("keypad Enter") << "12+3⌤" << "15";
    QTest::newRow("the operator replaces the running result") << "12+3*2⏎" << "30";
    QTest::newRow("power then minus") << "2^8-6⌤" << "250";
    QTest::newRow("x multiplies") << "2x3⏎" << "6";
    // Nothing follows "/", so the divisor is read as 0 and the result is Infinity.
    QTest::newRow("divide by nothing") << "8/⏎" << "Infinity";
    QTest::newRow("0.1 + 0.2") << "0.1+0.2⏎" << "0.30000000000000004";
    QTest::newRow("sin of the number shown") << "9s⏎" << "0.4121184852417566";
    QTest::newRow("digits after a function play no part") << "30s4⏎" << "-0.9880316240928618";
    QTest::newRow("function of a running result") << "9s+1⏎" << "1.4121184852417565";
    QTest::newRow("common log") << "1000j⏎" << "2.9999999999999996";
    QTest::newRow("ln of 0") << "0l⏎" << "-Infinity";
    QTest::newRow("minus first, then ln of a negative") << "-1l⏎" << "NaN";
    QTest::newRow("a clears and is not typed") << "12a" << "";
    // "a" empties the display but keeps the pending "+", so Return still evaluates and shows 0.
    QTest::newRow("a keeps the pending operation") << "12+3a⏎" << "0";
    QTest::newRow("m stores, r recalls") << "7m⏎r⏎" << "7";
    QTest::newRow("r twice") << "7m⏎r⏎r⏎" << "0";
    // "r" shows the stored 4 at once, and the field then types the "r" after it.
    QTest::newRow("r shows the memory at once") << "4m⏎r" << "4r";
}

void CalcWindowTest::typedKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);

    AppFixture fixture;
    CalcWindow& calc = CalcWindow::instance();
    typeInto(calc, keys);
    QCOMPARE(::display(calc), display);
}

void CalcWindowTest::returnAndEscapeOutsideTheDisplayPressEqualsAndAC()
{
    AppFixture fixture;
    CalcWindow& calc = CalcWindow::instance();
    // Push presses the buttons directly, without the focus or mouse events of a click.
    for (platform::PushButton* b : {calc.Number[4], calc.ButtonPlus, calc.Number[5]})
        b->Push();
    // Return sent to the window rather than the display acts as "=", giving 4 + 5 = 9.
    QTest::keyClick(calc.widget(), Qt::Key_Return);
    QCOMPARE(display(calc), QStringLiteral("9"));

    calc.ButtonMpl->Push();
    calc.Number[3]->Push();
    // Escape acts as AC, which also empties the memory that M+ filled, so MRC then shows 0.
    QTest::keyClick(calc.EditField1->lineEdit(), Qt::Key_Escape);
    QCOMPARE(display(calc), QString());
    calc.ButtonMRC->Push();
    QCOMPARE(display(calc), QStringLiteral("0"));
}

void CalcWindowTest::cutCopyAndPaste()
{
    AppFixture fixture;
    TextWindow::instance().Show();
    CalcWindow& calc = calculatorInFront();
    QLineEdit* field = calc.EditField1->lineEdit();

    platform::MenuBar& bar = *fixture.app().menuBar();
    // With AutoEnable off, Enabled reflects only what updateMenus sets while the calculator is in
    // front.
    bar.item(QStringLiteral("EditCut")).AutoEnable = false;
    bar.item(QStringLiteral("EditCopy")).AutoEnable = false;
    fixture.app().updateMenus();
    QVERIFY(bar.item(QStringLiteral("EditCut")).Enabled);
    QVERIFY(bar.item(QStringLiteral("EditCopy")).Enabled);

    typeInto(calc, QStringLiteral("12345"));
    // Selecting from index 1 for 2 characters picks "23" out of "12345".
    field->setSelection(1, 2);
    QVERIFY(AppFixture::choose(QStringLiteral("EditCopy")));
    QCOMPARE(fixture.app().Copytext, QStringLiteral("23"));
    QCOMPARE(display(calc), QStringLiteral("12345"));

    QVERIFY(AppFixture::choose(QStringLiteral("EditPaste")));
    // Pasting "23" over the still-selected "23" gives back the same text.
    QCOMPARE(display(calc), QStringLiteral("12345"));

    field->setSelection(3, 2);
    QVERIFY(AppFixture::choose(QStringLiteral("EditCut")));
    QCOMPARE(fixture.app().Copytext, QStringLiteral("45"));
    // Cutting "45" empties the whole display, not just the selection.
    QCOMPARE(display(calc), QString());

    typeInto(calc, QStringLiteral("6"));
    field->deselect();
    // With nothing selected, Cut copies an empty string and the display stays empty.
    QVERIFY(AppFixture::choose(QStringLiteral("EditCut")));
    QCOMPARE(fixture.app().Copytext, QString());
    QCOMPARE(display(calc), QString());
}

void CalcWindowTest::quitAsksAboutChangedEditors()
{
    AppFixture fixture(AppFixture::Start::WithOpenEvent);
    TextWindow& editor = TextWindow::instance();
    editor.TextField->setText(QStringLiteral("changed"));
    CalcWindow& calc = calculatorInFront();
    QCOMPARE(fixture.app().frontWindow(), &calc);

    // Cancelled: asked once, and the editor stays with its text.
    fixture.dialogs().modalAnswers.push_back([](platform::Window& w) { static_cast<SaveChanges&>(w).PushButton2->Push(); });
    QTest::keyClick(calc.EditField1->lineEdit(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(fixture.dialogs().modalRuns, 1);
    QVERIFY(!fixture.app().hasQuit());
    QCOMPARE(TextWindow::instance().TextField->Text(), QStringLiteral("changed"));
    QVERIFY2(!fixture.app().CalcWin, "the editor closes the tools before it asks");

    // "Don't save": the application quits.
    CalcWindow& again = calculatorInFront();
    // PushButton1 is the "Don't save" answer, so this time the application quits.
    fixture.dialogs().modalAnswers.push_back([](platform::Window& w) { static_cast<SaveChanges&>(w).PushButton1->Push(); });
    QTest::keyClick(again.EditField1->lineEdit(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(fixture.dialogs().modalRuns, 2);
    QVERIFY(fixture.app().hasQuit());
}

QTEST_MAIN(CalcWindowTest)
#include "tst_calcwindow.moc"
