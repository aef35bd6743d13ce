/*
 * Builds the calculator window, a one-line display field plus buttons, and wires each button,
 * typed key and menu command to the Calculator object it owns. Every calculator step goes through
 * withDisplay, which copies the field's current text into the calculator, runs the step, and
 * writes the resulting text back. Operator and function buttons differ only in the one-character
 * code they pass to chooseOperation. Opening and closing the window set and clear the
 * application's CalcWin flag. The Edit menu's Cut and Copy put the field's selection into the
 * application's Copytext.
 */
#include "calculator/CalcWindow.h"

#include "platform/Menu.h"
#include "shell/App.h"

#include <QLineEdit>

using platform::Bounds;
using platform::Locks;
using platform::PushButton;

namespace {

platform::WindowLayout calculatorLayout()
{
    return {
        .title = QStringLiteral("Lumo-Calculator"),
        .width = 284,
        .height = 282,
        .frame = platform::FrameKind::Floating,
        .backColor = platform::RGB(0, 0, 0),
    };
}

// A button's text style in the layout.
struct ButtonFace {
    const char* font;
    double size;
    bool bold;
};
// Shared by the digits and most operator buttons. The point and AC buttons pass their own faces
// with sizes 15 and 9.
constexpr ButtonFace kGenevaBold{"Geneva", 12, true};
constexpr ButtonFace kSystemPlain{"System", 12, false};

}  // namespace

CalcWindow::CalcWindow()
    : Window(calculatorLayout())
{
    CreateControls();
    AddMenuHandlers();
}

