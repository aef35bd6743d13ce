/*
 * Builds each program window as a frameless-or-framed top-level widget, WindowFrame, that holds an
 * optional menu bar view and a ClientArea filling the rest. ClientArea turns Qt paint, mouse, key
 * and drag events into the Window's Event_ handlers, each run through guarded. Window keeps its
 * position and size as the client area's (m_left/m_top lie below the menu bar), clamps them to the
 * layout's limits, and moves its controls by their locks when the size changes. Showing can be
 * held until start-up ends, and a close box goes through requestCloseByUser, Event_CancelClose and
 * then Close, which tears the window down through deleteLater. Drawing on the window lands in an
 * overlay image that top-level canvases with surfaces take first, and an OverlayLayer shows the
 * rest.
 */
#include "platform/Window.h"

#include "platform/Controls.h"
#include "platform/DeferredActivation.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Menu.h"
#include "platform/Picture.h"
#include "platform/WindowWidgets.h"
#include "platform/X11WindowHints.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Set on both the frame and the client area, so that windowOfWidget finds the Window from any
// widget inside either.
const char* const kWindowProperty = "platformWindow";

// Document windows, movable modals and floating windows take the title bar and the buttons the
// layout asks for; a PlainBox returns early with no title bar at all.
Qt::WindowFlags flagsFor(const WindowLayout& layout)
{
    Qt::WindowFlags flags;
    switch (layout.frame) {
    case FrameKind::Document:
        flags = Qt::Window;
        break;
    case FrameKind::MovableModal:
        flags = Qt::Dialog;
        break;
    case FrameKind::Floating:
        flags = Qt::Tool;
        break;
    case FrameKind::PlainBox:
        return Qt::Dialog | Qt::FramelessWindowHint;
    }
    // CustomizeWindowHint makes the window system show only the buttons added below, not its
    // default set.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (layout.closeBox)
        flags |= Qt::WindowCloseButtonHint;
    if (layout.minimizeBox)
        flags |= Qt::WindowMinimizeButtonHint;
    if (layout.maximizeBox)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// Draws a picture into the overlay layer of a window.
class OverlayLayer : public QWidget {
public:
    explicit OverlayLayer(QWidget* parent)
        : QWidget(parent)
    {
        // Clicks pass through the layer to the client area and the controls beneath it, and
        // without a system background only the image's pixels cover them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    // Not owned: it points at the Window's overlay image, and showOverlay replaces it whenever
    // that image is remade.
    const QImage* image = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!image)
            return;
        QPainter p(this);
        p.drawImage(0, 0, *image);
    }
};

}  // namespace

// Walks up from the widget itself; the nearest ancestor carrying the property decides, and the
// result is null when none does or the object is not a Window.
Window* windowOfWidget(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kWindowProperty);
        if (v.isValid())
            return qobject_cast<Window*>(v.value<QObject*>());
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// ClientArea

ClientArea::ClientArea(Window* window, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
{
    // Click focus lets a click on a bare area of the window take the keys, so that they reach
    // keyPressEvent.
    setFocusPolicy(Qt::ClickFocus);
}

// The layer is made on first use to cover the client area; it is raised on every call so that it
// stays above controls made since.
void ClientArea::showOverlay(const QImage* image)
{
    if (!m_overlay) {
        auto* layer = new OverlayLayer(this);
        layer->setGeometry(rect());
        layer->show();
        m_overlay = layer;
    }
    static_cast<OverlayLayer*>(m_overlay)->image = image;
    m_overlay->raise();
    m_overlay->update();
}

void ClientArea::raiseOverlay()
{
    if (m_overlay)
        m_overlay->raise();
}

// Paints in order: the window's back colour, or the palette's when it has none, then the backdrop,
// then the Event_Paint handler. The overlay is a child widget and so paints above all three.
void ClientArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const auto back = m_window->BackColor())
        painter.fillRect(rect(), back->toQColor());
    else
        painter.fillRect(rect(), palette().window());
    Graphics g(&painter, &m_window->graphicsState(), m_window->Width(), m_window->Height());
    if (const PicturePtr backdrop = m_window->Backdrop())
        g.DrawPicture(backdrop, 0, 0);
    guarded([&] { m_window->Event_Paint(g); });
}

