#pragma once

#include "platform/Window.h"

// The analogue clock.
class Clock1 : public platform::Window, public platform::ImplicitInstance<Clock1> {
    Q_OBJECT
public:
    Clock1();
    void Event_Open() override;
    void Event_Close() override;
};
