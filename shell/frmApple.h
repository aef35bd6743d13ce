#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The about box: the product name on black, and a button that closes it.
class frmApple : public platform::Window, public platform::ImplicitInstance<frmApple> {
    Q_OBJECT
public:
    frmApple();

    platform::StaticText* StaticText1 = nullptr;
    platform::StaticText* StaticText2 = nullptr;
    platform::PushButton* PushButton1 = nullptr;
    platform::StaticText* StaticText3 = nullptr;

    void PushButton1_Action();
};
