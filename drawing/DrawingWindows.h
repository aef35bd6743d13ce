#pragma once

#include "platform/Window.h"

// The drawing tool's windows. (Until the drawing tool lands: the size dialog, the drawing window with
// its presence flag and the room it makes for itself, and the tool palette.)

class SizeWindow : public platform::Window, public platform::ImplicitInstance<SizeWindow> {
    Q_OBJECT
public:
    SizeWindow();
};

class DrawWindow : public platform::Window, public platform::ImplicitInstance<DrawWindow> {
    Q_OBJECT
public:
    DrawWindow();
    void Event_Open() override;
    void Event_Close() override;
};

class ToolWindow : public platform::Window, public platform::ImplicitInstance<ToolWindow> {
    Q_OBJECT
public:
    ToolWindow();
};
