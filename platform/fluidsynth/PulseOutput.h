#pragma once

#include <memory>
#include <string>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

// A stream to the PulseAudio server that renders what the server asks for as it asks, on the one
// thread that also talks to the server. The library's simple interface needs two threads, its
// own and the renderer's, and the sound reaches the server only when both are scheduled in time:
// on a busy machine the one at ordinary priority was not, and the sink played silence.
class PulseOutput {
public:
    // Fills `frames` frames of two channels, each in its own buffer.
    using Render = bool (*)(void* context, int frames, float* left, float* right);

    struct Shape {
        double sampleRate;
        int bufferFrames;   // what the server keeps queued: the output's latency
        int requestFrames;  // how much it asks for at a time, once that much has played
        int realtimePriority;  // of the rendering thread, where the system allows it; 0: none
    };

    // Connects and starts the stream; null, with the reason, when the server cannot be reached.
    static std::unique_ptr<PulseOutput> open(const Shape& shape, Render render, void* context, std::string* error);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

private:
    PulseOutput(const Shape& shape, Render render, void* context);
    bool connect(std::string* error);
    bool waitUntilReady(std::string* error);
    void fill(size_t bytes);
    static void onContextState(pa_context*, void* self);
    static void onStreamState(pa_stream*, void* self);
    static void onWritable(pa_stream*, size_t bytes, void* self);

    Shape m_shape;
    Render m_render;
    void* m_context;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_server = nullptr;
    pa_stream* m_stream = nullptr;
    bool m_prioritySet = false;
    std::vector<float> m_left, m_right;  // the render's, reused: no allocation once the stream runs
};
