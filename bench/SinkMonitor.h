#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct pa_simple;

// A held note as the sink played it: dropouts are runs of exact digital zero inside it, which a
// sounding note never has (its wave crosses zero between two samples, not on a millisecond of them).
struct Dropouts {
    bool heard = false;     // the note sounded in the recording at all
    bool complete = false;  // the recording holds the whole span after the note's start
    int count = 0;          // runs of zero of the minimum length or longer
    double longestMs = 0;
};

// Counts the dropouts over `spanSeconds` from the first audible sample of `levels` (one level a
// frame, at `sampleRate`), counting runs of `minimumMs` or longer.
Dropouts countDropouts(const std::vector<float>& levels, int sampleRate, double spanSeconds, double minimumMs);

// Listens to what the sound server's default sink plays, through its monitor, and tells when sound
// appears there: where a listener would hear a note. At its shortest latency it keeps the sink
// itself at about 1.5 ms while it listens, which times a sound closely and asks much of the server;
// a recorder such as `parec --latency-msec=20` asks less.
class SinkMonitor {
public:
    using Clock = std::chrono::steady_clock;

    SinkMonitor() = default;
    ~SinkMonitor();
    SinkMonitor(const SinkMonitor&) = delete;
    SinkMonitor& operator=(const SinkMonitor&) = delete;

    // Starts listening, asking the server for `latencyMs` of latency (none: the shortest, for the
    // times of sounds); false, with the reason, when no sound server answers.
    bool start(std::string* error, int latencyMs = 0);

    // When the sink first played an audible sample at or after `from`; none when nothing sounded
    // within `timeout`. A sample's time is when it reached this program, so a couple of
    // milliseconds at most after the sink played it.
    std::optional<Clock::time_point> soundAfter(Clock::time_point from, std::chrono::milliseconds timeout);
    // Waits until the sink has played nothing audible for `quiet`; false when it did not within `timeout`.
    bool waitForSilence(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);

    // Keeps every sample the sink plays from now on, the louder of its two channels, until
    // takeRecording() hands them over. What the sink played is read as it comes, however late.
    void startRecording();
    size_t recordedFrames();
    std::vector<float> takeRecording();

private:
    // What the sink played in one read: when its first sample reached us, and its first audible one.
    struct Block {
        Clock::time_point start;
        int firstAudibleFrame;  // -1: none
    };

    void listen();

    pa_simple* m_stream = nullptr;
    std::thread m_listener;
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::deque<Block> m_blocks;
    uint64_t m_dropped = 0;  // blocks read and forgotten: the first kept one's number
    bool m_stop = false;
    bool m_recording = false;
    std::vector<float> m_recorded;
};