// Keeps the overlay over the whole area; clientResized then tells a new size from the one the
// window set itself.
void ClientArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_overlay)
        m_overlay->setGeometry(rect());
    m_window->clientResized(width(), height());
}

void ClientArea::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    guarded([&] { m_window->Event_MouseDown(p.x(), p.y()); });
    event->accept();
}

void ClientArea::enterEvent(QEnterEvent*)
{
    guarded([&] { m_window->Event_MouseEnter(); });
}

// Return or Enter goes to the default button and Escape to the cancel button when there is one;
// any other key, or those with no such button, goes to KeyDown, and a key it does not consume goes
// on to QWidget's handling.
void ClientArea::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_window->pressDefaultButton())
        return;
    if (event->key() == Qt::Key_Escape && m_window->pressEscapeButton())
        return;
    if (!m_window->raiseKeyDown(*event))
        QWidget::keyPressEvent(event);
}

void ClientArea::keyReleaseEvent(QKeyEvent* event)
{
    m_window->keyReleased(*event);
    QWidget::keyReleaseEvent(event);
}

// Accepts only data the window has declared it takes through AcceptPictureDrop or AcceptFileDrop.
void ClientArea::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_window->acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Qt asks again at every move, and gets the same answer as at entry.
void ClientArea::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_window->acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ClientArea::dropEvent(QDropEvent* event)
{
    // The data may give no item even though entry was accepted; the drop is then refused and no
    // handler runs.
    std::optional<DragItem> item = m_window->dropItemFor(event->mimeData());
    if (!item) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    guarded([&] { m_window->Event_DropObject(*item, 0); });
}

// ---------------------------------------------------------------------------------------------
// WindowFrame

WindowFrame::WindowFrame(Window* window, Qt::WindowFlags flags)
    : QWidget(nullptr, flags)
    , m_window(window)
{
    // Lets windowOfWidget find the Window from the menu bar view too, which is a child of the
    // frame, not of the client area.
    setProperty(kWindowProperty, QVariant::fromValue<QObject*>(window));
    // The frame is deleted by Window::Close or the destructor, never by Qt as it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void WindowFrame::closeEvent(QCloseEvent* event)
{
    // Closing is the platform's own business: ask the window, then close it ourselves.
    event->ignore();
    // That call may keep the window open, hide a modal, or close the window for good.
    m_window->requestCloseByUser();
}

void WindowFrame::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only when the frame gains the activation and the window is still open; a closed window is
    // not reported as activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_window->isClosed()) {
        if (Application* app = Application::instance())
            app->windowActivated(m_window);
        Window* window = m_window;
        guarded([window] { window->Event_Activate(); });
    }
}

void WindowFrame::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    m_window->frameMoved();
}

// Only hides the program asked for emit hidden; spontaneous ones, from the window system, do not.
void WindowFrame::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        emit m_window->hidden();
}

// ---------------------------------------------------------------------------------------------
// Window

Window::Window(const WindowLayout& layout)
    : m_layout(layout)
{
    // The frame is built first and given a margin-free, spacing-free layout, so that the client
    // area fills all of it below the menu bar.
    m_frame = new WindowFrame(this, flagsFor(layout));
    m_frame->setWindowTitle(layout.title);
    auto* box = new QVBoxLayout(m_frame);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    Application* app = Application::instance();
    // A menu bar appears only when the layout asks for one and the application has one; its fixed
    // height keeps menuBarHeight steady, since every frame size and position is the client's plus
    // that height.
    if (layout.menuBarVisible && app && app->menuBar()) {
        m_menuView = new MenuBarView(app->menuBar(), m_frame);
        m_menuView->setFixedHeight(m_menuView->sizeHint().height());
        box->addWidget(m_menuView);
    }
    m_client = new ClientArea(this, m_frame);
    m_client->setProperty(kWindowProperty, QVariant::fromValue<QObject*>(this));
    box->addWidget(m_client, 1);

    // The client size is clamped to the layout's limits: a width of 50 with limits 100 to 800
    // becomes 100.
    m_width = std::clamp(layout.width, layout.minWidth, layout.maxWidth);
    m_height = std::clamp(layout.height, layout.minHeight, layout.maxHeight);
    if (layout.resizable) {
        m_frame->setMinimumSize(layout.minWidth, layout.minHeight + menuBarHeight());
        // Capped at Qt's largest widget size, which the menu bar's height added to a large maximum
        // could pass.
        m_frame->setMaximumSize(std::min(layout.maxWidth, QWIDGETSIZE_MAX),
                                std::min(layout.maxHeight + menuBarHeight(), QWIDGETSIZE_MAX));
    } else {
        m_frame->setFixedSize(m_width, m_height + menuBarHeight());
    }
    m_frame->resize(m_width, m_height + menuBarHeight());
    m_client->resize(m_width, m_height);
    // The recorded top is the client area's, so it is the frame's top plus the menu bar height.
    const QRect g = m_frame->geometry();
    m_left = g.x();
    m_top = g.y() + menuBarHeight();

    if (app)
        app->windowCreated(this);
}

