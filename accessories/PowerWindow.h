#pragma once

#include "platform/Window.h"

// The card window.
class PowerWindow : public platform::Window, public platform::ImplicitInstance<PowerWindow> {
    Q_OBJECT
public:
    PowerWindow();
    void Event_Open() override;
    void Event_Close() override;
};
