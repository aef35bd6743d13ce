#pragma once

#include "platform/Synthesizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

constexpr int kRenderedSampleRate = 44100;  // the engine's

// The loudest sample of the next `seconds` the synthesiser renders offline, or NaN when it rendered
// nothing, so that every comparison with it fails: an engine that gives nothing never passes for
// silence.
inline float peakOfNextSound(platform::Synthesizer& synth, double seconds)
{
    const int frames = static_cast<int>(seconds * kRenderedSampleRate);
    std::vector<float> left(frames, NAN), right(frames, NAN);
    if (!synth.render(frames, left.data(), right.data()))
        return NAN;
    float peak = 0;
    for (int i = 0; i < frames; ++i) {
        if (std::isnan(left[i]) || std::isnan(right[i]))
            return NAN;
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    }
    return peak;
}
