#pragma once

#include "drawing/Drawing.h"
#include "platform/Controls.h"
#include "platform/Window.h"

// The drawing tool's canvas window. It shows the drawing on its canvas `RealCanvas` and hands the
// canvas's mouse to the drawing (`drawing()`: the back buffer `jpicture`, the undo copy `kpicture`,
// the tool, colour and pen size, and the pen's state), which draws on the canvas and into the back
// buffer. The palette reaches the drawing through the window's accessor.
class DrawWindow : public platform::Window, public platform::ImplicitInstance<DrawWindow> {
    Q_OBJECT
public:
    DrawWindow();

    platform::Canvas* RealCanvas = nullptr;

    Drawing& drawing() { return m_drawing; }

    void RealCanvas_MouseExit();
    void RealCanvas_MouseDrag(int X, int Y);
    void RealCanvas_MouseUp(int X, int Y);
    void RealCanvas_MouseMove(int X, int Y);
    bool RealCanvas_MouseDown(int X, int Y);
    void RealCanvas_Paint(platform::Graphics& g);
    void Event_EnableMenuItems() override;
    void Event_Resized() override;
    void Event_Paint(platform::Graphics& g) override;
    void Event_Open() override;
    void Event_Close() override;
    bool _EditUndo_Action();

private:
    void AddMenuHandlers();
    void keepDrawingSize(int width, int height);

    Drawing m_drawing;
    bool m_keepingSize = false;
};
