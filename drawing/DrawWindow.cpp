#include "drawing/DrawWindow.h"

#include "accessories/CanvasWindow.h"
#include "drawing/ToolWindow.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/Text.h"
#include "shell/App.h"

#include <algorithm>

using platform::Color;
using platform::Graphics;
using platform::RGB;

namespace {

platform::WindowLayout drawLayout()
{
    return {
        .title = QStringLiteral("Lumo-Draw"),
        .width = 300,
        .height = 300,
        .backColor = RGB(255, 255, 255),
        .menuBarVisible = true,
    };
}

// The previews erase the previous outline in white and draw the new one in blue.
constexpr Color kPreviewErase = RGB(255, 255, 255);
constexpr Color kPreviewDraw = RGB(0, 0, 255);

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

platform::MenuItem& EditUndo()
{
    return platform::deref(App::instance().menuBar(), "no menu bar").item(QStringLiteral("EditUndo"));
}

}  // namespace

QRect refreshArea(int x1, int y1, int x2, int y2, int widen)
{
    const int left = std::min(x1, x2);
    const int top = std::min(y1, y2);
    return QRect(left, top, std::max(x1, x2) - left + widen, std::max(y1, y2) - top + widen);
}

void takeDrawingUndoCopy()
{
    DrawWindow& drawing = DrawWindow::instance();
    platform::Picture& undo = platform::deref(drawing.kpicture.get(), "no undo picture");
    const platform::Picture& current = platform::deref(drawing.jpicture.get(), "no drawing picture");
    undo.graphics().DrawPicture(&current, 0, 0, undo.Width(), undo.Height(), 0, 0, current.Width(), current.Height());
}

DrawWindow::DrawWindow()
    : Window(drawLayout())
{
    using platform::Bounds;
    using platform::Locks;
    RealCanvas = add<platform::Canvas>(QStringLiteral("RealCanvas"), Bounds{0, 0, 345, 330}, Locks::all());
    RealCanvas->onMouseExit = [this] { RealCanvas_MouseExit(); };
    RealCanvas->onMouseDrag = [this](int x, int y) { RealCanvas_MouseDrag(x, y); };
    RealCanvas->onMouseUp = [this](int x, int y) { RealCanvas_MouseUp(x, y); };
    RealCanvas->onMouseMove = [this](int x, int y) { RealCanvas_MouseMove(x, y); };
    RealCanvas->onMouseDown = [this](int x, int y) { return RealCanvas_MouseDown(x, y); };
    RealCanvas->onPaint = [this](Graphics& g) { RealCanvas_Paint(g); };
    AddMenuHandlers();
}

Graphics& DrawWindow::backBuffer()
{
    return platform::deref(jpicture.get(), "no drawing picture").graphics();
}

void DrawWindow::refreshCanvas(int x1, int y1, int x2, int y2)
{
    const QRect area = refreshArea(x1, y1, x2, y2, DSize);
    canvasSurface().DrawPicture(jpicture, area.x(), area.y(), area.width(), area.height(), area.x(), area.y(),
                                area.width(), area.height());
}

// Colour, pen height and pen width, each on the canvas and then on the back buffer.
void DrawWindow::penSetUp()
{
    canvasSurface().setForeColor(Dcolor);
    backBuffer().setForeColor(Dcolor);
    canvasSurface().setPenHeight(DSize);
    backBuffer().setPenHeight(DSize);
    canvasSurface().setPenWidth(DSize);
    backBuffer().setPenWidth(DSize);
}

// ---------------------------------------------------------------------------------------------
// The canvas. Its handlers end in a catch-all: whatever fails ends the handler without a word, and
// what was drawn before the failure stays.

void DrawWindow::RealCanvas_MouseExit()
{
    platform::silently([this] { refreshCanvas(0, 0, RealCanvas->Width(), RealCanvas->Height()); });
}

