#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The save-before-close question. A button records the answer in ButtonPressed and hides the
// dialog, which ends ShowModal; the editor's close request reads the answer.
class SaveChanges : public platform::Window, public platform::ImplicitInstance<SaveChanges> {
    Q_OBJECT
public:
    SaveChanges();

    // "Don't Save", "Cancel" or "Save".
    QString ButtonPressed;

    platform::Canvas* Canvas1 = nullptr;
    platform::StaticText* StaticText1 = nullptr;
    platform::PushButton* PushButton1 = nullptr;
    platform::PushButton* PushButton2 = nullptr;
    platform::PushButton* PushButton3 = nullptr;

    void Canvas1_Paint(platform::Graphics& g);
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void Event_Paint(platform::Graphics& g) override;
    void Event_Open() override;

private:
    void answer(const QString& button);
};
