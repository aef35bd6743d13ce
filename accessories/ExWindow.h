#pragma once

#include "platform/Window.h"

// The card tool palette.
class ExWindow : public platform::Window, public platform::ImplicitInstance<ExWindow> {
    Q_OBJECT
public:
    ExWindow();
    void Event_Open() override;
    void Event_Close() override;
};
