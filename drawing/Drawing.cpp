#include "drawing/Drawing.h"

#include "platform/Errors.h"
#include "platform/Text.h"

#include <algorithm>

using platform::Graphics;
using platform::RGB;

namespace {

// The previews erase the previous outline in white and draw the new one in blue.
constexpr platform::Color kPreviewErase = RGB(255, 255, 255);
constexpr platform::Color kPreviewDraw = RGB(0, 0, 255);

// A press or drag point is held on the canvas: at 0 before it, and at the bound itself (not one
// less) past it.
int clampToCanvas(int c, int bound)
{
    if (c <= 0)
        return 0;
    if (c >= bound)
        return bound;
    return c;
}

// The outlines a preview draws between the anchor and a point: a box's width and height are the
// signed differences.
void rectangleOutline(Graphics& g, int x1, int y1, int x2, int y2)
{
    g.DrawRect(x1, y1, x2 - x1, y2 - y1);
}

void lineOutline(Graphics& g, int x1, int y1, int x2, int y2)
{
    g.DrawLine(x1, y1, x2, y2);
}

void ovalOutline(Graphics& g, int x1, int y1, int x2, int y2)
{
    g.DrawOval(x1, y1, x2 - x1, y2 - y1);
}

bool drawingFits(int width, int height)
{
    return static_cast<std::int64_t>(width) * height <= kLargestDrawingPixels;
}

}  // namespace

QRect refreshArea(int x1, int y1, int x2, int y2, int widen)
{
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    return QRect(left, top, std::max(x1, x2) - left + widen, std::max(y1, y2) - top + widen);
}

Drawing::Drawing(std::function<Graphics&()> canvas, RandomSource rnd)
    : m_canvas(std::move(canvas))
    , m_rnd(std::move(rnd))
{
}

platform::Picture& Drawing::picture()
{
    return platform::deref(jpicture.get(), "no drawing picture");
}

void Drawing::open(int width, int height)
{
    MD = false;
    FstClick = false;
    makePictures(width, height);
    DSize = 2;
    Dcolor = RGB(0, 0, 0);
    setUpPen(false);
}

bool Drawing::makePictures(int width, int height)
{
    platform::PicturePtr drawing = drawingFits(width, height) ? platform::NewPicture(width, height, 32) : nullptr;
    platform::PicturePtr undo = drawing ? platform::NewPicture(width, height, 32) : nullptr;
    if (!drawing || !undo)
        return false;
    jpicture = std::move(drawing);
    kpicture = std::move(undo);
    return true;
}

void Drawing::chooseTool(Tool tool)
{
    drawtools = tool;
    if (tool == Pen) {
        FstClick = false;
        MD = false;
    }
}

// Colour (when asked), pen height and pen width, each on the canvas and then on the back buffer. The
// surfaces keep them: a later step draws with what an earlier one set.
void Drawing::setUpPen(bool withColour)
{
    if (withColour)
        onCanvasThenBackBuffer([this](Graphics& g) { g.setForeColor(Dcolor); });
    onCanvasThenBackBuffer([this](Graphics& g) { g.setPenHeight(DSize); });
    onCanvasThenBackBuffer([this](Graphics& g) { g.setPenWidth(DSize); });
}

void Drawing::refreshCanvas(int x1, int y1, int x2, int y2)
{
    const QRect area = refreshArea(x1, y1, x2, y2, DSize);
    canvas().DrawPicture(jpicture, area.x(), area.y(), area.width(), area.height(), area.x(), area.y(), area.width(),
                         area.height());
}

void Drawing::refreshWholeCanvas()
{
    refreshCanvas(0, 0, canvas().Width(), canvas().Height());
}

void Drawing::takeUndoCopy()
{
    platform::Picture& copy = platform::deref(kpicture.get(), "no undo picture");
    const platform::Picture& current = picture();
    copy.graphics().DrawPicture(&current, 0, 0, copy.Width(), copy.Height(), 0, 0, current.Width(), current.Height());
}

void Drawing::undo(int windowWidth, int windowHeight)
{
    const platform::Picture& copy = platform::deref(kpicture.get(), "no undo picture");
    canvas().DrawPicture(&copy, 0, 0, windowWidth, windowHeight, 0, 0, copy.Width(), copy.Height());
    const platform::Picture& current = picture();
    backBuffer().DrawPicture(&copy, 0, 0, current.Width(), current.Height(), 0, 0, copy.Width(), copy.Height());
}

// ---------------------------------------------------------------------------------------------
// The mouse on the canvas

