#include "platform/fluidsynth/PulseOutput.h"

#include <pulse/pulseaudio.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kChannels = 2;
constexpr size_t kFrameBytes = kChannels * sizeof(float);

std::string reasonOf(pa_context* server)
{
    return pa_strerror(pa_context_errno(server));
}

}  // namespace

PulseOutput::PulseOutput(const Shape& shape, Render render, void* context)
    : m_shape(shape)
    , m_render(render)
    , m_context(context)
    , m_loop(pa_threaded_mainloop_new())  // now, so that abandon() always has it to wake
{
}

PulseOutput::~PulseOutput()
{
    if (!m_loop)
        return;
    pa_threaded_mainloop_lock(m_loop);
    if (m_deadline)
        pa_threaded_mainloop_get_api(m_loop)->time_free(m_deadline);
    if (m_stream) {
        pa_stream_set_write_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    if (m_server) {
        pa_context_set_state_callback(m_server, nullptr, nullptr);
        pa_context_disconnect(m_server);
        pa_context_unref(m_server);
    }
    pa_threaded_mainloop_unlock(m_loop);
    pa_threaded_mainloop_stop(m_loop);
    pa_threaded_mainloop_free(m_loop);
}

bool PulseOutput::connect(std::chrono::milliseconds deadline, std::string* error)
{
    m_failure = Failure::unreachable;
    if (!m_loop) {
        *error = "out of memory";
        return false;
    }
    m_deadlineMs = deadline.count();
    m_server = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "Lumopad");
    if (!m_server) {
        *error = "out of memory";
        return false;
    }
    pa_context_set_state_callback(m_server, onContextState, this);
    // No server of our own is started: a desktop without one plays through ALSA.
    if (pa_context_connect(m_server, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        *error = reasonOf(m_server);
        return false;
    }
    pa_threaded_mainloop_lock(m_loop);
    // The loop's own timer wakes the wait below: the connection is all asynchronous, so nothing in
    // it holds this thread past the deadline.
    m_deadline = pa_context_rttime_new(m_server, pa_rtclock_now() + deadline.count() * PA_USEC_PER_MSEC, onDeadline,
                                       this);
    const bool ready = pa_threaded_mainloop_start(m_loop) >= 0 && waitUntilReady(error);
    if (ready) {
        m_failure = Failure::none;
        pa_threaded_mainloop_get_api(m_loop)->time_free(m_deadline);
        m_deadline = nullptr;
    }
    pa_threaded_mainloop_unlock(m_loop);
    return ready;
}

void PulseOutput::abandon()
{
    m_abandoned = true;
    if (!m_loop)
        return;
    // The waiting thread checks the flag with the loop locked before it waits, so this wakes it
    // whether it waits already or is about to.
    pa_threaded_mainloop_lock(m_loop);
    pa_threaded_mainloop_signal(m_loop, 0);
    pa_threaded_mainloop_unlock(m_loop);
}

// With the loop locked: whether the wait is over for good, with the reason.
bool PulseOutput::gaveUp(std::string* error)
{
    if (m_abandoned) {
        m_failure = Failure::abandoned;
        *error = "abandoned";
        return true;
    }
    if (m_deadlinePassed) {
        m_failure = Failure::silent;
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", m_deadlineMs / 1000.0);
        *error = std::string("the sound server did not answer within ") + seconds + " s";
        return true;
    }
    return false;
}

// With the loop locked: connects the stream once the server has answered, and waits for it to play.
bool PulseOutput::waitUntilReady(std::string* error)
{
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(m_server);
        if (state == PA_CONTEXT_READY)
            break;
        if (!PA_CONTEXT_IS_GOOD(state)) {
            *error = reasonOf(m_server);
            return false;
        }
        if (gaveUp(error))
            return false;
        pa_threaded_mainloop_wait(m_loop);
    }

    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(m_shape.sampleRate), kChannels};
    m_stream = pa_stream_new(m_server, "notes", &spec, nullptr);
    if (!m_stream) {
        *error = reasonOf(m_server);
        return false;
    }
    pa_stream_set_state_callback(m_stream, onStreamState, this);
    pa_stream_set_write_callback(m_stream, onWritable, this);
    pa_buffer_attr attributes{};
    attributes.maxlength = static_cast<uint32_t>(-1);
    attributes.tlength = static_cast<uint32_t>(m_shape.bufferFrames * kFrameBytes);
    attributes.minreq = static_cast<uint32_t>(m_shape.requestFrames * kFrameBytes);
    // Playing starts, and starts again after the server ran dry, as soon as one request is there:
    // waiting to fill the whole buffer again would turn a short stall into a long silence.
    attributes.prebuf = attributes.minreq;
    attributes.fragsize = static_cast<uint32_t>(-1);
    // The latency asked for is the whole way to the speaker: the server shortens the sink's own
    // buffer to suit it.
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(m_stream, nullptr, &attributes, flags, nullptr, nullptr) < 0) {
        *error = reasonOf(m_server);
        return false;
    }
    for (;;) {
        const pa_stream_state_t state = pa_stream_get_state(m_stream);
        if (state == PA_STREAM_READY)
            return true;
        if (!PA_STREAM_IS_GOOD(state)) {
            *error = reasonOf(m_server);
            return false;
        }
        if (gaveUp(error))
            return false;
        pa_threaded_mainloop_wait(m_loop);
    }
}

void PulseOutput::onContextState(pa_context*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->m_loop, 0);
}

void PulseOutput::onStreamState(pa_stream*, void* self)
{
    pa_threaded_mainloop_signal(static_cast<PulseOutput*>(self)->m_loop, 0);
}

void PulseOutput::onDeadline(pa_mainloop_api*, pa_time_event*, const timeval*, void* self)
{
    auto* output = static_cast<PulseOutput*>(self);
    output->m_deadlinePassed = true;
    pa_threaded_mainloop_signal(output->m_loop, 0);
}

void PulseOutput::onWritable(pa_stream*, size_t bytes, void* self)
{
    static_cast<PulseOutput*>(self)->fill(bytes);
}

// On the loop's thread, which is the one that renders: it is raised above ordinary programs at its
// first request, where the system lets it (a process without the right simply goes on without).
void PulseOutput::fill(size_t bytes)
{
    if (!m_prioritySet) {
        m_prioritySet = true;
        if (m_shape.realtimePriority > 0) {
            sched_param priority{};
            priority.sched_priority = m_shape.realtimePriority;
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        }
    }
    while (bytes >= kFrameBytes) {
        void* data = nullptr;
        size_t writable = bytes;
        if (pa_stream_begin_write(m_stream, &data, &writable) < 0 || !data)
            return;
        const int frames = static_cast<int>(std::min(writable, bytes) / kFrameBytes);
        if (m_left.size() < static_cast<size_t>(frames)) {
            m_left.resize(frames);
            m_right.resize(frames);
        }
        auto* out = static_cast<float*>(data);
        if (m_render(m_context, frames, m_left.data(), m_right.data())) {
            for (int i = 0; i < frames; ++i) {
                out[2 * i] = m_left[i];
                out[2 * i + 1] = m_right[i];
            }
        } else {
            std::fill(out, out + frames * kChannels, 0.0f);
        }
        pa_stream_write(m_stream, data, frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= frames * kFrameBytes;
    }
}
