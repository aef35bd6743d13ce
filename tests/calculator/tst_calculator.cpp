/*
 * Drives Calculator directly, with no window, in three ways: setting its fields and calling Keisan
 * once, pressing buttons through press, and typing keys through type. press names each button by
 * its caption, so the sequences shared with the window tests run here unchanged. keisan rows check
 * that one evaluation writes only Nin and CalcMemory. keys rows check the whole state after
 * typing, since typed operators chain the running result while button presses do not.
 */
#include "calculator/Calculator.h"
#include "tests/calculator/ButtonSequences.h"

#include <QtTest>

#include <functional>

namespace {

// Single-character digit captions go to Number with their value; every other caption is looked up
// in the table. An unknown caption fails the test, but QFAIL returns from press only, so the
// caller's loop goes on with the later presses.
void press(Calculator& calc, const QString& button)
{
    using Step = std::function<void(Calculator&)>;
    // Function captions map to one-letter codes: ln to "l", sin to "s", cos to "c", tan to "t".
    // The captured pointer is to a string literal, so it stays valid for as long as the static
    // table holds the Step.
    const auto operation = [](const char* code) {
        return Step([code](Calculator& c) { c.ChooseOperation(QString::fromLatin1(code)); });
    };
    // Built once on the first call and reused by every row; the member pointers convert to Steps
    // because each takes a Calculator& and returns nothing.
    static const QHash<QString, Step> steps{
        {".", &Calculator::Point},
        {"+", operation("+")}, {"-", operation("-")}, {"x", operation("x")}, {"/", operation("/")}, {"^", operation("^")},
        {"ln", operation("l")}, {"sin", operation("s")}, {"cos", operation("c")}, {"tan", operation("t")},
        {"pai", &Calculator::PAI}, {"e", &Calculator::E},
        {"M+", &Calculator::MemoryPlus}, {"M-", &Calculator::MemoryMinus}, {"MRC", &Calculator::MRC},
        {"AC", &Calculator::AC}, {"=", &Calculator::Run},
    };
    // Only one-character captions count as digits, so "7" calls Number(7) while a longer caption
    // falls through to the table.
    if (button.size() == 1 && button.front().isDigit())
        calc.Number(button.toInt());
    else if (const auto step = steps.find(button); step != steps.end())
        (*step)(calc);
    else
        QFAIL(qPrintable(QStringLiteral("no button %1").arg(button)));
}

// Types keys as a one-line field would: the calculator acts first, then the field inserts the key
// at the end, or in place of the whole text when the calculator selected it.
void type(Calculator& calc, const QString& keys)
{
    for (const QChar c : keys) {
        const QString key(c);
        // KeyDown sees the key before the field does, as a field's key handler would.
        const Calculator::KeyOutcome outcome = calc.KeyDown(key);
        if (outcome.consumed)
            continue;
        // Worked example for "12+": "1" and "2" are appended, giving "12", then "+" selects the
        // display and replaces it, so the display shows "+" while Fin holds "12".
        calc.Display = outcome.selectDisplay ? key : calc.Display + key;
    }
}

}  // namespace

// The calculator without its window: the evaluation of each operation, the buttons, which never
// chain, and the typed keys, which do.
class CalculatorTest : public QObject {
    Q_OBJECT
private slots:
    void keisan_data();
    void keisan();
    void buttons_data();
    void buttons();
    void keys_data();
    void keys();
};

// Each row sets the state before one Keisan call and gives the Nin and CalcMemory expected
// afterwards.
void CalculatorTest::keisan_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("fun");
    QTest::addColumn<double>("memory");
    QTest::addColumn<QString>("nin");
    QTest::addColumn<double>("memoryAfter");

    // Nin holds "9" before each row, so a row that leaves it alone shows "9".
    QTest::newRow("leading + stripped") << "+5" << "3" << "+" << 0.0 << "8" << 0.0;
    QTest::newRow("nothing to strip") << "12" << "5" << "-" << 0.0 << "-7" << 0.0;
    QTest::newRow("only one minus stripped") << "--3" << "5" << "-" << 0.0 << "8" << 0.0;
    // Fin "+3" is read as 3 and the display "x2" as 2 once its operator is stripped, giving 6.
    QTest::newRow("Fin is never stripped") << "x2" << "+3" << "x" << 0.0 << "6" << 0.0;
    QTest::newRow("* and x multiply alike") << "*4" << "2.5" << "*" << 0.0 << "10" << 0.0;
    QTest::newRow("operator without digits") << "x" << "6" << "x" << 0.0 << "0" << 0.0;
    QTest::newRow("divide by zero") << "/0" << "1" << "/" << 0.0 << "Infinity" << 0.0;
    QTest::newRow("negative over zero") << "/0" << "-1" << "/" << 0.0 << "-Infinity" << 0.0;
    QTest::newRow("zero over zero") << "/0" << "0" << "/" << 0.0 << "NaN" << 0.0;
    QTest::newRow("Fin raised to the display") << "10" << "2" << "^" << 0.0 << "1024" << 0.0;
    QTest::newRow("negative base, fractional power") << "^0.5" << "-8" << "^" << 0.0 << "NaN" << 0.0;
    QTest::newRow("sin takes Fin, not the display") << "45" << "0" << "s" << 0.0 << "0" << 0.0;
    QTest::newRow("cos") << "" << "0" << "c" << 0.0 << "1" << 0.0;
    QTest::newRow("ln of 0") << "" << "0" << "l" << 0.0 << "-Infinity" << 0.0;
    QTest::newRow("ln of a negative") << "" << "-1" << "l" << 0.0 << "NaN" << 0.0;
    // The common log is a quotient of natural logs, so log10(1000) comes out as 2.9999999999999996
    // rather than 3.
    QTest::newRow("log10 as a quotient of logs") << "" << "1000" << "j" << 0.0 << "2.9999999999999996" << 0.0;
    QTest::newRow("log10 of a negative") << "" << "-10" << "j" << 0.0 << "NaN" << 0.0;
    // With Fin empty, + and - take it as 0, while x and sin leave Nin empty.
    QTest::newRow("+ without Fin") << "+7" << "" << "+" << 0.0 << "7" << 0.0;
    QTest::newRow("- without Fin reads it as 0") << "-3" << "" << "-" << 0.0 << "-3" << 0.0;
    QTest::newRow("x without Fin empties Nin") << "x4" << "" << "x" << 0.0 << "" << 0.0;
    QTest::newRow("sin without Fin empties Nin") << "s" << "" << "s" << 0.0 << "" << 0.0;
    QTest::newRow("m adds Fin to the memory") << "m" << "4" << "m" << 1.0 << "" << 5.0;
    QTest::newRow("m without Fin keeps the memory") << "m" << "" << "m" << 1.0 << "" << 1.0;
    // r moves the memory into Nin and sets the memory to 0.
    QTest::newRow("r recalls and clears") << "7" << "3" << "r" << 2.5 << "2.5" << 0.0;
    QTest::newRow("nothing pending changes nothing") << "+5" << "3" << "" << 3.0 << "9" << 3.0;
    QTest::newRow("letter case does not count") << "X2" << "3" << "X" << 0.0 << "6" << 0.0;
}