void CalcWindow::CreateControls()
{
    // Each button gets only tab focus, so clicking it leaves the keyboard focus in the display.
    // Typed keys and clicks then act on the same text.
    const auto button = [this](const char* name, Bounds bounds, const QString& caption, ButtonFace face) {
        auto* b = add<PushButton>(QString::fromLatin1(name), bounds, Locks::leftTop(), caption);
        b->setTextStyle(QString::fromLatin1(face.font), face.size, face.bold);
        b->widget()->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    // All ten digit buttons share the control name "Number". The index captured in onAction tells
    // them apart and also places each one in Number.
    const auto digit = [&](int index, Bounds bounds) {
        Number[index] = button("Number", bounds, QString::number(index), kGenevaBold);
        Number[index]->onAction = [this, index] { Number_Action(index); };
    };

    // Made in tab order.
    digit(7, {70, 127, 35, 20});
    digit(8, {117, 127, 34, 20});
    digit(9, {163, 127, 36, 20});
    digit(4, {70, 152, 35, 20});
    digit(5, {117, 152, 34, 20});
    digit(6, {163, 152, 36, 20});
    digit(1, {70, 179, 35, 20});
    digit(2, {117, 179, 34, 20});
    digit(3, {163, 180, 36, 19});
    digit(0, {70, 204, 35, 20});
    ButtonPoint = button("ButtonPoint", {117, 204, 34, 20}, QStringLiteral("."), {"Geneva", 15, true});
    ButtonPoint->onAction = [this] { ButtonPoint_Action(); };
    ButtonSub = button("ButtonSub", {219, 124, 34, 20}, QStringLiteral("-"), kGenevaBold);
    ButtonSub->onAction = [this] { ButtonSub_Action(); };
    ButtonPlus = button("ButtonPlus", {219, 149, 34, 47}, QStringLiteral("+"), kGenevaBold);
    ButtonPlus->onAction = [this] { ButtonPlus_Action(); };
    ButtonClear = button("ButtonClear", {70, 91, 35, 20}, QStringLiteral("AC"), {"Geneva", 9, true});
    ButtonClear->setCancel(true);
    ButtonClear->onAction = [this] { ButtonClear_Action(); };
    Buttonln = button("Buttonln", {27, 58, 40, 20}, QStringLiteral("ln"), kGenevaBold);
    Buttonln->onAction = [this] { Buttonln_Action(); };
    ButtonDiv = button("ButtonDiv", {163, 91, 36, 20}, QStringLiteral("/"), kGenevaBold);
    ButtonDiv->onAction = [this] { ButtonDiv_Action(); };
    ButtonTimes = button("ButtonTimes", {219, 91, 34, 20}, QStringLiteral("x"), kGenevaBold);
    ButtonTimes->onAction = [this] { ButtonTimes_Action(); };
    RollUp = button("RollUp", {117, 91, 34, 20}, QStringLiteral("^"), kSystemPlain);
    RollUp->onAction = [this] { RollUp_Action(); };
    ButtonMpl = button("ButtonMpl", {188, 57, 45, 21}, QStringLiteral("M+"), kSystemPlain);
    ButtonMpl->onAction = [this] { ButtonMpl_Action(); };
    ButtonRUN = button("ButtonRUN", {179, 211, 74, 22}, QStringLiteral(u"＝"), kGenevaBold);
    // Return typed in the display is consumed by the calculator's KeyDown. That keeps this default
    // button from evaluating a second time.
    ButtonRUN->setDefault(true);
    ButtonRUN->onAction = [this] { ButtonRUN_Action(); };
    ButtonMminus = button("ButtonMminus", {132, 58, 44, 20}, QStringLiteral("M-"), kSystemPlain);
    ButtonMminus->onAction = [this] { ButtonMminus_Action(); };
    sinButton = button("sinButton", {18, 102, 40, 20}, QStringLiteral("sin"), kGenevaBold);
    sinButton->onAction = [this] { sinButton_Action(); };
    cosButton = button("cosButton", {18, 127, 40, 20}, QStringLiteral("cos"), kGenevaBold);
    cosButton->onAction = [this] { cosButton_Action(); };
    tanButton = button("tanButton", {18, 152, 40, 20}, QStringLiteral("tan"), kGenevaBold);
    tanButton->onAction = [this] { tanButton_Action(); };
    PAI = button("PAI", {18, 179, 40, 20}, QStringLiteral("pai"), kGenevaBold);
    PAI->onAction = [this] { PAI_Action(); };
    E = button("E", {18, 204, 40, 20}, QStringLiteral("e"), kGenevaBold);
    E->onAction = [this] { E_Action(); };

    EditField1 = add<platform::TextField>(QStringLiteral("EditField1"), Bounds{18, 19, 252, 26}, Locks::leftTop());
    EditField1->setTextStyle(QStringLiteral("System"), 12);
    EditField1->setTextColor(platform::RGB(0, 0, 0));
    EditField1->setBackColor(platform::RGB(255, 255, 255));
    EditField1->setBorder(true);
    // The handler returns true when the calculator has consumed the key, and the field then does
    // not insert it.
    EditField1->onKeyDown = [this](const QString& key) { return EditField1_KeyDown(key); };
    // Typing goes to the display from the start, and a click on a button or on the window leaves
    // the keyboard focus there, so that buttons and typed keys mix.
    EditField1->widget()->setFocus();
    widget()->setFocusPolicy(Qt::NoFocus);

    // Created after the display, so it comes last in the tab order.
    ButtonMRC = button("ButtonMRC", {70, 58, 58, 20}, QStringLiteral("MRC"), kSystemPlain);
    ButtonMRC->onAction = [this] { ButtonMRC_Action(); };
}

// The field is the source of truth, because the user can type into it directly, so its text is
// read in before each step. Writing back only on a change leaves the caret and any selection alone
// when the step changes nothing. For example, "12" followed by Number(3) becomes "123" and is set,
// which puts the caret at the end.
void CalcWindow::withDisplay(const std::function<void()>& step)
{
    m_calc.Display = EditField1->Text();
    step();
    // Setting the text puts the caret at its end, where digits are appended.
    if (EditField1->Text() != m_calc.Display)
        EditField1->setText(m_calc.Display);
}

// For example, with "12" shown, "+" sets Fin to "12" and both the display and Fun to "+". Pressing
// digit 3 then gives "+3", and Keisan strips the leading operator character before reading 3.
void CalcWindow::chooseOperation(const QString& code)
{
    withDisplay([&] { m_calc.ChooseOperation(code); });
}

// ---------------------------------------------------------------------------------------------
// Buttons

void CalcWindow::Number_Action(int index)
{
    withDisplay([&] { m_calc.Number(index); });
}

void CalcWindow::ButtonPoint_Action()
{
    withDisplay([&] { m_calc.Point(); });
}

void CalcWindow::ButtonSub_Action()
{
    chooseOperation(QStringLiteral("-"));
}

void CalcWindow::ButtonPlus_Action()
{
    chooseOperation(QStringLiteral("+"));
}

void CalcWindow::ButtonClear_Action()
{
    AC();
}

void CalcWindow::Buttonln_Action()
{
    // "l" is the natural logarithm of Fin. The base-10 code "j" has no button and is reached only
    // by a typed key.
    chooseOperation(QStringLiteral("l"));
}

void CalcWindow::ButtonDiv_Action()
{
    chooseOperation(QStringLiteral("/"));
}

void CalcWindow::ButtonTimes_Action()
{
    chooseOperation(QStringLiteral("x"));
}

void CalcWindow::RollUp_Action()
{
    chooseOperation(QStringLiteral("^"));
}

void CalcWindow::ButtonMpl_Action()
{
    withDisplay([&] { m_calc.MemoryPlus(); });
}

// With Fin "12", Fun "+" and the display "+3", the display shows "15". Fin, Nin and Fun are then
// emptied for the next calculation.
void CalcWindow::ButtonRUN_Action()
{
    withDisplay([&] { m_calc.Run(); });
}

void CalcWindow::ButtonMminus_Action()
{
    withDisplay([&] { m_calc.MemoryMinus(); });
}

void CalcWindow::sinButton_Action()
{
    chooseOperation(QStringLiteral("s"));
}

void CalcWindow::cosButton_Action()
{
    chooseOperation(QStringLiteral("c"));
}

void CalcWindow::tanButton_Action()
{
    chooseOperation(QStringLiteral("t"));
}

void CalcWindow::PAI_Action()
{
    withDisplay([&] { m_calc.PAI(); });
}

void CalcWindow::E_Action()
{
    withDisplay([&] { m_calc.E(); });
}

void CalcWindow::ButtonMRC_Action()
{
    withDisplay([&] { m_calc.MRC(); });
}

// The selection has to happen after withDisplay, because its setText moves the caret to the end
// and would drop a selection made earlier.
bool CalcWindow::EditField1_KeyDown(const QString& key)
{
    Calculator::KeyOutcome outcome;
    withDisplay([&] { outcome = m_calc.KeyDown(key); });
    if (outcome.selectDisplay)
        EditField1->selectAll();
    return outcome.consumed;
}

void CalcWindow::AC()
{
    withDisplay([&] { m_calc.AC(); });
}

// Evaluates without showing anything. The result stays in the calculator's Nin, the display text
// is unchanged, and withDisplay writes nothing back.
void CalcWindow::Keisan()
{
    withDisplay([&] { m_calc.Keisan(); });
}

// ---------------------------------------------------------------------------------------------
// Menus and window events

platform::MenuItem& CalcWindow::EditCopy() const
{
    // The item is looked up by name in the application's menu bar on every call.
    return App::instance().menuBar()->item(QStringLiteral("EditCopy"));
}

platform::MenuItem& CalcWindow::EditCut() const
{
    return App::instance().menuBar()->item(QStringLiteral("EditCut"));
}

void CalcWindow::AddMenuHandlers()
{
    const auto plain = [this](const char* name, bool (CalcWindow::*handler)()) {
        addMenuHandler(QString::fromLatin1(name), std::function<bool()>([this, handler] { return (this->*handler)(); }));
    };
    plain("FileQuit", &CalcWindow::_FileQuit_Action);
    plain("EditCut", &CalcWindow::_EditCut_Action);
    plain("EditCopy", &CalcWindow::_EditCopy_Action);
    plain("EditPaste", &CalcWindow::_EditPaste_Action);
    plain("AboutShow", &CalcWindow::_AboutShow_Action);
}

void CalcWindow::Event_EnableMenuItems()
{
    // Both are enabled on every menu update, whether or not the display has a selection.
    EditCopy().Enabled = true;
    EditCut().Enabled = true;
}

void CalcWindow::Event_Close()
{
    // Clears the flag that Event_Open sets.
    App::instance().CalcWin = false;
}

void CalcWindow::Event_Paint(platform::Graphics& g)
{
    PaintStretchedBackdrop(g);
}

void CalcWindow::Event_Open()
{
    App::instance().CalcWin = true;
    // Each opening starts with an empty memory. The display, Fin and Fun keep whatever the
    // calculator held before.
    m_calc.CalcMemory = 0;
}

bool CalcWindow::_FileQuit_Action()
{
    // The application's own quit, so that every editor window with changes is asked about first.
    App::instance().Quit();
    return false;
}

bool CalcWindow::_EditCut_Action()
{
    // The application's Copytext takes only the selected text, but the whole field is then
    // emptied. The calculator's own copy of the display catches up at the next withDisplay, which
    // reads the field first.
    App::instance().Copytext = EditField1->lineEdit()->selectedText();
    EditField1->setText(QString());
    return false;
}

bool CalcWindow::_EditCopy_Action()
{
    App::instance().Copytext = EditField1->lineEdit()->selectedText();
    return false;
}

bool CalcWindow::_EditPaste_Action()
{
    return false;
}

bool CalcWindow::_AboutShow_Action()
{
    // Registered under a name that no menu item carries, so no command reaches it.
    return false;
}