Window::~Window()
{
    // Null once Close has handed the frame to deleteLater.
    if (m_frame) {
        m_frame->hide();
        delete m_frame;
    }
}

int Window::menuBarHeight() const
{
    return m_menuView ? m_menuView->height() : 0;
}

int Window::Left() const
{
    return m_left;
}

int Window::Top() const
{
    return m_top;
}

namespace {
// Window systems keep window positions in 16-bit coordinates; beyond them a position means nothing
// and would overflow once the menu bar's height is taken off.
constexpr int kFarthestPosition = 32000;
// A value of 40000 becomes 32000, and -40000 becomes -32000.
int clampPosition(int v)
{
    return std::clamp(v, -kFarthestPosition, kFarthestPosition);
}
}  // namespace

void Window::setLeft(int v)
{
    m_left = clampPosition(v);
    // From now on Show does not centre the window, and sizes set by the program move the frame
    // through placeFrame.
    m_placed = true;
    placeFrame();
}

void Window::setTop(int v)
{
    m_top = clampPosition(v);
    m_placed = true;
    placeFrame();
}

void Window::setWidth(int v)
{
    applySize(v, m_height, false);
}

void Window::setHeight(int v)
{
    applySize(m_width, v, false);
}

void Window::placeFrame()
{
    if (m_closed)
        return;
    // Converts client coordinates to the frame's: with m_top 100 and a 20-pixel menu bar, the
    // frame goes to y 80 and is m_height + 20 high.
    m_frame->setGeometry(m_left, m_top - menuBarHeight(), m_width, m_height + menuBarHeight());
}

// Clamps to the layout's limits and returns when nothing changes; otherwise each control is moved
// or resized by its locks using the difference. A size from the user already has the frame at that
// size, so only the program's own sizes touch the frame. Resizing is raised only for user sizes
// with live resizing on; Resized is raised for every change.
void Window::applySize(int width, int height, bool byUser)
{
    if (m_closed)
        return;
    width = std::clamp(width, m_layout.minWidth, m_layout.maxWidth);
    height = std::clamp(height, m_layout.minHeight, m_layout.maxHeight);
    const int dw = width - m_width;
    const int dh = height - m_height;
    if (dw == 0 && dh == 0)
        return;
    m_width = width;
    m_height = height;
    for (Control* c : m_controls)
        c->applyLocks(dw, dh);
    if (!byUser) {
        // A fixed-size frame would keep its old size unless its fixed size is set again.
        if (!m_layout.resizable)
            m_frame->setFixedSize(m_width, m_height + menuBarHeight());
        if (m_placed)
            placeFrame();
        else
            m_frame->resize(m_width, m_height + menuBarHeight());
    }
    if (byUser && m_layout.liveResize)
        guarded([this] { Event_Resizing(); });
    guarded([this] { Event_Resized(); });
}

void Window::clientResized(int width, int height)
{
    // A size that the user or the window system gave the client area (our own sizes arrive here
    // too, and then change nothing).
    if (width == m_width && height == m_height)
        return;
    // Sizes reported while the frame is hidden, or once closing has begun, are not taken as the
    // user's.
    if (m_closed || !m_frame->isVisible())
        return;
    applySize(width, height, true);
}

