/*
 * Builds the drawing tool's windows from one black layout and, as the drawing window opens and
 * closes, swaps it with the canvas window and keeps the app's DrawWin flag in step.
 */
#include "drawing/DrawingWindows.h"

#include "accessories/CanvasWindow.h"
#include "shell/App.h"

namespace {
platform::WindowLayout toolLayout(const char* title, int width, int height)
{
    return {
        .title = QString::fromUtf8(title),
        .width = width,
        .height = height,
        .backColor = platform::RGB(0, 0, 0),
    };
}
}  // namespace

SizeWindow::SizeWindow()
    : Window(toolLayout("", 284, 97))
{
}

DrawWindow::DrawWindow()
    : Window(toolLayout("Lumo-Draw", 300, 300))
{
}

void DrawWindow::Event_Open()
{
    CanvasWindow::instance().Close();
    App::instance().DrawWin = true;
}

void DrawWindow::Event_Close()
{
    // The palette closes with the drawing window, before the canvas window is shown again.
    ToolWindow::instance().Close();
    CanvasWindow::instance().Show();
    App::instance().DrawWin = false;
}

ToolWindow::ToolWindow()
    : Window(toolLayout("Tools", 120, 400))
{
}
