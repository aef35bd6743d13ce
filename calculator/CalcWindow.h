#pragma once

#include "calculator/Calculator.h"
#include "platform/Controls.h"
#include "platform/Window.h"

#include <array>
#include <functional>

namespace platform {
class MenuItem;
}

// The calculator window "Lumo-Calculator": a one-line display and twenty-seven buttons wired to
// the calculator's state, which the window keeps in step with the display's text.
class CalcWindow : public platform::Window, public platform::ImplicitInstance<CalcWindow> {
    Q_OBJECT
public:
    CalcWindow();

    std::array<platform::PushButton*, 10> Number{};  // indexed by digit
    platform::PushButton* ButtonPoint;
    platform::PushButton* ButtonSub;
    platform::PushButton* ButtonPlus;
    platform::PushButton* ButtonClear;
    platform::PushButton* Buttonln;
    platform::PushButton* ButtonDiv;
    platform::PushButton* ButtonTimes;
    platform::PushButton* RollUp;
    platform::PushButton* ButtonMpl;
    platform::PushButton* ButtonRUN;
    platform::PushButton* ButtonMminus;
    platform::PushButton* sinButton;
    platform::PushButton* cosButton;
    platform::PushButton* tanButton;
    platform::PushButton* PAI;
    platform::PushButton* E;
    platform::TextField* EditField1;
    platform::PushButton* ButtonMRC;

    // Fin, Nin, Fun and CalcMemory; the display's text is the field's.
    const Calculator& state() const { return m_calc; }

    void Number_Action(int index);
    void ButtonPoint_Action();
    void ButtonSub_Action();
    void ButtonPlus_Action();
    void ButtonClear_Action();
    void Buttonln_Action();
    void ButtonDiv_Action();
    void ButtonTimes_Action();
    void RollUp_Action();
    void ButtonMpl_Action();
    void ButtonRUN_Action();
    void ButtonMminus_Action();
    void sinButton_Action();
    void cosButton_Action();
    void tanButton_Action();
    void PAI_Action();
    void E_Action();
    bool EditField1_KeyDown(const QString& key);
    void ButtonMRC_Action();

    platform::MenuItem& EditCopy() const;
    platform::MenuItem& EditCut() const;

    void AddMenuHandlers();
    void Event_EnableMenuItems() override;
    void Event_Close() override;
    void Event_Paint(platform::Graphics& g) override;
    void Event_Open() override;
    bool _FileQuit_Action();
    bool _EditCut_Action();
    bool _EditCopy_Action();
    bool _EditPaste_Action();
    bool _AboutShow_Action();
    void AC();
    void Keisan();

private:
    void CreateControls();
    // Runs one step of the calculator on the display's current text and shows the text it leaves.
    void withDisplay(const std::function<void()>& step);
    // The operator and function buttons, told apart by the operation code each puts in the display.
    void chooseOperation(const QString& code);

    Calculator m_calc;
};
