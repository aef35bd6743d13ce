#pragma once

#include "platform/Window.h"

// The two-pane browser.
class URLWindow : public platform::Window, public platform::ImplicitInstance<URLWindow> {
    Q_OBJECT
public:
    URLWindow();
};