bool DrawWindow::RealCanvas_MouseDown(int X, int Y)
{
    bool completed = false;
    platform::silently([&] {
        takeDrawingUndoCopy();
        MX1 = MX2 = clampToCanvas(X, RealCanvas->Width());
        MY1 = MY2 = clampToCanvas(Y, RealCanvas->Height());
        MD = !MD;
        penSetUp();
        completed = true;
    });
    return completed;
}

// One step of a shape's preview, on the canvas alone: the previous outline in white, the back buffer
// over the rectangle the new outline spans, then the new outline in blue. A rectangle erases its
// previous outline once more after the restore.
void DrawWindow::previewStep(Outline outline, int nx, int ny, bool eraseAgain)
{
    canvasSurface().setForeColor(kPreviewErase);
    outline(canvasSurface(), MX1, MY1, MX2, MY2);
    refreshCanvas(MX1, MY1, nx, ny);
    if (eraseAgain)
        outline(canvasSurface(), MX1, MY1, MX2, MY2);
    canvasSurface().setForeColor(kPreviewDraw);
    outline(canvasSurface(), MX1, MY1, nx, ny);
}

void DrawWindow::RealCanvas_MouseDrag(int X, int Y)
{
    platform::silently([&] {
        const int nx = clampToCanvas(X, RealCanvas->Width());
        const int ny = clampToCanvas(Y, RealCanvas->Height());
        penSetUp();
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
    });
}

void DrawWindow::RealCanvas_MouseUp(int X, int Y)
{
    platform::silently([&] {
        canvasSurface().setPenHeight(DSize);
        backBuffer().setPenHeight(DSize);
        canvasSurface().setPenWidth(DSize);
        backBuffer().setPenWidth(DSize);
        // Each stroke goes on the canvas, then into the back buffer, in the drawing colour.
        const auto commit = [this](const std::function<void(Graphics&)>& draw) {
            canvasSurface().setForeColor(Dcolor);
            draw(canvasSurface());
            backBuffer().setForeColor(Dcolor);
            draw(backBuffer());
        };
        const int width = X - MX1;
        const int height = Y - MY1;
        switch (drawtools) {
        case Pen:
            if (MD)
                commit([this](Graphics& g) { g.DrawLine(MX1, MY1, MX2, MY2); });
            break;
        case Line:
            // To the last drag point, which lies on the canvas, not to the release point.
            commit([this](Graphics& g) { g.DrawLine(MX1, MY1, MX2, MY2); });
            break;
        case Rectangle:
            commit([&](Graphics& g) { g.DrawRect(MX1, MY1, width, height); });
            break;
        case FillRectangle:
            commit([&](Graphics& g) { g.FillRect(MX1, MY1, width, height); });
            break;
        case Circle:
            commit([&](Graphics& g) { g.DrawOval(MX1, MY1, width, height); });
            break;
        case FillCircle:
            commit([&](Graphics& g) { g.FillOval(MX1, MY1, width, height); });
            break;
        default:
            break;
        }
        refreshCanvas(0, 0, RealCanvas->Width(), RealCanvas->Height());
    });
}

void DrawWindow::RealCanvas_MouseMove(int X, int Y)
{
    platform::silently([&] {
        // While the palette shows "Free", every move picks a new colour or size. This blue adds the
        // red, so it leans to the top of its range.
        if (ToolWindow::instance().ColorMENU->ListIndex() == ToolWindow::kFreeColorRow) {
            const int red = platform::toInt32(platform::Rnd() * 255);
            const int green = platform::toInt32(platform::Rnd() * 255);
            const int blue = platform::toInt32(platform::Rnd() * 255 + red);
            Dcolor = RGB(red, green, blue);
        }
        if (ToolWindow::instance().SizeMenu->ListIndex() == ToolWindow::kFreeSizeRow)
            DSize = platform::toInt32(platform::Rnd() * 5 + 1);
        penSetUp();
        if (drawtools != Pen)
            return;
        if (!FstClick) {
            // A fresh stroke starts at the pointer; a pen already down saves the drawing first.
            if (MD)
                takeDrawingUndoCopy();
            MX1 = X;
            MY1 = Y;
            FstClick = true;
        } else {
            MX1 = MX2;
            MY1 = MY2;
        }
        MX2 = X;
        MY2 = Y;
        if (MD) {
            canvasSurface().DrawLine(MX1, MY1, MX2, MY2);
            backBuffer().DrawLine(MX1, MY1, MX2, MY2);
        }
    });
}

