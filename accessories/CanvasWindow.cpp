/*
 * The viewer window holds a canvas that takes dropped pictures and files, with a movie player set
 * inside it that takes dropped audio and video files. A picture dropped on the canvas becomes the
 * window's backdrop, painted stretched over the window, and sets the application's GRF flag.
 * Dragging on the canvas carries that backdrop out again as a drag item, once per press. Open
 * moves the window to a fixed spot and sets CanWin, and Close clears it, so the flag follows the
 * window's state.
 */
#include "accessories/CanvasWindow.h"

#include "shell/App.h"

namespace {
platform::WindowLayout viewerLayout()
{
    return {
        .title = QStringLiteral("Lumo-Viewer"),
        .width = 219,
        .height = 219,
        .frame = platform::FrameKind::Floating,
        .resizable = true,
        .minimizeBox = true,
        .maximizeBox = true,
        .backColor = platform::RGB(64, 0, 0),
        .menuBarVisible = true,
    };
}
}  // namespace

CanvasWindow::CanvasWindow()
    : Window(viewerLayout())
{
    using platform::Bounds;
    using platform::Locks;

    // The canvas reaches well past the right and bottom edges and keeps that margin as the window
    // is resized.
    Canvas1 = add<platform::Canvas>(QStringLiteral("Canvas1"), Bounds{-1, -1, 312, 317}, Locks::all());
    Canvas1->onOpen = [this] { Canvas1_Open(); };
    Canvas1->onDropObject = [this](platform::DragItem& item, int action) { Canvas1_DropObject(item, action); };
    // Clearing the flag at every press lets the next press start a new drag.
    Canvas1->onMouseDown = [this](int, int) {
        m_dragStartedThisPress = false;
        return true;
    };
    Canvas1->onMouseDrag = [this](int x, int y) { Canvas1_MouseDrag(x, y); };

    MoviePlayer1 = add<platform::MoviePlayer>(QStringLiteral("MoviePlayer1"), Bounds{0, 0, 219, 219}, Locks::all());
    // Parenting the player to the canvas places it inside the canvas rather than beside it.
    MoviePlayer1->setParentControl(Canvas1);
    MoviePlayer1->setControllerVisible(true);
    MoviePlayer1->setAutoResize(true);
    MoviePlayer1->setBorder(true);
    MoviePlayer1->setHasStep(true);
    MoviePlayer1->setSpeaker(true);
    MoviePlayer1->setAutoPlay(false);
    MoviePlayer1->onOpen = [this] { MoviePlayer1_Open(); };
    MoviePlayer1->onDropObject = [this](platform::DragItem& item, int action) { MoviePlayer1_DropObject(item, action); };
}

void CanvasWindow::Canvas1_MouseDrag(int x, int y)
{
    // Later MouseDrag calls in the same press return here, so one press makes one drag item.
    if (m_dragStartedThisPress)
        return;
    m_dragStartedThisPress = true;
    // The drag item covers the canvas's own rectangle and carries the window's backdrop.
    platform::DragItem item = NewDragItem(Canvas1->Left(), Canvas1->Top(), Canvas1->Width(), Canvas1->Height());
    item.setPicture(Backdrop());
    item.Drag();
}

void CanvasWindow::Canvas1_Open()
{
    Canvas1->AcceptPictureDrop();
    Canvas1->AcceptFileDrop(QStringLiteral("accept/all"));
}

void CanvasWindow::Canvas1_DropObject(platform::DragItem& item, int action)
{
    // A drop without a picture, such as a plain file, changes nothing here.
    if (!item.PictureAvailable())
        return;
    // The backdrop is set through the accessor and GRF is raised only after a picture was taken.
    CanvasWindow::instance().setBackdrop(item.Picture());
    App::instance().GRF = true;
}

void CanvasWindow::MoviePlayer1_DropObject(platform::DragItem& item, int action)
{
    if (!item.FolderItemAvailable())
        return;
    // The dropped file is opened as a movie and played at once, then the player is redrawn.
    MoviePlayer1->setMovie(item.FolderItem().openAsMovie());
    MoviePlayer1->Play();
    MoviePlayer1->Refresh(true);
}

void CanvasWindow::MoviePlayer1_Open()
{
    MoviePlayer1->AcceptFileDrop(QStringLiteral("audio/mp3"));
    MoviePlayer1->AcceptFileDrop(QStringLiteral("video/quicktime"));
}

void CanvasWindow::Event_Resized()
{
    // The canvas's edge locks have already moved it, so only a redraw is needed.
    Canvas1->Refresh(true);
}

void CanvasWindow::Event_Close()
{
    App::instance().CanWin = false;
}

void CanvasWindow::Event_Paint(platform::Graphics& g)
{
    PaintStretchedBackdrop(g);
}

void CanvasWindow::Event_Open()
{
    // The viewer always opens at the same spot, whatever its last position was.
    setTop(245);
    setLeft(565);
    App::instance().CanWin = true;
}
