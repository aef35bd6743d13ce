#pragma once

#include "platform/Window.h"

// The cat mascot.
class catWindow : public platform::Window, public platform::ImplicitInstance<catWindow> {
    Q_OBJECT
public:
    catWindow();
    void Event_Open() override;
    void Event_Close() override;
};
