#pragma once

#include "platform/Controls.h"
#include "platform/MoviePlayer.h"
#include "platform/Window.h"

// The picture and movie viewer: a dropped picture stretched over the window, a dropped movie or
// sound played in its player, and the picture dragged out again.
class CanvasWindow : public platform::Window, public platform::ImplicitInstance<CanvasWindow> {
    Q_OBJECT
public:
    CanvasWindow();

    platform::Canvas* Canvas1;
    platform::MoviePlayer* MoviePlayer1;

    void Canvas1_MouseDrag(int x, int y);
    void Canvas1_Open();
    void Canvas1_DropObject(platform::DragItem& item, int action);
    void MoviePlayer1_DropObject(platform::DragItem& item, int action);
    void MoviePlayer1_Open();
    void Event_Resized() override;
    void Event_Close() override;
    void Event_Paint(platform::Graphics& g) override;
    void Event_Open() override;

private:
    // The canvas raises MouseDrag at every move of a press; one press starts one drag.
    bool m_dragStartedThisPress = false;
};