// Records where the user or window system moved the frame while it is visible, keeping m_top as
// the client's top below the menu bar.
void Window::frameMoved()
{
    if (m_closed || !m_frame->isVisible())
        return;
    const QRect g = m_frame->geometry();
    m_left = g.x();
    m_top = g.y() + menuBarHeight();
}

QString Window::Title() const
{
    return m_layout.title;
}

void Window::setTitle(const QString& title)
{
    m_layout.title = title;
    if (!m_closed)
        m_frame->setWindowTitle(title);
}

void Window::setBackdrop(PicturePtr picture)
{
    m_backdrop = std::move(picture);
    if (!m_closed)
        m_client->update();
}

bool Window::isVisible() const
{
    // A show being held counts as visible, which is how showHeldWindows knows which held windows
    // are still wanted.
    return !m_closed && (m_showHeld || m_frame->isVisible());
}

namespace {
// One list for the whole program; QPointer lets windows deleted while shows are held be skipped.
struct HeldShows {
    bool holding = false;
    QList<QPointer<Window>> windows;
};

HeldShows& heldShows()
{
    static HeldShows held;
    return held;
}
}  // namespace

void holdShowsUntilStarted()
{
    heldShows().holding = true;
}

void showHeldWindows()
{
    HeldShows& held = heldShows();
    if (!held.holding)
        return;
    held.holding = false;
    // The list is taken and holding turned off first, so the Show calls below show at once and
    // append nothing; windows hidden meanwhile have m_showHeld cleared by Hide and are skipped.
    const QList<QPointer<Window>> windows = std::exchange(held.windows, {});
    for (const QPointer<Window>& w : windows) {
        if (w && w->isVisible())
            w->Show();
    }
}

void Window::showHeld()
{
    // A window enters the list once however often Show is called while holding.
    if (!m_showHeld) {
        m_showHeld = true;
        heldShows().windows.append(this);
    }
    // The order of the windows in front is the order they were shown in, as without the wait.
    if (m_layout.frame != FrameKind::Floating) {
        if (Application* app = Application::instance())
            app->windowActivated(this);
    }
}

void Window::Show()
{
    if (m_closed)
        return;
    // Holding only delays windows not yet on screen; one already shown is raised and activated as
    // usual.
    if (heldShows().holding && !m_frame->isVisible()) {
        showHeld();
        return;
    }
    m_showHeld = false;
    const QString windowSystem = QGuiApplication::platformName();
    const bool x11 = windowSystem == QLatin1String("xcb");
    // A floating window shows without taking the activation, so it does not become the window that
    // menu commands go to until the user clicks it.
    const bool activate = m_layout.frame != FrameKind::Floating;
    if (!m_frame->isVisible()) {
        // Centred across the primary screen's available area and a third of the way down: a
        // 400x300 window on a 1920x1080 area at the origin goes to left 760, top 260.
        if (!m_placed && m_layout.centred) {
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                m_left = area.x() + (area.width() - m_width) / 2;
                m_top = area.y() + (area.height() - m_height) / 3;
                m_placed = true;
            }
        }
        if (m_placed)
            placeFrame();
        // Nor may an X11 window manager activate a window as it maps it: it would do so in its own
        // time, after the activation asked for below.
        if (!activate || x11)
            m_frame->setAttribute(Qt::WA_ShowWithoutActivating);
        // The window system puts the window on the screen in its own time and tells by exposing it
        // (an X11 window manager maps a window once it has taken it).
        m_frame->winId();
        // The filter follows Expose events to keep m_onScreen and raise shown.
        m_frame->windowHandle()->installEventFilter(this);
        m_frame->show();
        // Floating windows stay above the document windows; the modal dialog above the windows it
        // blocks, even when the user clicks one of them.
        if (m_layout.frame == FrameKind::Floating || m_layout.frame == FrameKind::MovableModal)
            keepAboveItsGroup(m_frame);
    }
    if (windowSystem != QLatin1String("offscreen"))  // it has no stacking to change
        m_frame->raise();
    if (activate) {
        if (Application* app = Application::instance())
            app->windowActivated(this);
    }
    // X11 maps windows asynchronously: activating each as it is shown would let the one mapped last
    // win, not the one shown last.
    if (x11)
        DeferredActivation::instance().shown(*this, activate);
    else if (activate)
        m_frame->activateWindow();
}

