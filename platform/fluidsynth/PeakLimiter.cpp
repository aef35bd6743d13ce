#include "platform/fluidsynth/PeakLimiter.h"

#include <algorithm>
#include <cmath>

namespace {

// Half a decibel below full scale: the sound server's resampling can overshoot a little.
constexpr float kCeiling = 0.944f;
constexpr double kRecoverySeconds = 0.1;

}  // namespace

PeakLimiter::PeakLimiter(double sampleRate)
    : m_recovery(static_cast<float>(1.0 - std::exp(-1.0 / (kRecoverySeconds * sampleRate))))
{
}

void PeakLimiter::process(float* left, float* right, int frames)
{
    for (int i = 0; i < frames; ++i) {
        const float peak = std::max(std::fabs(left[i]), std::fabs(right[i]));
        const float allowed = peak > kCeiling ? kCeiling / peak : 1.0f;
        m_gain = std::min(allowed, m_gain + (1.0f - m_gain) * m_recovery);
        left[i] *= m_gain;
        right[i] *= m_gain;
    }
}
