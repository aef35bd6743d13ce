#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The cat mascot: its picture, eyes repainted every second, a mouth while it is pressed, and its
// words on the editor's message line.
class catWindow : public platform::Window, public platform::ImplicitInstance<catWindow> {
    Q_OBJECT
public:
    catWindow();

    platform::Timer* catTimer;
    platform::Canvas* catCanvas;
    platform::Oval* lefteyeOval;
    platform::Oval* righteyeOval;
    platform::Oval* Oval1;

    void catTimer_Action();
    bool catCanvas_MouseDown(int x, int y);
    void catCanvas_Open();
    void catCanvas_Paint(platform::Graphics& g);
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseEnter() override;
    void Event_Close() override;
    void Event_Open() override;
};