void Window::Hide()
{
    if (m_closed)
        return;
    m_showHeld = false;
    m_frame->hide();
}

void Window::floatAbove(Window& owner)
{
    if (m_closed || owner.m_closed || &owner == this)
        return;
    // Only one owner at a time: the connections to a previous owner are dropped before new ones
    // are made.
    disconnect(m_ownerShown);
    disconnect(m_ownerClosed);
    m_owner = &owner;
    m_ownerShown = connect(&owner, &Window::shown, this, &Window::keepAboveOwnerOnScreen);
    // Forgetting a closed owner keeps keepAboveOwnerOnScreen from reaching a frame that is being
    // deleted.
    m_ownerClosed = connect(&owner, &Window::closed, this, [this] {
        disconnect(m_ownerShown);
        m_owner = nullptr;
    });
    keepAboveOwnerOnScreen();
}

void Window::keepAboveOwnerOnScreen()
{
    // A window manager takes the relation only between windows it manages, reading it as it takes
    // a window and when it changes, and Qt clears it as it shows a document window: so it is told
    // once both windows are on the screen, and again whenever either comes on the screen anew.
    if (m_owner && !m_closed && m_onScreen && m_owner->m_onScreen)
        keepAboveOwner(m_frame, m_owner->m_frame);
}

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Expose && !m_closed && watched == m_frame->windowHandle()) {
        // m_onScreen follows the window's exposure at each Expose; shown is emitted only on the
        // change to exposed, not on every repaint exposure.
        const bool wasOnScreen = std::exchange(m_onScreen, m_frame->windowHandle()->isExposed());
        if (m_onScreen && !wasOnScreen) {
            keepAboveOwnerOnScreen();
            emit shown();
        }
    }
    return QObject::eventFilter(watched, event);
}

void Window::ShowModal()
{
    if (m_closed)
        return;
    // While this is set the close box acts as the cancel button (see requestCloseByUser).
    m_modalRunning = true;
    // The loop may have deleted the window (a handler closed it and a later pass ran the deletion).
    const QPointer<Window> self(this);
    dialogs().runModal(*this);
    if (self)
        m_modalRunning = false;
}

void Window::Close()
{
    if (m_closed || m_closing)
        return;
    // Guards against a Close handler calling Close again; the handler runs while the window is
    // still whole, before anything is torn down.
    m_closing = true;
    guarded([this] { Event_Close(); });
    m_closed = true;
    m_showHeld = false;
    // Timers stop so that none fires into a closed window while its deletion waits.
    for (Control* c : m_controls) {
        if (auto* timer = qobject_cast<Timer*>(c))
            timer->setMode(Timer::Off);
    }
    emit closed();
    if (Application* app = Application::instance())
        app->windowClosed(this, false);
    m_frame->hide();
    m_frame->deleteLater();
    // Every member that uses the frame checks m_closed first, since from here the frame is gone.
    m_frame = nullptr;
    deleteLater();
}

void Window::requestCloseByUser()
{
    if (m_closed || m_closing)
        return;
    if (m_modalRunning) {
        // A dialog's close box answers as its cancel button does.
        if (!pressEscapeButton())
            Hide();
        return;
    }
    // A handler returning true keeps the window open; the handler may itself have closed it, and
    // then nothing more is done.
    const bool keepOpen = guardedResult<bool>(false, [this] { return Event_CancelClose(false); });
    if (keepOpen || m_closed)
        return;
    Close();
    // Told a second time, now with true, after Close has already reported with false.
    if (Application* app = Application::instance())
        app->windowClosed(this, true);
}

void Window::Refresh(bool eraseBackground)
{
    if (m_closed)
        return;
    (void)eraseBackground;
    // Drawing done on the overlay is wiped to transparent; eraseBackground reaches only the
    // controls.
    if (m_overlay)
        m_overlay->fill(Qt::transparent);
    m_client->update();
    for (Control* c : m_controls)
        c->Refresh(eraseBackground);
}