// Display, Fin and Fun are compared with the values set, which shows that Keisan writes only Nin
// and CalcMemory.
void CalculatorTest::keisan()
{
    QFETCH(QString, display);
    QFETCH(QString, fin);
    QFETCH(QString, fun);
    QFETCH(double, memory);
    QFETCH(QString, nin);
    QFETCH(double, memoryAfter);

    Calculator calc;
    calc.Display = display;
    calc.Fin = fin;
    calc.Fun = fun;
    // Nin is preset to "9" so that a row that leaves it alone can be told from one that empties
    // it.
    calc.Nin = QStringLiteral("9");
    calc.CalcMemory = memory;
    calc.Keisan();
    QCOMPARE(calc.Nin, nin);
    QCOMPARE(calc.CalcMemory, memoryAfter);
    QCOMPARE(calc.Display, display);
    QCOMPARE(calc.Fin, fin);
    QCOMPARE(calc.Fun, fun);
}

void CalculatorTest::buttons_data()
{
    addButtonSequences();
}

void CalculatorTest::buttons()
{
    QFETCH(QStringList, presses);
    QFETCH(QString, display);

    // A fresh Calculator for each row, so no state carries over from an earlier sequence; only the
    // display is compared.
    Calculator calc;
    for (const QString& button : presses)
        press(calc, button);
    QCOMPARE(calc.Display, display);
}

void CalculatorTest::keys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("fin");
    QTest::addColumn<QString>("fun");
    QTest::addColumn<QString>("nin");
    QTest::addColumn<double>("memory");

    QTest::newRow("first operator") << "12+" << "+" << "12" << "+" << "" << 0.0;
    // Worked example: after "12+", Display "+" and Fin "12"; "3" makes "+3"; "*" strips the "+",
    // adds 12 and 3, and puts 15 in Fin and Nin while the display shows "*".
    QTest::newRow("second operator evaluates the first") << "12+3*" << "*" << "15" << "*" << "15" << 0.0;
    QTest::newRow("Return shows and empties") << "12+3\r" << "15" << "" << "" << "" << 0.0;
    // The "\x03" character stands for the Enter key, as the row name says.
    QTest::newRow("Enter as Return") << "2^8-6\x03" << "250" << "" << "" << "" << 0.0;
    QTest::newRow("function of the running result") << "9s+1\r" << "1.4121184852417565" << "" << "" << "" << 0.0;
    QTest::newRow("log10 key") << "100j\r" << "2" << "" << "" << "" << 0.0;
    QTest::newRow("a clears, keeps Fun, is not typed") << "12+3a" << "" << "" << "+" << "" << 0.0;
    QTest::newRow("m shows the value chosen") << "7m" << "7m" << "7" << "m" << "" << 0.0;
    QTest::newRow("m then Return stores it") << "7m\r" << "" << "" << "" << "" << 7.0;
    QTest::newRow("r shows the memory at once") << "7m\rr" << "7r" << "" << "r" << "" << 7.0;
    QTest::newRow("r then Return recalls and clears") << "7m\rr\r" << "7" << "" << "" << "" << 0.0;
    QTest::newRow("upper-case keys act as lower-case") << "2X3\r" << "6" << "" << "" << "" << 0.0;
    QTest::newRow("other keys are left to the field") << "1.5q" << "1.5q" << "" << "" << "" << 0.0;
}

void CalculatorTest::keys()
{
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QString, fin);
    QFETCH(QString, fun);
    QFETCH(QString, nin);
    QFETCH(double, memory);

    // All five fields and the memory are compared, because typed keys leave their traces in Fin,
    // Fun and Nin.
    Calculator calc;
    type(calc, keys);
    QCOMPARE(calc.Display, display);
    QCOMPARE(calc.Fin, fin);
    QCOMPARE(calc.Fun, fun);
    QCOMPARE(calc.Nin, nin);
    QCOMPARE(calc.CalcMemory, memory);
}

QTEST_GUILESS_MAIN(CalculatorTest)
#include "tst_calculator.moc"
