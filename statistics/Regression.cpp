#include "statistics/Regression.h"

#include <cmath>
#include <cstddef>

Regression regress(std::span<const double> x, std::span<const double> y, std::int32_t n)
{
    const std::size_t count = n > 0 ? static_cast<std::size_t>(n) : 0;
    const double size = static_cast<double>(n);
    Regression r;

    for (std::size_t i = 0; i < count; ++i) {
        r.sumX += x[i];
        r.sumY += y[i];
    }
    r.meanX = r.sumX / size;
    r.meanY = r.sumY / size;

    double sxx = 0;
    double syy = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sxx += (x[i] - r.meanX) * (x[i] - r.meanX);
        syy += (y[i] - r.meanY) * (y[i] - r.meanY);
    }
    r.varianceX = sxx / size;
    r.varianceY = syy / size;
    r.deviationX = std::pow(r.varianceX, 0.5);
    r.deviationY = std::pow(r.varianceY, 0.5);

    for (std::size_t i = 0; i < count; ++i)
        r.sxy += (x[i] - r.meanX) * (y[i] - r.meanY);

    r.slope = r.sxy / sxx;
    r.intercept = r.meanY - r.slope * r.meanX;
    // The product-moment correlation, in this order: (sdx·sdy)·n is √(Sxx·Syy) up to rounding, and
    // the shown coefficient is the one this order gives (0.9999999999999998 for some exact lines).
    r.correlation = r.sxy / ((r.deviationX * r.deviationY) * size);
    return r;
}
