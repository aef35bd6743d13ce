#pragma once

#include <QString>
#include <QStringList>
#include <QtTest>

// Sequences of button presses, with the exact text the display shows after the last one. The
// calculator is driven by them both without its window and through the window's buttons.
// A sequence names each button by its caption, "=" standing for "＝".
inline void addButtonSequences()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QString>("display");

    const auto row = [](const char* name, const char* presses, const char* display) {
        QTest::newRow(name) << QString::fromLatin1(presses).split(QLatin1Char(' ')) << QString::fromLatin1(display);
    };
    row("digits and points are appended unchecked", "1 . . 2", "1..2");
    row("all ten digits", "7 8 9 4 5 6 1 2 3 0", "7894561230");
    row("addition", "1 2 + 3 =", "15");
    row("an operator drops the pending one: x of +3", "5 + 3 x 2 =", "6");
    row("two operators in a row", "5 + x", "x");
    row("subtraction", "9 - 1 2 =", "-3");
    row("subtraction without a first operand", "- 3 =", "-3");
    row("division", "7 / 2 =", "3.5");
    row("division by zero", "1 / 0 =", "Infinity");
    row("power: first operand is the base", "2 ^ 1 0 =", "1024");
    row("0.1 + 0.2", "0 . 1 + 0 . 2 =", "0.30000000000000004");
    row("sin in radians", "3 0 sin =", "-0.9880316240928618");
    row("digits after a function play no part", "3 0 sin 4 =", "-0.9880316240928618");
    row("cos in radians", "1 cos =", "0.5403023058681398");
    row("tan in radians", "1 tan =", "1.5574077246549023");
    row("natural log", "1 0 0 ln =", "4.605170185988092");
    row("log of 0", "0 ln =", "-Infinity");
    row("log of a negative", "0 - 1 = ln =", "NaN");
    row("pai replaces the display", "2 x pai =", "6.283185308");
    row("e replaces a number being typed", "1 2 e", "2.718281828");
    row("= with nothing pending empties the display", "5 =", "");
    row("AC keeps the pending operation", "5 + AC 3 =", "3");
    row("M+ and MRC", "1 2 M+ 3 M+ MRC", "15");
    row("MRC twice", "1 2 M+ MRC MRC", "0");
    row("M-", "5 M- MRC", "-5");
    row("M+ reads the operator character too", "5 + 3 M+ MRC", "3");
    row("AC clears the memory", "7 M+ AC MRC", "0");
}
