#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct pa_simple;

// Listens to what the sound server's default sink plays, through its monitor, and tells when sound
// appears there: where a listener would hear a note. It asks the server for a low latency, which
// keeps the sink itself at a low latency too while it listens.
class SinkMonitor {
public:
    using Clock = std::chrono::steady_clock;

    SinkMonitor() = default;
    ~SinkMonitor();
    SinkMonitor(const SinkMonitor&) = delete;
    SinkMonitor& operator=(const SinkMonitor&) = delete;

    // Starts listening; false, with the reason, when no sound server answers.
    bool start(std::string* error);

    // When the sink first played an audible sample at or after `from`; none when nothing sounded
    // within `timeout`. A sample's time is when it reached this program, so a couple of
    // milliseconds at most after the sink played it.
    std::optional<Clock::time_point> soundAfter(Clock::time_point from, std::chrono::milliseconds timeout);
    // Waits until the sink has played nothing audible for `quiet`; false when it did not within `timeout`.
    bool waitForSilence(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);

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
};
