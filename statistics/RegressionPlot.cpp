#include "statistics/RegressionPlot.h"

#include "platform/Application.h"
#include "platform/Color.h"
#include "platform/Graphics.h"
#include "platform/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

using platform::toInt32;

namespace {

constexpr int kStep = 50;
constexpr double kOriginX = 100;
constexpr double kOriginY = 300;
const platform::Color kLineColor = platform::RGB(100, 46, 90);
const platform::Color kDotColor = platform::RGB(100, 58, 34);

// Coordinates handed to the painter stay within this distance of the plot: far beyond it nothing
// shows, and saturated pixels near the Int32 limits would overflow the painter's arithmetic.
constexpr int kFarthest = 1 << 14;

bool withinReach(QPoint p)
{
    // Compared without std::abs, which has no result for the saturated lowest Int32.
    return p.x() >= -kFarthest && p.x() <= kFarthest && p.y() >= -kFarthest && p.y() <= kFarthest;
}

// The part of a line that lies within reach (Liang-Barsky), or none. A line that lies within reach
// is returned as it is, so that every ordinary line keeps its exact pixels.
std::optional<QLine> withinReach(const QLine& line)
{
    if (withinReach(line.p1()) && withinReach(line.p2()))
        return line;
    const double x1 = line.x1();
    const double y1 = line.y1();
    const double dx = double(line.x2()) - x1;
    const double dy = double(line.y2()) - y1;
    double from = 0;
    double to = 1;
    const std::array<std::pair<double, double>, 4> edges{{
        {-dx, x1 + kFarthest},
        {dx, kFarthest - x1},
        {-dy, y1 + kFarthest},
        {dy, kFarthest - y1},
    }};
    for (const auto& [p, q] : edges) {
        if (p == 0) {
            if (q < 0)
                return std::nullopt;
            continue;
        }
        const double t = q / p;
        if (p < 0)
            from = std::max(from, t);
        else
            to = std::min(to, t);
        if (from > to)
            return std::nullopt;
    }
    return QLine(toInt32(std::round(x1 + from * dx)), toInt32(std::round(y1 + from * dy)),
                 toInt32(std::round(x1 + to * dx)), toInt32(std::round(y1 + to * dy)));
}

}  // namespace

double RegressionPlot::pixelX(double x, double k)
{
    return (x * kStep) / k + kOriginX;
}

double RegressionPlot::pixelY(double y, double k)
{
    return ((-y) * kStep) / k + kOriginY;
}

QLine RegressionPlot::fittedLine(double slope, double intercept, double k)
{
    const double atIntercept = kOriginY - (kStep * intercept) / k;
    const double left = atIntercept + 100 * slope;
    const double right = atIntercept - 400 * slope;
    return QLine(0, toInt32(left), kWidth, toInt32(right));
}

QPoint RegressionPlot::dotCorner(double pixelX, double pixelY)
{
    return QPoint(toInt32(pixelX - 2), toInt32(pixelY - 2));
}

std::vector<PlotLabel> RegressionPlot::axisLabels(double k)
{
    std::vector<PlotLabel> labels;
    for (int i = 1; i <= 7; ++i)
        labels.push_back({platform::Str(double(i) * k), QPoint(kStep * i + 87, 315)});
    // 85 less a sliver that no scale makes as large as a pixel: the y labels stand at one x.
    const int yLabelsLeft = toInt32(85 - std::pow(k + 15, -3));
    for (int i = 1; i <= 6; ++i)
        labels.push_back({platform::Str(double(i) * k), QPoint(yLabelsLeft, 310 - kStep * i)});
    return labels;
}

std::optional<double> RegressionPlot::scaleOf(const QString& caption)
{
    static const std::array<std::pair<const char*, double>, 6> scales{{
        {"x5", 1},
        {"x10", 2},
        {"x100", 20},
        {"x1000", 200},
        {"x10000", 2000},
        {"x100000", 20000},
    }};
    for (const auto& [text, k] : scales) {
        if (platform::TextEquals(caption, QLatin1String(text)))
            return k;
    }
    return std::nullopt;
}

void RegressionPlot::paint(platform::Graphics& g, const PlotData& data, double k, std::span<double> gx,
                           std::span<double> gy)
{
    for (int i = 1; i <= 9; ++i) {
        g.DrawLine(kStep * i, 0, kStep * i, kHeight);
        platform::Application::DoEvents();
    }
    for (int i = 1; i <= 7; ++i) {
        g.DrawLine(0, kStep * i, kWidth, kStep * i);
        platform::Application::DoEvents();
    }
    for (const PlotLabel& label : axisLabels(k))
        g.DrawString(label.text, label.baseline.x(), label.baseline.y());

    g.setForeColor(kLineColor);
    g.setPenHeight(2);
    g.setPenWidth(2);
    if (const auto line = withinReach(fittedLine(data.slope, data.intercept, k)))
        g.DrawLine(line->x1(), line->y1(), line->x2(), line->y2());

    g.setForeColor(kDotColor);
    const std::size_t room = std::min({data.x.size(), data.y.size(), gx.size(), gy.size()});
    const std::size_t count = data.count > 0 ? std::min(std::size_t(data.count), room) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        gx[i] = pixelX(data.x[i], k);
        gy[i] = pixelY(data.y[i], k);
        if (const QPoint corner = dotCorner(gx[i], gy[i]); withinReach(corner))
            g.FillOval(corner.x(), corner.y(), 4, 4);
        platform::Application::DoEvents();
    }
}
