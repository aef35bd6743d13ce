#include "accessories/ClockFace.h"

#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/System.h"
#include "platform/Text.h"

#include <cmath>

namespace {

// The clock has always turned its hands with these rounded values of pi and pi / 2; with them the
// hands land exactly on the tips users have seen at 0, 15, 30 and 45 minutes.
constexpr double kPi = 3.14;
constexpr double kQuarterTurn = 1.57;
constexpr int kMinuteHandLength = 40;
constexpr int kHourHandLength = 30;

QPoint tipAt(double angle, int length)
{
    return QPoint(platform::toInt32(std::cos(angle) * length + ClockFace::kCentre.x()),
                  platform::toInt32(std::sin(angle) * length + ClockFace::kCentre.y()));
}

// Two lines, from just above and just left of the centre, thicken the hand near the middle.
void drawHand(platform::Graphics& g, QPoint tip)
{
    const QPoint c = ClockFace::kCentre;
    g.DrawLine(c.x(), c.y() - 1, tip.x(), tip.y());
    g.DrawLine(c.x() - 1, c.y(), tip.x(), tip.y());
}

}  // namespace

QPoint ClockFace::minuteHandTip(int minute)
{
    const double angle = minute * kPi / 30 - kQuarterTurn;
    return tipAt(angle, kMinuteHandLength);
}

QPoint ClockFace::hourHandTip(int hour, int minute)
{
    const double angle = (hour * 30 + minute / 2.0) * kPi / 180 - kQuarterTurn;
    return tipAt(angle, kHourHandLength);
}

QString ClockFace::dateTimeText(const platform::DateTime& moment)
{
    return moment.ShortDate() + QStringLiteral("  ") + moment.ShortTime();
}

void ClockFace::paint(platform::Graphics& g, const platform::DateTime& moment)
{
    const QPoint minuteTip = minuteHandTip(moment.Minute());
    const QPoint hourTip = hourHandTip(moment.Hour(), moment.Minute());
    const int cx = kCentre.x();
    const int cy = kCentre.y();

    g.setForeColor(platform::RGB(255, 128, 64));
    g.DrawOval(32, 4, 100, 100);
    g.DrawString(QStringLiteral("9"), cx - 45, cy + 3, 0, false);
    g.DrawString(QStringLiteral("3"), cx + 40, cy + 3, 0, false);
    g.DrawString(QStringLiteral("12"), cx - 5, cy - 37, 0, false);
    g.DrawString(QStringLiteral("6"), cx - 3, cy + 45, 0, false);
    g.DrawString(dateTimeText(moment), 35, 135, 0, false);
    drawHand(g, minuteTip);
    drawHand(g, hourTip);
}
