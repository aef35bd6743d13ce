#pragma once

#include "platform/Window.h"

// The statistics window. (Until the statistics tool lands: its window, its place, its presence flag
// and the room it makes among the accessory windows.)
class C2Window : public platform::Window, public platform::ImplicitInstance<C2Window> {
    Q_OBJECT
public:
    C2Window();
    void Event_Open() override;
    void Event_Close() override;
};
