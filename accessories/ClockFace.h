#pragma once

#include <QPoint>
#include <QString>

namespace platform {
class DateTime;
class Graphics;
}  // namespace platform

// The clock's face: where its hands end at a given time, its date-and-time line, and the whole
// drawing of the dial. It needs a drawing surface, not a window.
class ClockFace {
public:
    // The hands turn about this point, which is not the dial's centre (82, 54).
    static constexpr QPoint kCentre{80, 55};

    static QPoint minuteHandTip(int minute);
    // The hour runs 0..23 and is not reduced to 12; the hand moves half a degree a minute.
    static QPoint hourHandTip(int hour, int minute);
    // The short date, two spaces, the short time.
    static QString dateTimeText(const platform::DateTime& moment);

    // Draws the dial, the numerals, the date-and-time line and the hands in the clock's orange.
    // The black around them is the window's own background.
    static void paint(platform::Graphics& g, const platform::DateTime& moment);
};