void Drawing::press(int x, int y)
{
    takeUndoCopy();
    MX1 = MX2 = clampToCanvas(x, canvas().Width());
    MY1 = MY2 = clampToCanvas(y, canvas().Height());
    MD = !MD;
    setUpPen();
}

// One step of a shape's preview, on the canvas alone: the previous outline in white, the back buffer
// over the rectangle the new outline spans, then the new outline in blue. A rectangle erases its
// previous outline once more after the restore.
void Drawing::previewStep(Outline outline, int nx, int ny, bool eraseAgain)
{
    canvas().setForeColor(kPreviewErase);
    outline(canvas(), MX1, MY1, MX2, MY2);
    refreshCanvas(MX1, MY1, nx, ny);
    if (eraseAgain)
        outline(canvas(), MX1, MY1, MX2, MY2);
    canvas().setForeColor(kPreviewDraw);
    outline(canvas(), MX1, MY1, nx, ny);
}

void Drawing::drag(int x, int y)
{
    const int nx = clampToCanvas(x, canvas().Width());
    const int ny = clampToCanvas(y, canvas().Height());
    setUpPen();
    switch (drawtools) {
    case Rectangle:
    case FillRectangle:
        previewStep(rectangleOutline, nx, ny, true);
        break;
    case Line:
        previewStep(lineOutline, nx, ny, false);
        break;
    case Circle:
    case FillCircle:
        previewStep(ovalOutline, nx, ny, false);
        break;
    default:
        break;
    }
    MX2 = nx;
    MY2 = ny;
}

// The release point is taken as it comes: a box runs to it even past the canvas's edge, while a line
// ends at the last drag point, which lies on the canvas.
void Drawing::release(int x, int y)
{
    setUpPen(false);
    using Shape = void (Graphics::*)(int, int, int, int);
    Shape shape = nullptr;
    int toX = x - MX1;  // the shape's width and height, or a line's end
    int toY = y - MY1;
    switch (drawtools) {
    case Pen:
        if (!MD)
            break;
        [[fallthrough]];
    case Line:
        shape = &Graphics::DrawLine;
        toX = MX2;
        toY = MY2;
        break;
    case Rectangle:
        shape = &Graphics::DrawRect;
        break;
    case FillRectangle:
        shape = &Graphics::FillRect;
        break;
    case Circle:
        shape = &Graphics::DrawOval;
        break;
    case FillCircle:
        shape = &Graphics::FillOval;
        break;
    default:
        break;
    }
    if (shape) {
        onCanvasThenBackBuffer([&](Graphics& g) {
            g.setForeColor(Dcolor);
            (g.*shape)(MX1, MY1, toX, toY);
        });
    }
    refreshWholeCanvas();
}

void Drawing::move(int x, int y)
{
    setUpPen();
    if (drawtools != Pen)
        return;
    if (!FstClick) {
        // A fresh stroke starts at the pointer; a pen already down saves the drawing first.
        if (MD)
            takeUndoCopy();
        MX1 = x;
        MY1 = y;
        FstClick = true;
    } else {
        MX1 = MX2;
        MY1 = MY2;
    }
    MX2 = x;
    MY2 = y;
    if (MD)
        onCanvasThenBackBuffer([this](Graphics& g) { g.DrawLine(MX1, MY1, MX2, MY2); });
}

// The canvas's own picks, not the palette's: this blue adds the red, so it leans to the top of its
// range, and the size runs from 1 to 5.
void Drawing::pickFreeColour()
{
    const int red = platform::toInt32(m_rnd() * 255);
    const int green = platform::toInt32(m_rnd() * 255);
    const int blue = platform::toInt32(m_rnd() * 255 + red);
    Dcolor = RGB(red, green, blue);
}

void Drawing::pickFreeSize()
{
    DSize = platform::toInt32(m_rnd() * 5 + 1);
}

// ---------------------------------------------------------------------------------------------
// The palette's edits

void Drawing::fill(Graphics& window, int width, int height)
{
    takeUndoCopy();
    onScreenThenBackBuffer(window, backBuffer(), [&](Graphics& g) {
        g.setForeColor(Dcolor);
        g.FillRect(0, 0, width, height);
    });
}

void Drawing::drawStretched(Graphics& window, const platform::Picture& source, int width, int height)
{
    onScreenThenBackBuffer(window, backBuffer(), [&](Graphics& g) {
        g.DrawPicture(&source, 0, 0, width, height, 0, 0, source.Width(), source.Height());
    });
}
