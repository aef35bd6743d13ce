#pragma once

#include "platform/Window.h"
#include "tests/support/Pixels.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <utility>

// A window for tests of the platform: its controls are made from outside, its Paint event runs
// whatever the test gives it.
class TestWindow : public platform::Window {
public:
    explicit TestWindow(const platform::WindowLayout& layout)
        : Window(layout)
    {
    }

    template <class C, class... Args>
    C* make(const QString& name, platform::Bounds bounds, platform::Locks locks = {}, Args&&... args)
    {
        return add<C>(name, bounds, locks, std::forward<Args>(args)...);
    }

    std::function<void(platform::Graphics&)> paint;
    void Event_Paint(platform::Graphics& g) override
    {
        if (paint)
            paint(g);
    }
};

// What the client area of a window shows now, controls and drawing straight on the window included.
inline QImage grabClient(const platform::Window& window)
{
    return window.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
