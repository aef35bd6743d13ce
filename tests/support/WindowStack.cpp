/*
 * Reads what the window manager publishes on the root window over a connection of its own to
 * DISPLAY, and moves the pointer and presses buttons through XTEST. bottomToTop and activeWindow
 * both read a root property through windowsOf, which looks up the atom by name on each call.
 * isAbove, isActive, settle and describe compare those lists with idOf, the native id of a
 * window's frame widget. click and drag send their events through fakeMotion and fakeButton, each
 * of which flushes and then waits briefly for the program to react.
 */
#include "tests/support/WindowStack.h"

#include "platform/Application.h"
#include "platform/Window.h"
#include "tests/support/TestWaits.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

// Each change to the stacking or the active window restarts this quiet period: a change 300 ms
// into it means settle runs at least 700 ms from its second phase.
constexpr int kQuietMs = 400;      // how long nothing may change before the windows count as settled
// The window manager answers within a fraction of a second, a few seconds on a busy machine: the
// limit only ends the wait for a state that never comes.
constexpr int kSettleLimitMs = testwait::kHangMs;

}  // namespace

WindowStack::WindowStack()
    : m_connection(xcb_connect(nullptr, nullptr))
{
    // When the connection failed, m_root stays 0.
    if (!xcb_connection_has_error(m_connection))
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
}

WindowStack::~WindowStack()
{
    // Called even when the connection failed, since xcb_connect returns a connection object in
    // either case.
    xcb_disconnect(m_connection);
}

uint32_t WindowStack::atom(const char* name) const
{
    // only_if_exists is 0, so an unknown name is interned rather than answered with none; a failed
    // request yields XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, strlen(name), name), nullptr);
    const uint32_t a = reply ? reply->atom : uint32_t(XCB_ATOM_NONE);
    free(reply);
    return a;
}

QList<uint32_t> WindowStack::windowsOf(const char* property) const
{
    QList<uint32_t> out;
    // The length is in 32-bit units, so at most 4096 windows are read; for a property of another
    // type the value is empty, and so is the list.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, atom(property), XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (reply) {
        const auto* ids = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The value length is in bytes: three windows are 12 bytes, giving a count of 3.
        const int count = xcb_get_property_value_length(reply) / 4;
        for (int i = 0; i < count; ++i)
            out << ids[i];
    }
    free(reply);
    return out;
}

QList<uint32_t> WindowStack::bottomToTop() const
{
    return windowsOf("_NET_CLIENT_LIST_STACKING");
}

uint32_t WindowStack::activeWindow() const
{
    const QList<uint32_t> active = windowsOf("_NET_ACTIVE_WINDOW");
    // A missing or empty _NET_ACTIVE_WINDOW reads as no active window, 0.
    return active.isEmpty() ? 0 : active.first();
}

bool WindowStack::settle(const std::function<bool()>& condition) const
{
    // What holds at the end is told below.
    (void)QTest::qWaitFor([&] { return programSettled() && (!condition || condition()); }, kSettleLimitMs);
    // The total limit starts only here, so one call can wait up to twice kSettleLimitMs.
    QElapsedTimer total;
    total.start();
    QElapsedTimer quiet;
    quiet.start();
    auto state = std::make_pair(bottomToTop(), activeWindow());
    while (quiet.elapsed() < kQuietMs && total.elapsed() < kSettleLimitMs) {
        QTest::qWait(20);
        auto now = std::make_pair(bottomToTop(), activeWindow());
        if (now != state) {
            state = std::move(now);
            quiet.restart();
        }
    }
    // Asked again because the state may have changed during the quiet phase; with no condition,
    // the result is always true.
    return !condition || condition();
}

bool WindowStack::programSettled() const
{
    platform::Application* app = platform::Application::instance();
    // With no application, there is nothing of the program's to wait for.
    if (!app)
        return true;
    const QList<uint32_t> managed = bottomToTop();
    for (const platform::Window* w : app->windows()) {
        // A shown window missing from the stacking list is one the manager has not yet taken.
        if (w->isVisible() && !managed.contains(idOf(*w)))
            return false;
    }
    const platform::Window* front = app->frontWindow();
    return !front || isActive(*front);
}

