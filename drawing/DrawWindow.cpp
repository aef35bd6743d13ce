#include "drawing/DrawWindow.h"

#include "accessories/CanvasWindow.h"
#include "drawing/ToolWindow.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Menu.h"
#include "shell/App.h"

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

platform::MenuItem& EditUndo()
{
    return platform::deref(App::instance().menuBar(), "no menu bar").item(QStringLiteral("EditUndo"));
}

}  // namespace

DrawWindow::DrawWindow()
    : Window(drawLayout())
    , m_drawing([this]() -> Graphics& { return RealCanvas->graphics(); })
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

// ---------------------------------------------------------------------------------------------
// The canvas. Its handlers end in a catch-all: whatever fails ends the handler without a word, and
// what was drawn before the failure stays.

void DrawWindow::RealCanvas_MouseExit()
{
    platform::silently([this] { m_drawing.refreshWholeCanvas(); });
}

bool DrawWindow::RealCanvas_MouseDown(int X, int Y)
{
    bool completed = false;
    platform::silently([&] {
        m_drawing.press(X, Y);
        completed = true;
    });
    return completed;
}

void DrawWindow::RealCanvas_MouseDrag(int X, int Y)
{
    platform::silently([&] { m_drawing.drag(X, Y); });
}

void DrawWindow::RealCanvas_MouseUp(int X, int Y)
{
    platform::silently([&] { m_drawing.release(X, Y); });
}

// The palette's "Free" rows pick a new colour or size at every move; a closed palette comes back.
void DrawWindow::RealCanvas_MouseMove(int X, int Y)
{
    platform::silently([&] {
        if (ToolWindow::instance().ColorMENU->ListIndex() == ToolWindow::kFreeColorRow)
            m_drawing.pickFreeColour();
        if (ToolWindow::instance().SizeMenu->ListIndex() == ToolWindow::kFreeSizeRow)
            m_drawing.pickFreeSize();
        m_drawing.move(X, Y);
    });
}

void DrawWindow::RealCanvas_Paint(Graphics& g)
{
    // The canvas is painted from the back buffer through its own surface, not on g.
    (void)g;
    platform::silently([this] { m_drawing.refreshWholeCanvas(); });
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
    m_drawing.undo(Width(), Height());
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
    if (m_drawing.makePictures(Width(), Height()))
        return;
    const QSize wanted(Width(), Height());
    const QSize kept = m_drawing.picture().image().size();
    keepDrawingSize(kept.width(), kept.height());
    platform::MsgBox(QStringLiteral("%1 x %2 ピクセルの絵は作れませんでした。絵は %3 x %4 のままです。")
                         .arg(wanted.width())
                         .arg(wanted.height())
                         .arg(kept.width())
                         .arg(kept.height()));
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
    RealCanvas->setBounds({0, 0, Width(), Height()});
    m_drawing.open(Width(), Height());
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