void DrawWindow::RealCanvas_Paint(Graphics& g)
{
    // The canvas is painted from the back buffer through its own surface, not on g.
    (void)g;
    platform::silently([this] { refreshCanvas(0, 0, RealCanvas->Width(), RealCanvas->Height()); });
}

// ---------------------------------------------------------------------------------------------
// The window

void DrawWindow::AddMenuHandlers()
{
    addMenuHandler(QStringLiteral("EditUndo"), std::function<bool()>([this] { return _EditUndo_Action(); }));
}

void DrawWindow::Event_EnableMenuItems()
{
    EditUndo().Enabled = true;
}

bool DrawWindow::_EditUndo_Action()
{
    // Copies rather than swaps: a second Undo draws the same picture again.
    const platform::Picture& undo = platform::deref(kpicture.get(), "no undo picture");
    canvasSurface().DrawPicture(&undo, 0, 0, Width(), Height(), 0, 0, undo.Width(), undo.Height());
    const platform::Picture& current = platform::deref(jpicture.get(), "no drawing picture");
    backBuffer().DrawPicture(&undo, 0, 0, current.Width(), current.Height(), 0, 0, undo.Width(), undo.Height());
    return false;
}

void DrawWindow::Event_Resized()
{
    if (m_keepingSize)
        return;
    RealCanvas->setWidth(Width());
    RealCanvas->setHeight(Height());
    // A new size starts a new drawing and a new undo copy. When they cannot be made at that size the
    // window goes back to the drawing it has.
    platform::PicturePtr drawing = drawingFits(Width(), Height()) ? platform::NewPicture(Width(), Height(), 32) : nullptr;
    platform::PicturePtr undo = drawing ? platform::NewPicture(Width(), Height(), 32) : nullptr;
    if (!drawing || !undo) {
        const QSize wanted(Width(), Height());
        const QSize kept = platform::deref(jpicture.get(), "no drawing picture").image().size();
        keepDrawingSize(kept.width(), kept.height());
        platform::MsgBox(QStringLiteral("%1 x %2 ピクセルの絵は作れませんでした。絵は %3 x %4 のままです。")
                             .arg(wanted.width())
                             .arg(wanted.height())
                             .arg(kept.width())
                             .arg(kept.height()));
        return;
    }
    jpicture = std::move(drawing);
    kpicture = std::move(undo);
}

void DrawWindow::keepDrawingSize(int width, int height)
{
    m_keepingSize = true;
    setWidth(width);
    setHeight(height);
    m_keepingSize = false;
    RealCanvas->setWidth(width);
    RealCanvas->setHeight(height);
}

void DrawWindow::Event_Paint(Graphics& g)
{
    PaintStretchedBackdrop(g);
}

void DrawWindow::Event_Open()
{
    CanvasWindow::instance().Close();
    MD = false;
    FstClick = false;
    RealCanvas->setBounds({0, 0, Width(), Height()});
    jpicture = platform::NewPicture(Width(), Height(), 32);
    kpicture = platform::NewPicture(Width(), Height(), 32);
    DSize = 2;
    Dcolor = RGB(0, 0, 0);
    canvasSurface().setPenHeight(DSize);
    canvasSurface().setPenWidth(DSize);
    backBuffer().setPenHeight(DSize);
    backBuffer().setPenWidth(DSize);
    App::instance().DrawWin = true;
    // Drops are taken and change nothing.
    AcceptPictureDrop();
    AcceptFileDrop(QStringLiteral("accept/all"));
}

void DrawWindow::Event_Close()
{
    if (ToolWindow* palette = ToolWindow::existing())
        palette->Close();
    CanvasWindow::instance().Show();
    App::instance().DrawWin = false;
}
