#pragma once

#include <atomic>
#include <cstdint>

// Takes the synthesiser's output down to silence over a few tens of milliseconds before the output
// closes: cut in one sample, a note sounding then clicks. The thread that closes the output asks
// for it and waits until the renderer has played it out; the renderer applies it to what it renders.
class FadeOut {
public:
    FadeOut(double sampleRate, double seconds);

    // Any thread: the next frames rendered fade, and everything after them is silence.
    void start() { m_started = true; }
    // Any thread, once nothing renders: the output plays at full again.
    void reset();
    // Any thread: the fade and `frames` frames of silence after it have been rendered.
    bool renderedWith(int frames) const { return m_framesFaded.load() >= m_length + frames; }
    // Any thread: how far the renderer has got since the fade started.
    int64_t framesFaded() const { return m_framesFaded.load(); }

    // On the rendering thread: two channels of `frames` samples, in place.
    void process(float* left, float* right, int frames);

private:
    const int64_t m_length;  // frames
    std::atomic<bool> m_started = false;
    std::atomic<int64_t> m_framesFaded = 0;  // written by the rendering thread only
};
