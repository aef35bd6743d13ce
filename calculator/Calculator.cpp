#include "calculator/Calculator.h"

#include "platform/Text.h"

#include <QStringList>

#include <cmath>

using platform::Str;
using platform::TextEquals;
using platform::Val;

namespace {

// Every character that a button or key puts in front of the next operand in the display.
bool isOperatorCharacter(QChar c)
{
    static const QString characters = QStringLiteral("+mr-*x/^sctlj");
    return characters.contains(c, Qt::CaseInsensitive);
}

// Typed keys that choose an operation and show the running result.
bool isChainingKey(const QString& key)
{
    static const QStringList keys{"+", "-", "*", "x", "/", "^", "s", "c", "t", "l", "j"};
    return keys.contains(key, Qt::CaseInsensitive);
}

// Return, and Enter as some keyboards type it.
bool isEvaluateKey(const QString& key)
{
    return key == QLatin1String("\r") || key == QLatin1String("\x03");
}

}  // namespace

void Calculator::Keisan()
{
    QString operand = Display;
    if (!operand.isEmpty() && isOperatorCharacter(operand.front()))
        operand.remove(0, 1);
    const double T = Val(operand);
    const double F = Val(Fin);
    const bool noFirstOperand = Fin.isEmpty();

    // Without a first operand the operations that need one give the empty text.
    const auto needingFin = [&](auto compute) { Nin = noFirstOperand ? Fin : Str(compute()); };

    if (TextEquals(Fun, QLatin1String("+"))) {
        Nin = Str(T + F);
    } else if (TextEquals(Fun, QLatin1String("m"))) {
        if (!noFirstOperand)
            CalcMemory += F;
        Nin.clear();
    } else if (TextEquals(Fun, QLatin1String("r"))) {
        Nin = Str(CalcMemory);
        CalcMemory = 0;
    } else if (TextEquals(Fun, QLatin1String("-"))) {
        // As "+": a missing first operand reads as 0, never leaving an earlier result on show.
        Nin = Str(F - T);
    } else if (TextEquals(Fun, QLatin1String("*")) || TextEquals(Fun, QLatin1String("x"))) {
        needingFin([&] { return F * T; });
    } else if (TextEquals(Fun, QLatin1String("/"))) {
        needingFin([&] { return F / T; });
    } else if (TextEquals(Fun, QLatin1String("^"))) {
        needingFin([&] { return std::pow(F, T); });
    } else if (TextEquals(Fun, QLatin1String("s"))) {
        needingFin([&] { return std::sin(F); });
    } else if (TextEquals(Fun, QLatin1String("c"))) {
        needingFin([&] { return std::cos(F); });
    } else if (TextEquals(Fun, QLatin1String("t"))) {
        needingFin([&] { return std::tan(F); });
    } else if (TextEquals(Fun, QLatin1String("l"))) {
        needingFin([&] { return std::log(F); });
    } else if (TextEquals(Fun, QLatin1String("j"))) {
        needingFin([&] { return std::log(F) / std::log(10.0); });
    }
}

void Calculator::AC()
{
    Display.clear();
    Fin.clear();
    Nin.clear();
    CalcMemory = 0;
}

void Calculator::Number(int digit)
{
    Display += Str(digit);
}

void Calculator::Point()
{
    Display += QLatin1Char('.');
}

void Calculator::ChooseOperation(const QString& code)
{
    Fin = Display;
    Display = code;
    Fun = code;
}

void Calculator::PAI()
{
    Display = QStringLiteral("3.141592654");
}

void Calculator::E()
{
    Display = QStringLiteral("2.718281828");
}

void Calculator::MemoryPlus()
{
    CalcMemory += Val(Display);
    Display.clear();
}

void Calculator::MemoryMinus()
{
    CalcMemory -= Val(Display);
    Display.clear();
}

void Calculator::MRC()
{
    Display = Str(CalcMemory);
    CalcMemory = 0;
}

void Calculator::Run()
{
    Keisan();
    Fun.clear();
    Display = Nin;
    Fin.clear();
    Nin.clear();
}

void Calculator::evaluateAndChoose(const QString& code)
{
    Keisan();
    Fin = Nin.isEmpty() ? Display : Nin;
    Fun = code;
}

Calculator::KeyOutcome Calculator::KeyDown(const QString& key)
{
    // Return and Enter evaluate once: the key goes no further, so the default button "＝" does
    // not evaluate a second time and show the emptied result.
    if (isEvaluateKey(key)) {
        Run();
        return {.consumed = true};
    }
    // "a" clears, and is not typed into the emptied display, where it would read as 0.
    if (TextEquals(key, QLatin1String("a"))) {
        AC();
        return {.consumed = true};
    }
    if (isChainingKey(key)) {
        evaluateAndChoose(key);
        Display = Nin;
        // The typed operator replaces the running result shown, so that the display reads as the
        // operator followed by the next operand alone.
        return {.selectDisplay = true};
    }
    if (TextEquals(key, QLatin1String("m"))) {
        evaluateAndChoose(key);
        Display = Fin;
        return {};
    }
    if (TextEquals(key, QLatin1String("r"))) {
        Keisan();
        Fun = key;
        Display = Str(CalcMemory);
        return {};
    }
    return {};
}
