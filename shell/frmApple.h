#pragma once

#include "platform/Window.h"

// The about box. (Until it lands: its window.)
class frmApple : public platform::Window, public platform::ImplicitInstance<frmApple> {
    Q_OBJECT
public:
    frmApple();
};
