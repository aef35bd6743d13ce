#pragma once

#include "platform/Window.h"

// The calculator window. (Until the calculator lands: its window, title and presence flag.)
class CalcWindow : public platform::Window, public platform::ImplicitInstance<CalcWindow> {
    Q_OBJECT
public:
    CalcWindow();
    void Event_Open() override;
    void Event_Close() override;
};