uint32_t WindowStack::idOf(const platform::Window& window)
{
    return static_cast<uint32_t>(window.frameWidget()->winId());
}

QPoint WindowStack::titleBarOf(const platform::Window& window) const
{
    const QWidget* frame = window.frameWidget();
    (void)QTest::qWaitFor([frame] { return frame->frameGeometry().top() < frame->geometry().top(); }, kSettleLimitMs);
    const QRect outer = frame->frameGeometry();
    const QRect inner = frame->geometry();
    // x is the frame's centre, away from the buttons at the ends; y lies halfway between the outer
    // and inner tops, e.g. outer 20 and inner 44 give 32.
    return {outer.center().x(), (outer.top() + inner.top()) / 2};
}

bool WindowStack::isAbove(const platform::Window& upper, const platform::Window& lower) const
{
    const QList<uint32_t> stack = bottomToTop();
    const qsizetype up = stack.indexOf(idOf(upper));
    const qsizetype low = stack.indexOf(idOf(lower));
    // A window that is not in the list is above nothing and below nothing.
    return up >= 0 && low >= 0 && up > low;
}

bool WindowStack::isActive(const platform::Window& window) const
{
    return activeWindow() == idOf(window);
}

QRect WindowStack::screenRect(const platform::Window& window) const
{
    const uint32_t id = idOf(window);
    xcb_get_geometry_reply_t* size =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr);
    // get_geometry is relative to the parent (the manager's frame), so the origin is translated to
    // the root to get screen coordinates.
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        m_connection, xcb_translate_coordinates(m_connection, id, m_root, 0, 0), nullptr);
    QRect rect;
    // If either reply is missing, the result is an empty QRect.
    if (size && origin)
        rect = QRect(origin->dst_x, origin->dst_y, size->width, size->height);
    free(size);
    free(origin);
    return rect;
}

QString WindowStack::titleOf(uint32_t window) const
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 256),
        nullptr);
    // With no name, the id in hex stands in: window 255 reads "0xff".
    QString title = QStringLiteral("0x%1").arg(window, 0, 16);
    if (reply && xcb_get_property_value_length(reply) > 0)
        title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                  xcb_get_property_value_length(reply));
    free(reply);
    return title;
}

QString WindowStack::describe() const
{
    QStringList titles;
    for (uint32_t w : bottomToTop())
        titles << titleOf(w);
    const uint32_t active = activeWindow();
    return titles.join(QStringLiteral(" < ")) + QStringLiteral("; active: ")
        + (active ? titleOf(active) : QStringLiteral("none"));
}

void WindowStack::fakeMotion(QPoint at) const
{
    // With detail 0, the motion is absolute, to root coordinates that are cut to 16 bits.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<int16_t>(at.x()),
                        static_cast<int16_t>(at.y()), 0);
    xcb_flush(m_connection);
    QTest::qWait(30);
}

void WindowStack::fakeButton(bool press) const
{
    // Detail 1 is the first, left button; the pointer stays where fakeMotion put it.
    xcb_test_fake_input(m_connection, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0,
                        0, 0);
    xcb_flush(m_connection);
    QTest::qWait(30);
}

void WindowStack::click(QPoint at) const
{
    fakeMotion(at);
    fakeButton(true);
    fakeButton(false);
}

void WindowStack::drag(QPoint from, QPoint to) const
{
    fakeMotion(from);
    fakeButton(true);
    // In steps, as a hand moves: the window manager starts a move only past its drag threshold.
    constexpr int kSteps = 8;
    // Point i is from plus i eighths of the way: from (0,0) to (80,40), the first step goes to
    // (10,5).
    for (int i = 1; i <= kSteps; ++i)
        fakeMotion(from + (to - from) * i / kSteps);
    fakeButton(false);
}
