#pragma once

#include "platform/Window.h"

// The picture and movie viewer.
class CanvasWindow : public platform::Window, public platform::ImplicitInstance<CanvasWindow> {
    Q_OBJECT
public:
    CanvasWindow();
    void Event_Open() override;
    void Event_Close() override;
};
