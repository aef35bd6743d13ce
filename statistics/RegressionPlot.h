#pragma once

#include <QLine>
#include <QPoint>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform {
class Graphics;
}

// What the regression graph plots: the fitted line and the samples.
struct PlotData {
    double slope = 0;
    double intercept = 0;
    std::int32_t count = 0;  // samples to plot; 0 or less plots none
    std::span<const double> x;
    std::span<const double> y;
};

// One axis label: its text and the start of its baseline.
struct PlotLabel {
    QString text;
    QPoint baseline;
};

// Where the regression graph puts things, and its drawing. The data origin lies at pixel (100, 300);
// one 50-pixel grid step stands for k data units on both axes, and y grows upwards.
class RegressionPlot {
public:
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 400;

    static double pixelX(double x, double k);
    static double pixelY(double y, double k);
    // The fitted line across the whole width, from X = 0 to X = 500 (data x from −2k to 8k). Its
    // heights are converted as every pixel is, so they saturate and may lie far off the plot.
    static QLine fittedLine(double slope, double intercept, double k);
    // The top-left corner of the 4 x 4 dot of a sample at the given pixel.
    static QPoint dotCorner(double pixelX, double pixelY);
    // The numbers along the x axis (1k to 7k), then those along the y axis (1k to 6k).
    static std::vector<PlotLabel> axisLabels(double k);
    // The scale that a caption of the scale box stands for ("x5" is 1, "x100" is 20); none for a
    // text that is no caption.
    static std::optional<double> scaleOf(const QString& caption);

    // Draws the grid and the labels in the surface's colour and pen, then the line and the dots in
    // their own. The pixel of each plotted sample goes to gx and gy.
    static void paint(platform::Graphics& g, const PlotData& data, double k, std::span<double> gx,
                      std::span<double> gy);
};
