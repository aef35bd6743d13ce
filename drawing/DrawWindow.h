#pragma once

#include "platform/Controls.h"
#include "platform/Picture.h"
#include "platform/Window.h"

#include <QRect>

#include <cstdint>

// The drawing tool's canvas window and the owner of the drawing. The back buffer `jpicture` holds the
// drawing and the canvas shows it: every edit draws on both, and the canvas is copied back from the
// back buffer when it paints, when the mouse leaves it, after every shape and during previews.
// `kpicture` keeps the drawing as it was before the last edit (one level of undo).
//
// The palette, the canvas's mouse handlers and the pattern buttons share the drawing state below,
// always through the accessor.
class DrawWindow : public platform::Window, public platform::ImplicitInstance<DrawWindow> {
    Q_OBJECT
public:
    // Tool codes held in `drawtools`.
    enum Tool : std::int32_t { NoTool = 0, Pen = 1, Rectangle = 2, Line = 3, Circle = 4, FillRectangle = 5, FillCircle = 6 };

    DrawWindow();

    platform::Canvas* RealCanvas = nullptr;

    std::int32_t MX1 = 0;  // the anchor: the press point of a shape, the start of a pen segment
    std::int32_t MX2 = 0;  // the latest point: each drag point, the end of a pen segment
    std::int32_t MY1 = 0;
    std::int32_t MY2 = 0;
    bool MD = false;  // the pen is down: flipped by every press
    platform::PicturePtr jpicture;  // the back buffer: the drawing itself
    platform::Color Dcolor;
    std::int32_t DSize = 0;  // pen width and height in pixels
    std::int32_t drawtools = NoTool;
    bool FstClick = false;  // the first pen move since the window opened or the pen was chosen is past
    platform::PicturePtr kpicture;  // the undo copy

    // Copies from the back buffer onto the canvas the rectangle the two points span, widened by the
    // pen size to the right and downwards.
    void refreshCanvas(int x1, int y1, int x2, int y2);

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
    platform::Graphics& canvasSurface() { return RealCanvas->graphics(); }
    platform::Graphics& backBuffer();
    void penSetUp();
    using Outline = void (*)(platform::Graphics& g, int x1, int y1, int x2, int y2);
    void previewStep(Outline outline, int nx, int ny, bool eraseAgain);
    void keepDrawingSize(int width, int height);

    bool m_keepingSize = false;
};

// The rectangle refreshCanvas copies: spanned by the two points in either order, widened by `widen`
// to the right and downwards.
QRect refreshArea(int x1, int y1, int x2, int y2, int widen);

// The drawing undo copy: the whole back buffer drawn over the undo copy. Every editing step takes it
// before it changes the drawing; it replaces the previous copy.
void takeDrawingUndoCopy();

// The largest drawing the tool makes, in pixels: the drawing, its undo copy, the canvas and the
// window's own surface each hold one picture of this size.
constexpr std::int64_t kLargestDrawingPixels = 8192LL * 8192;
