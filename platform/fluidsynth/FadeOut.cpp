#include "platform/fluidsynth/FadeOut.h"

#include <algorithm>
#include <cmath>
#include <numbers>

FadeOut::FadeOut(double sampleRate, double seconds)
    : m_length(std::max<int64_t>(1, std::llround(sampleRate * seconds)))
{
}

void FadeOut::reset()
{
    m_started = false;
    m_framesFaded = 0;
}

void FadeOut::process(float* left, float* right, int frames)
{
    if (!m_started.load(std::memory_order_relaxed))
        return;
    int64_t done = m_framesFaded.load(std::memory_order_relaxed);
    for (int i = 0; i < frames; ++i, ++done) {
        // Half a cosine: its slope is zero where it leaves full level and where it reaches silence,
        // so neither end adds a click of its own.
        const double gain = done < m_length ? 0.5 * (1 + std::cos(std::numbers::pi * done / m_length)) : 0.0;
        left[i] *= static_cast<float>(gain);
        right[i] *= static_cast<float>(gain);
    }
    m_framesFaded.store(done);
}
