#pragma once

#include "platform/Color.h"
#include "platform/Picture.h"
#include "platform/System.h"

#include <QRect>

#include <cstdint>
#include <functional>

// A uniform random number in [0, 1): the program passes platform::Rnd.
using RandomSource = std::function<double()>;

// The order of every edit: first the surface the user sees, then the back buffer, which keeps the
// edit for the canvas's repaints, for Undo and for saving.
template <class Surface, class Step>
void onScreenThenBackBuffer(Surface& screen, Surface& backBuffer, const Step& step)
{
    step(screen);
    step(backBuffer);
}

// The drawing tool's drawing and the state it is drawn with: the back buffer `jpicture` that holds
// the drawing, the undo copy `kpicture`, the tool, colour and pen size the palette chooses, and the
// anchor and pen of the mouse on the canvas, with the steps of a press, a drag, a release and a move.
//
// It draws on surfaces it is given and knows no widget: the drawing window gives it its canvas's
// surface (and its own surface for the palette's edits), a test an in-memory picture. The canvas
// shows the drawing: previews go on the canvas alone, and the canvas is copied back from the back
// buffer during previews, after each release and whenever the window asks.
class Drawing {
public:
    // Tool codes held in `drawtools`.
    enum Tool : std::int32_t { NoTool = 0, Pen = 1, Rectangle = 2, Line = 3, Circle = 4, FillRectangle = 5, FillCircle = 6 };

    // `canvas` gives the canvas's surface, of the canvas's size; every step asks for it anew.
    explicit Drawing(std::function<platform::Graphics&()> canvas, RandomSource rnd = platform::Rnd);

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

    // A new drawing as a new window has it: a blank drawing and undo copy of that size, the pen up,
    // black, two pixels wide on both surfaces.
    void open(int width, int height);
    // A blank drawing and undo copy of a new size. False, keeping the drawing as it is, when pictures
    // that large cannot be made.
    bool makePictures(int width, int height);
    // The palette's tool. Choosing the pen puts it up, and its next stroke starts afresh.
    void chooseTool(Tool tool);

    // The mouse on the canvas: a press anchors (a point past the canvas's edge is held at the edge)
    // and flips the pen; a drag previews the shape on the canvas; the release commits it to the
    // canvas and the back buffer; a move with the button up draws the pen's segment.
    void press(int x, int y);
    void drag(int x, int y);
    void release(int x, int y);
    void move(int x, int y);
    // What the palette's "Free" rows pick at every move over the canvas.
    void pickFreeColour();
    void pickFreeSize();

    // Copies from the back buffer onto the canvas the rectangle the two points span, widened by the
    // pen size to the right and downwards.
    void refreshCanvas(int x1, int y1, int x2, int y2);
    void refreshWholeCanvas();

    // The drawing undo copy: the whole back buffer drawn over the undo copy. Every edit takes it
    // before it changes the drawing; it replaces the previous copy.
    void takeUndoCopy();
    // The undo copy drawn over the canvas, scaled to the window's size, and over the back buffer. It
    // copies rather than swaps: a second Undo draws the same picture again.
    void undo(int windowWidth, int windowHeight);

    // The palette's edits, on the drawing window's own surface and into the back buffer, over the
    // window's width and height: the whole drawing filled with the colour (after the undo copy), and
    // a picture stretched over the whole drawing.
    void fill(platform::Graphics& window, int width, int height);
    void drawStretched(platform::Graphics& window, const platform::Picture& picture, int width, int height);

    platform::Picture& picture();
    platform::Graphics& backBuffer() { return picture().graphics(); }

private:
    platform::Graphics& canvas() { return m_canvas(); }
    template <class Step>
    void onCanvasThenBackBuffer(const Step& step)
    {
        onScreenThenBackBuffer(canvas(), backBuffer(), step);
    }
    void setUpPen(bool withColour = true);
    using Outline = void (*)(platform::Graphics& g, int x1, int y1, int x2, int y2);
    void previewStep(Outline outline, int nx, int ny, bool eraseAgain);

    std::function<platform::Graphics&()> m_canvas;
    RandomSource m_rnd;
};

// The rectangle refreshCanvas copies: spanned by the two points in either order, widened by `widen`
// to the right and downwards.
QRect refreshArea(int x1, int y1, int x2, int y2, int widen);

// The largest drawing the tool makes, in pixels: the drawing, its undo copy, the canvas and the
// window's own surface each hold one picture of this size.
constexpr std::int64_t kLargestDrawingPixels = 8192LL * 8192;
