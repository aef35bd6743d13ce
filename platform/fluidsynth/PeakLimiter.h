#pragma once

// Keeps the synthesiser's output below full scale. The gain that makes one note loud enough would
// let a chord of loud notes clip, and a sound server turns clipped floats into harsh distortion. A
// sample that would pass the ceiling lowers the gain at once; the gain then recovers over about a
// tenth of a second, so a single note of ordinary loudness passes unchanged.
class PeakLimiter {
public:
    explicit PeakLimiter(double sampleRate);

    // Limits two channels of `frames` samples in place.
    void process(float* left, float* right, int frames);

private:
    float m_gain = 1.0f;
    float m_recovery;  // the share of the way back to unity gain made per frame
};
