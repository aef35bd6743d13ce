#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The analogue clock: a small floating window, repainted every second.
class Clock1 : public platform::Window, public platform::ImplicitInstance<Clock1> {
    Q_OBJECT
public:
    Clock1();

    platform::Timer* Timer1;

    void Timer1_Action();
    void Event_MouseEnter() override;
    void Event_Close() override;
    void Event_Paint(platform::Graphics& g) override;
    void Event_Open() override;
};
