#include "shell/SettingsFile.h"

#include "accessories/CanvasWindow.h"
#include "accessories/Clock1.h"
#include "editor/TextWindow.h"
#include "platform/Errors.h"
#include "platform/FolderItem.h"
#include "platform/Text.h"
#include "shell/WindowPlacement.h"

#include <array>

const QString SettingsFile::fileName = QStringLiteral("lumopadsettings");

namespace {

enum class Property { Height, Width, Top, Left };

// One line of the file: a property of a window. The quit reaches the window through its accessor
// whenever it is used; the start only when it is open.
struct Line {
    platform::Window& (*window)();
    platform::Window* (*openWindow)();  // the window if it is open, never making it
    Property property;
};

template <class W>
platform::Window& accessor()
{
    return W::instance();
}

template <class W>
platform::Window* openInstance()
{
    return W::existing();
}

template <class W>
constexpr Line line(Property p)
{
    return {accessor<W>, openInstance<W>, p};
}

constexpr std::array<Line, 12> kLines{{
    line<TextWindow>(Property::Height),
    line<TextWindow>(Property::Width),
    line<TextWindow>(Property::Top),
    line<TextWindow>(Property::Left),
    line<Clock1>(Property::Height),
    line<Clock1>(Property::Width),
    line<Clock1>(Property::Top),
    line<Clock1>(Property::Left),
    line<CanvasWindow>(Property::Height),
    line<CanvasWindow>(Property::Width),
    line<CanvasWindow>(Property::Top),
    line<CanvasWindow>(Property::Left),
}};

int valueOf(const platform::Window& w, Property p)
{
    switch (p) {
    case Property::Height:
        return w.Height();
    case Property::Width:
        return w.Width();
    case Property::Top:
        return w.Top();
    case Property::Left:
        return w.Left();
    }
    return 0;
}

// The window keeps sizes within its minimum and maximum and positions within the screen
// coordinates, so whatever the file holds, it is a geometry the window can take.
void setValue(platform::Window& w, Property p, int value)
{
    switch (p) {
    case Property::Height:
        w.setHeight(value);
        break;
    case Property::Width:
        w.setWidth(value);
        break;
    case Property::Top:
        w.setTop(value);
        break;
    case Property::Left:
        w.setLeft(value);
        break;
    }
}

platform::FolderItem settingsItem()
{
    return platform::GetFolderItem(QString()).child(SettingsFile::fileName);
}

}  // namespace

void SettingsFile::write()
{
    const auto stream = settingsItem().createTextFile();
    platform::TextOutputStream& out = platform::deref(stream.get(), "the settings file cannot be created");
    for (const Line& line : kLines)
        out.writeLine(platform::Str(valueOf(line.window(), line.property)));
    out.close();
}

void SettingsFile::read()
{
    const auto stream = settingsItem().openAsTextFile();
    if (!stream)
        return;
    // Past the end of a short file a line reads as empty text, which Val makes 0: the window takes
    // its smallest size or the screen's edge until the fixed geometry below replaces it.
    // The lines go to the windows that are open: the start has opened the editor and the clock.
    // The viewer is closed, and stays closed whatever the file says: its lines are read past
    // rather than making the window (with its movie player) only to close it again.
    for (const Line& line : kLines) {
        const std::int32_t value = platform::toInt32(platform::Val(stream->readLine()));
        if (platform::Window* window = line.openWindow())
            setValue(*window, line.property, value);
    }
    stream->close();

    // Whatever the file held, every start ends with the windows in these places.
    place(TextWindow::instance(), {55, 60, 575, 549});
    place(Clock1::instance(), {40, 640, 171, 146});
    if (CanvasWindow* viewer = CanvasWindow::existing()) {
        place(*viewer, {245, 595, 219, 219});
        viewer->Close();
    }
}