Graphics& Window::graphics()
{
    // The overlay image is made on first use and made again whenever the client size differs from
    // its own, copying the old drawing to the top left so it survives the resize; it is at least
    // 1x1 even for a zero size.
    if (!m_overlay || m_overlay->size() != QSize(m_width, m_height)) {
        auto image = std::make_unique<QImage>(std::max(1, m_width), std::max(1, m_height),
                                              QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::transparent);
        const bool shown = m_overlay != nullptr;
        if (m_overlay) {
            QPainter p(image.get());
            p.drawImage(0, 0, *m_overlay);
        }
        m_overlay = std::move(image);
        // The Graphics object is remade around the new image and reports each area it changes to
        // overlayChanged.
        m_overlayGraphics = std::make_unique<Graphics>(m_overlay.get(), &m_graphicsState,
                                                       [this](const QRect& area) { overlayChanged(area); });
        // The layer shows from the first drawing that canvases do not take; one already shown now
        // shows the new image.
        if (shown && !m_closed)
            m_client->showOverlay(m_overlay.get());
    }
    return *m_overlayGraphics;
}

void Window::overlayChanged(const QRect& area)
{
    if (m_closed)
        return;
    // Where a canvas with a surface of its own covers the window, the drawing lands on that surface,
    // as drawing on the screen would: the canvas's own later drawing then shows over it. The topmost
    // canvas (the last made) takes it first.
    QRect left = area;
    // From the last registered control back, so a later canvas takes the drawing before those
    // beneath it; only visible top-level canvases with surfaces take part, and the loop ends once
    // nothing is left.
    for (auto it = m_controls.rbegin(); it != m_controls.rend() && !left.isEmpty(); ++it) {
        auto* canvas = qobject_cast<Canvas*>(*it);
        if (!canvas || !canvas->hasSurface() || !canvas->Visible() || canvas->parentControl())
            continue;
        const QRect covered = left.intersected(QRect(canvas->Left(), canvas->Top(), canvas->Width(), canvas->Height()));
        if (covered.isEmpty())
            continue;
        canvas->takeWindowDrawing(*m_overlay, covered);
        clearOverlay(covered);
        // Only a canvas covering the whole remaining area empties it; after a partial cover the
        // layer is still shown, and the parts handed over are already cleared.
        if (covered == left)
            left = QRect();
    }
    if (!left.isEmpty())
        m_client->showOverlay(m_overlay.get());
}

// A single pixel is set directly; larger areas use Source composition, since filling with
// transparent under the default blending would leave the pixels as they were.
void Window::clearOverlay(const QRect& area)
{
    if (area.width() == 1 && area.height() == 1) {
        m_overlay->setPixel(area.topLeft(), 0);
        return;
    }
    QPainter p(m_overlay.get());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(area, Qt::transparent);
}

void Window::AcceptPictureDrop()
{
    m_drops.acceptPictures();
    // Drops are turned on for the client area at the first such call and are not turned off here.
    m_client->setAcceptDrops(true);
}

void Window::AcceptFileDrop(const QString& fileTypes)
{
    m_drops.acceptFiles(fileTypes);
    m_client->setAcceptDrops(true);
}

bool Window::acceptsDrop(const QMimeData* data) const
{
    return m_drops.accepts(data);
}

std::optional<DragItem> Window::dropItemFor(const QMimeData* data) const
{
    return m_drops.itemFor(data);
}

DragItem Window::NewDragItem(int left, int top, int width, int height)
{
    return DragItem::forDrag(m_client, QRect(left, top, width, height));
}

// A linear search: the first control registered under that name wins, and the result is null when
// there is none.
Control* Window::control(const QString& name) const
{
    for (Control* c : m_controls) {
        if (c->Name() == name)
            return c;
    }
    return nullptr;
}

void Window::throwNoControl(const QString& name)
{
    throw NilObjectException(QStringLiteral("no control named %1").arg(name));
}

void Window::registerControl(Control* control)
{
    m_controls.push_back(control);
    // Keeps the overlay above the widget of the control just made.
    if (m_client)
        m_client->raiseOverlay();
}

