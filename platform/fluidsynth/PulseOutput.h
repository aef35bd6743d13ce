#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;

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

    // Why connect() failed.
    enum class Failure {
        none,
        unreachable,  // no server there: another output may be tried
        silent,       // a server took the connection and did not answer in time
        abandoned,    // abandon() was called
    };

    PulseOutput(const Shape& shape, Render render, void* context);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

    // Connects to the server (PULSE_SERVER and the client configuration say which) and starts the
    // stream; false, with the reason, when it cannot be reached or has not answered within
    // `deadline`. libpulse's own time-out is far longer, and a hung server would hold its caller
    // that long. Once.
    bool connect(std::chrono::milliseconds deadline, std::string* error);
    Failure failure() const { return m_failure; }

    // From any thread: a connect() in progress, or still to come, gives up at once.
    void abandon();

private:
    bool waitUntilReady(std::string* error);
    bool gaveUp(std::string* error);
    void fill(size_t bytes);
    static void onContextState(pa_context*, void* self);
    static void onStreamState(pa_stream*, void* self);
    static void onWritable(pa_stream*, size_t bytes, void* self);
    static void onDeadline(struct pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self);

    Shape m_shape;
    Render m_render;
    void* m_context;
    pa_threaded_mainloop* m_loop = nullptr;
    pa_context* m_server = nullptr;
    pa_stream* m_stream = nullptr;
    pa_time_event* m_deadline = nullptr;
    long long m_deadlineMs = 0;
    bool m_deadlinePassed = false;  // with the loop locked
    std::atomic<bool> m_abandoned = false;
    Failure m_failure = Failure::none;
    bool m_prioritySet = false;
    std::vector<float> m_left, m_right;  // the render's, reused: no allocation once the stream runs
};
