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

// One line of the file: a property of a window reached through its accessor whenever it is used.
struct Line {
    platform::Window& (*window)();
    Property property;
};

template <class W>
platform::Window& accessor()
{
    return W::instance();
}

constexpr std::array<Line, 12> kLines{{
    {accessor<TextWindow>, Property::Height},
    {accessor<TextWindow>, Property::Width},
    {accessor<TextWindow>, Property::Top},
    {accessor<TextWindow>, Property::Left},
    {accessor<Clock1>, Property::Height},
    {accessor<Clock1>, Property::Width},
    {accessor<Clock1>, Property::Top},
    {accessor<Clock1>, Property::Left},
    {accessor<CanvasWindow>, Property::Height},
    {accessor<CanvasWindow>, Property::Width},
    {accessor<CanvasWindow>, Property::Top},
    {accessor<CanvasWindow>, Property::Left},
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
    for (const Line& line : kLines) {
        const std::int32_t value = platform::toInt32(platform::Val(stream->readLine()));
        setValue(line.window(), line.property, value);
    }
    stream->close();

    // Whatever the file held, every start ends with the windows in these places.
    place(TextWindow::instance(), {55, 60, 575, 549});
    place(Clock1::instance(), {40, 640, 171, 146});
    place(CanvasWindow::instance(), {245, 595, 219, 219});
    CanvasWindow::instance().Close();
}