void Window::setTabOrder(std::initializer_list<Control*> controls)
{
    setTabOrder(std::vector<Control*>(controls));
}

// Controls with no widget are skipped, and each remaining widget is chained after the previous one
// in the order given.
void Window::setTabOrder(const std::vector<Control*>& controls)
{
    QWidget* previous = nullptr;
    for (Control* c : controls) {
        if (!c->widget())
            continue;
        if (previous)
            QWidget::setTabOrder(previous, c->widget());
        previous = c->widget();
    }
}

void Window::addMenuHandler(const QString& itemName, std::function<bool()> handler)
{
    // The wrapper drops the index, which such handlers do not take.
    m_menuHandlers.insert(itemName, [handler = std::move(handler)](int) { return handler(); });
}

void Window::addMenuHandler(const QString& itemName, MenuHandler handler)
{
    m_menuHandlers.insert(itemName, std::move(handler));
}

// `handled` tells a missing handler apart from one that returned false.
bool Window::runMenuHandler(const QString& itemName, int index, bool& handled)
{
    const auto it = m_menuHandlers.constFind(itemName);
    if (it == m_menuHandlers.constEnd()) {
        handled = false;
        return false;
    }
    handled = true;
    // A copy, because closing the window would destroy the map the handler lives in while it runs.
    const MenuHandler handler = *it;  // the handler may close this window
    return handler(index);
}

bool Window::pressDefaultButton()
{
    // The first enabled, visible default button in registration order is pushed.
    for (Control* c : m_controls) {
        auto* b = qobject_cast<PushButton*>(c);
        if (b && b->Default() && b->Enabled() && b->Visible()) {
            b->Push();
            return true;
        }
    }
    return false;
}

bool Window::pressEscapeButton()
{
    // An explicitly set escape button comes first; otherwise the first enabled, visible Cancel
    // button in registration order.
    if (m_escapeButton && m_escapeButton->Enabled() && m_escapeButton->Visible()) {
        m_escapeButton->Push();
        return true;
    }
    for (Control* c : m_controls) {
        auto* b = qobject_cast<PushButton*>(c);
        if (b && b->Cancel() && b->Enabled() && b->Visible()) {
            b->Push();
            return true;
        }
    }
    return false;
}

namespace {
// The text a key press stands for: its character, or the character codes the arrow keys have
// always had in KeyDown.
QString keyText(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        // Keys with no text, such as modifiers alone, give an empty string, and raiseKeyDown then
        // raises nothing.
        return event.text();
    }
}
}  // namespace

bool Window::raiseKeyDown(const QKeyEvent& event)
{
    const QString key = keyText(event);
    if (key.isEmpty() || m_closed)
        return false;
    // The repeat flag holds only while Event_KeyDown runs, so handlers can read it, and is cleared
    // after.
    m_keyAutoRepeat = m_keyRepeat.isRepeat(event);
    const bool consumed = guardedResult<bool>(false, [&] { return Event_KeyDown(key); });
    m_keyAutoRepeat = false;
    return consumed;
}

void Window::openAndShow()
{
    // An index, not an iterator, because an Open handler may register controls and grow the
    // vector; the loop stops once a handler closes the window.
    for (size_t i = 0; i < m_controls.size() && !m_closed; ++i) {
        Control* c = m_controls[i];
        guarded([c] { c->raiseOpen(); });
    }
    // Controls open first, then the window, and it is shown only if still open and its layout asks
    // to be visible.
    if (!m_closed)
        guarded([this] { Event_Open(); });
    if (!m_closed && m_layout.visible)
        Show();
}

QWidget* Window::widget() const
{
    // The client area, which controls are placed on; the frame is given by frameWidget.
    return m_client;
}

QWidget* Window::frameWidget() const
{
    return m_frame;
}

void Window::PaintStretchedBackdrop(Graphics& g, const PicturePtr& backdrop, int width, int height)
{
    if (!backdrop)
        return;
    // Draws the whole picture stretched to width by height from the top left.
    g.DrawPicture(backdrop, 0, 0, width, height, 0, 0, backdrop->Width(), backdrop->Height());
}

}  // namespace platform
