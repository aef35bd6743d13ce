#pragma once

#include <QString>

// The calculator's working state and what its buttons and typed keys do to it, kept apart from the
// window so that it can be driven without one. Numbers live as text (the display, Fin and Nin) and
// are converted with the platform's Str and Val.
//
// The buttons never chain: an operator button replaces the pending operation without evaluating it,
// and only "＝" evaluates. Typed operator keys evaluate the pending operation first, so typed
// operations chain.
class Calculator {
public:
    QString Display;  // the text of the display field
    QString Fin;      // first operand: the display (or, with keys, the running result) when the operation was chosen
    QString Nin;      // the result text of the last evaluation
    QString Fun;      // the pending operation's one-character code, or empty
    double CalcMemory = 0;

    // Applies Fun to Fin and the display, leaving the result text in Nin ("m" and "r" change the
    // memory instead). Changes neither the display, Fin nor Fun.
    void Keisan();
    // Empties the display, Fin and Nin and clears the memory; a pending operation stays pending.
    void AC();

    // Buttons.
    void Number(int digit);
    void Point();
    // The nine operator and function buttons: "+", "-", "x", "/", "^", "l", "s", "c", "t".
    void ChooseOperation(const QString& code);
    void PAI();
    void E();
    void MemoryPlus();
    void MemoryMinus();
    void MRC();
    void Run();  // "＝"

    // What the display does with a typed key once the calculator has acted on it.
    struct KeyOutcome {
        bool consumed = false;       // the display does not insert or edit with the key
        bool selectDisplay = false;  // the display's text is selected, so the typed key replaces it
    };
    // A key typed into the display, as the text it types.
    KeyOutcome KeyDown(const QString& key);

private:
    // A typed key's choice: the pending operation is evaluated first, and its result (or, when it
    // leaves none, the display) becomes the next first operand.
    void evaluateAndChoose(const QString& code);
};
