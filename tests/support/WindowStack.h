#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>

struct xcb_connection_t;

namespace platform {
class Window;
}

// The stacking of the windows as the window manager reports it on the X server
// (_NET_CLIENT_LIST_STACKING, _NET_ACTIVE_WINDOW), and the user's mouse as the server sees it (the
// XTEST extension), so that the window manager's own bindings react to it. Connects to DISPLAY.
class WindowStack {
public:
    WindowStack();
    ~WindowStack();
    WindowStack(const WindowStack&) = delete;
    WindowStack& operator=(const WindowStack&) = delete;

    // Managed client windows, bottom first.
    QList<uint32_t> bottomToTop() const;
    uint32_t activeWindow() const;

    // Lets the application and the window manager work until they are done, so that a check sees
    // where things end and not a step on the way: waits (a few seconds at most, however slowly the
    // machine runs) until the manager has every shown window of the program, the program's front
    // window is the active one and the given condition holds, then until the stacking and the
    // active window have stayed the same for a while. Tells whether the condition holds at the end.
    bool settle(const std::function<bool()>& condition = {}) const;

    bool isAbove(const platform::Window& upper, const platform::Window& lower) const;
    // Where the window is on the screen as the X server has it (menu bar included).
    QRect screenRect(const platform::Window& window) const;
    bool isActive(const platform::Window& window) const;
    // "bottom < ... < top; active: title", by the windows' titles: for failure messages.
    QString describe() const;

    // A press and release of the left button at a point of the screen.
    void click(QPoint at) const;
    // The left button pressed at one point, the pointer moved to another, and released there.
    void drag(QPoint from, QPoint to) const;

    // A point on the title bar that the window manager draws, away from its buttons and menu icon
    // (once the manager has told the window how wide its frame is).
    QPoint titleBarOf(const platform::Window& window) const;

    static uint32_t idOf(const platform::Window& window);

private:
    uint32_t atom(const char* name) const;
    QList<uint32_t> windowsOf(const char* property) const;
    QString titleOf(uint32_t window) const;
    bool programSettled() const;
    void fakeMotion(QPoint at) const;
    void fakeButton(bool press) const;

    xcb_connection_t* m_connection = nullptr;
    uint32_t m_root = 0;
};
