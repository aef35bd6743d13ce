#pragma once

#include "platform/Window.h"

// The find and replace dialog. (Until find and replace land: its window.)
class FindWindow : public platform::Window, public platform::ImplicitInstance<FindWindow> {
    Q_OBJECT
public:
    FindWindow();
};
