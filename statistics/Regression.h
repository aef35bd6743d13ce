#pragma once

#include <cstdint>
#include <span>

// The statistics of a set of samples (x, y) and the least-squares line y = slope·x + intercept.
// Variances are population variances (divided by n, not n − 1); sxy is the plain sum of the
// products of the deviations, not divided by n.
struct Regression {
    double sumX = 0;
    double sumY = 0;
    double meanX = 0;
    double meanY = 0;
    double varianceX = 0;
    double varianceY = 0;
    double deviationX = 0;
    double deviationY = 0;
    double sxy = 0;
    double slope = 0;
    double intercept = 0;
    double correlation = 0;
};

// Fits the first n samples. Every sum runs in ascending order and every division by n divides by n
// as a double, so the results are the same to the last bit wherever they are computed. A count of
// 0 or less reads no sample and gives the IEEE results of those divisions (NaN, -0), never a fault.
Regression regress(std::span<const double> x, std::span<const double> y, std::int32_t n);
