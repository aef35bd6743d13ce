/*
 * Listens through PulseAudio's simple API to what the default sink plays, on a listener thread
 * that reads 64-frame stereo float blocks. For each block it keeps an estimated start time and the
 * first frame louder than -60 dBFS. Blocks older than 30 seconds are dropped and counted, so a
 * block has a running number that survives the drops. soundAfter and waitForSilence sleep on a
 * condition variable that the listener signals after each block. startRecording and takeRecording
 * gather per-frame peak levels, which countDropouts scans for runs of exact zeros. The destructor
 * stops the thread and joins it before freeing the stream.
 */
#include "bench/SinkMonitor.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kFramesPerRead = 64;  // 1.5 ms: the time resolution of the figures
constexpr float kAudible = 1e-3f;   // -60 dBFS: the sinks here play digital silence between notes
constexpr auto kKept = std::chrono::seconds(30);

// For example, one 64-frame read at 44100 Hz lasts about 1.45 ms.
SinkMonitor::Clock::duration framesToDuration(int frames)
{
    const std::chrono::duration<double> seconds(double(frames) / kRate);
    return std::chrono::duration_cast<SinkMonitor::Clock::duration>(seconds);
}

}  // namespace

SinkMonitor::~SinkMonitor()
{
    if (m_listener.joinable()) {
        {
            const std::lock_guard lock(m_lock);
            // The flag is set under the lock because the listener reads it under that same lock
            // after every read.
            m_stop = true;
        }
        m_listener.join();  // the monitor delivers silence all the time, so the next read returns soon
    }
    if (m_stream)
        pa_simple_free(m_stream);
}

bool SinkMonitor::start(std::string* error, int latencyMs)
{
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kRate, 2};
    pa_buffer_attr attributes{};
    // (uint32_t)-1 is PulseAudio's value for letting the server choose the maximum buffer length.
    attributes.maxlength = static_cast<uint32_t>(-1);
    // For example, latencyMs = 20 gives 882 frames, and so a fragsize of 882 * 2 channels * 4
    // bytes = 7056. Without a latency the fragment is one read, 512 bytes.
    const int framesPerFragment = latencyMs > 0 ? latencyMs * kRate / 1000 : kFramesPerRead;
    attributes.fragsize = framesPerFragment * 2 * sizeof(float);
    int code = 0;
    m_stream = pa_simple_new(nullptr, "bench_notekeyboard", PA_STREAM_RECORD, "@DEFAULT_MONITOR@",
                             "what the sink plays", &spec, nullptr, &attributes, &code);
    if (!m_stream) {
        if (error)
            *error = pa_strerror(code);
        return false;
    }
    m_listener = std::thread([this] { listen(); });
    return true;
}

void SinkMonitor::listen()
{
    std::vector<float> samples(kFramesPerRead * 2);
    for (;;) {
        int code = 0;
        // A failed read ends the thread without a signal, so later waits run to their timeouts.
        if (pa_simple_read(m_stream, samples.data(), samples.size() * sizeof(float), &code) < 0)
            return;
        const Clock::time_point arrived = Clock::now();
        // The block's start is taken as its arrival time minus its own 64 frames' duration; -1
        // marks a block with no audible frame.
        Block block{arrived - framesToDuration(kFramesPerRead), -1};
        for (int frame = 0; frame < kFramesPerRead && block.firstAudibleFrame < 0; ++frame) {
            if (std::max(std::fabs(samples[2 * frame]), std::fabs(samples[2 * frame + 1])) > kAudible)
                block.firstAudibleFrame = frame;
        }
        {
            const std::lock_guard lock(m_lock);
            if (m_stop)
                return;
            if (m_recording) {
                for (int frame = 0; frame < kFramesPerRead; ++frame)
                    m_recorded.push_back(std::max(std::fabs(samples[2 * frame]), std::fabs(samples[2 * frame + 1])));
            }
            m_blocks.push_back(block);
            // The deque is never empty here, since a block was just pushed.
            while (m_blocks.front().start < arrived - kKept) {
                m_blocks.pop_front();
                ++m_dropped;
            }
        }
        m_arrived.notify_all();
    }
}

std::optional<SinkMonitor::Clock::time_point> SinkMonitor::soundAfter(Clock::time_point from,
                                                                       std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    std::unique_lock lock(m_lock);
    // Blocks are counted by running number, so m_blocks[next - m_dropped] is block next. Taking
    // the max with m_dropped skips blocks dropped during a wait.
    uint64_t next = m_dropped;  // each block is looked at once, however long the wait
    for (;;) {
        for (next = std::max(next, m_dropped); next < m_dropped + m_blocks.size(); ++next) {
            const Block& block = m_blocks[next - m_dropped];
            if (block.firstAudibleFrame < 0)
                continue;
            // For example, a block starting at t with its first audible frame at 10 sounded at
            // about t + 0.23 ms.
            const Clock::time_point sounded = block.start + framesToDuration(block.firstAudibleFrame);
            if (sounded >= from)
                return sounded;
        }
        if (m_arrived.wait_until(lock, deadline) == std::cv_status::timeout)
            return std::nullopt;
    }
}

bool SinkMonitor::waitForSilence(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    std::unique_lock lock(m_lock);
    for (;;) {
        const auto lastSound = std::find_if(m_blocks.rbegin(), m_blocks.rend(),
                                            [](const Block& block) { return block.firstAudibleFrame >= 0; });
        // Stays false until a first block exists. After that it is true if no kept block sounded,
        // or if the newest block started at least `quiet` after the last sounding one.
        if (!m_blocks.empty() && (lastSound == m_blocks.rend() || m_blocks.back().start - lastSound->start >= quiet))
            return true;
        if (m_arrived.wait_until(lock, deadline) == std::cv_status::timeout)
            return false;
    }
}

void SinkMonitor::startRecording()
{
    const std::lock_guard lock(m_lock);
    m_recorded.clear();
    m_recording = true;
}

size_t SinkMonitor::recordedFrames()
{
    const std::lock_guard lock(m_lock);
    return m_recorded.size();
}

std::vector<float> SinkMonitor::takeRecording()
{
    const std::lock_guard lock(m_lock);
    m_recording = false;
    // The recording is moved out; startRecording clears the vector before it is used again.
    return std::move(m_recorded);
}

Dropouts countDropouts(const std::vector<float>& levels, int sampleRate, double spanSeconds, double minimumMs)
{
    Dropouts found;
    const auto onset = std::find_if(levels.begin(), levels.end(), [](float level) { return level > kAudible; });
    if (onset == levels.end())
        return found;
    found.heard = true;
    const auto span = static_cast<std::ptrdiff_t>(spanSeconds * sampleRate);
    // For example, a 2-second span at 44100 Hz needs 88200 levels from the onset; otherwise the
    // scan stops at the end and complete stays false.
    found.complete = levels.end() - onset >= span;
    const auto end = found.complete ? onset + span : levels.end();
    // For example, 5 ms at 44100 Hz is 220.5 frames, so a run needs 221 zeros to count.
    const double minimumFrames = minimumMs * sampleRate / 1000.0;
    int zeros = 0;
    auto endRun = [&] {
        if (zeros >= minimumFrames) {
            ++found.count;
            found.longestMs = std::max(found.longestMs, zeros * 1000.0 / sampleRate);
        }
        zeros = 0;
    };
    for (auto level = onset; level != end; ++level) {
        // Only exact zeros extend a run; any non-zero level, however quiet, ends it.
        if (*level == 0.0f)
            ++zeros;
        else
            endRun();
    }
    // Closes a run that reaches the end of the span.
    endRun();
    return found;
}
