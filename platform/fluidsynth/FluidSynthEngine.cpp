// The General MIDI engine over FluidSynth, built as a module that the platform loads on first use.

#include "platform/Synthesizer.h"
#include "platform/fluidsynth/FadeOut.h"
#include "platform/fluidsynth/PeakLimiter.h"
#include "platform/fluidsynth/PulseOutput.h"

#include <fluidsynth.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// FluidSynth's last error message: the reason behind a sound font or an audio output that failed.
// Its other messages, and the lines the ALSA library adds on a machine without a sound card, are
// dropped: a desktop program has no terminal to speak to, and the engine says what matters itself.
// The audio thread may log too, hence the lock; and the log is never deleted, since an engine, and
// its audio thread, may log into it while the program's statics go.
struct ErrorLog {
    std::mutex lock;
    std::string last;
};

ErrorLog& errorLog()
{
    static auto* log = new ErrorLog;
    return *log;
}

void keepLastError(int level, const char* message, void*)
{
    if (level > FLUID_ERR || !message)
        return;
    ErrorLog& log = errorLog();
    const std::lock_guard lock(log.lock);
    log.last = message;
}

// The last error since the previous call.
std::string takeLastError()
{
    ErrorLog& log = errorLog();
    const std::lock_guard lock(log.lock);
    std::string error = log.last.empty() ? std::string("no reason given") : log.last;
    log.last.clear();
    return error;
}

void discardAlsaMessage(const char*, int, const char*, int, const char*, ...)
{
}

// ALSA is reached by name because it is only there as FluidSynth's own dependency.
// Once for the process: the log functions are the library's globals, which audio threads read.
void quietSoundLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
            fluid_set_log_function(level, keepLastError, nullptr);
        using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);
        if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
            set(discardAlsaMessage);
    });
}

// One channel serves every note player: the program is set before each note that needs another.
constexpr int kChannel = 0;
constexpr double kSampleRate = 44100;
// The library's default gain (0.2) leaves a middle C at velocity 64 near -40 dBFS, too faint to play
// by; this one puts it near -18 dBFS. The limiter keeps chords of loud notes from clipping.
constexpr double kGain = 2.5;

// The desktop's sound server first, through a stream of our own (see PulseOutput): 30 ms queued
// there, topped up 10 ms at a time. Measured at a PulseAudio null sink recorded at 20 ms, in
// 3-second held notes: with a busy loop on every core 10 ms queued gave dozens of dropouts a hold
// and 20 or 30 ms almost none. On an idle virtual machine, where a sleeping processor wakes late,
// 20 ms topped up every 2.9 ms gave dropouts in a quarter of the holds, and 30 ms topped up every
// 10 ms in one hold of 45: fewer, larger requests leave more room for a late wake-up.
// A key still sounds 18 to 29 ms after its press. The thread takes a low real-time priority,
// above every ordinary program, where the process may.
constexpr PulseOutput::Shape kPulseShape{kSampleRate, 1323, 441, 10};
// Then the sound card itself, through FluidSynth's ALSA driver, which keeps every period queued.
struct AlsaOutput {
    int periods;
    int periodSize;  // frames
    double latencyMs() const { return periods * periodSize * 1000.0 / kSampleRate; }
};
constexpr AlsaOutput kAlsa{2, 221};

// Closing the output mid-note cut the sound in one sample, a click: it fades first, over a time
// short enough that nobody waits for it and long enough to sound like an ending.
constexpr double kFadeSeconds = 0.04;
// A server that stops asking for sound while the fade plays is not waited for once it has asked for
// nothing this long. One that goes on asking is waited for, however late a busy machine runs it:
// given up mid-fade, the sound would be cut, a click.
constexpr auto kFadeWaitWhileNothingIsAsked = std::chrono::milliseconds(200);
// What is left once the output has closed is rendered away until it is below -100 dBFS, for at
// most 3 s of sound: the reverberation of a loud note takes about 1.5 s.
constexpr float kInaudible = 1e-5f;
constexpr int kDrainFrames = 441;
constexpr int kMostDrainBlocks = 300;

class FluidSynthEngine : public platform::Synthesizer {
public:
    explicit FluidSynthEngine(const platform::SynthesizerOptions& options)
    {
        quietSoundLibraries();
        m_settings = new_fluid_settings();
        if (!m_settings) {
            m_soundFontError = "the synthesiser could not be made (out of memory)";
            return;
        }
        fluid_settings_setnum(m_settings, "synth.sample-rate", kSampleRate);
        fluid_settings_setnum(m_settings, "synth.gain", kGain);
        // Load an instrument's samples when a note first asks for it, not the whole General MIDI
        // set at the first note: that takes the better part of a second on a slow disk.
        fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
        m_synth = new_fluid_synth(m_settings);
        if (!m_synth) {
            m_soundFontError = "the synthesiser could not be made: " + takeLastError();
            return;
        }
        loadSoundFont(options.soundFont);
        m_liveAudio = options.liveAudio;
        m_serverDeadline = std::chrono::milliseconds(options.serverDeadlineMs);
    }

    ~FluidSynthEngine() override
    {
        if (m_pulse || m_driver)
            playOutTheFade();
        closeLiveOutput();
        if (m_synth)
            delete_fluid_synth(m_synth);
        if (m_settings)
            delete_fluid_settings(m_settings);
    }

    void noteOn(int program, int note, int velocity) override
    {
        if (!m_synth || !inMidiRange(note) || velocity < 1 || velocity > 127)
            return;
        if (program >= 1 && program <= 128 && program != m_program) {
            fluid_synth_program_change(m_synth, kChannel, program - 1);
            m_program = program;
        }
        fluid_synth_noteon(m_synth, kChannel, note, velocity);
    }

    void noteOff(int note) override
    {
        if (m_synth && inMidiRange(note))
            fluid_synth_noteoff(m_synth, kChannel, note);
    }

    bool render(int frames, float* left, float* right) override
    {
        if (!m_synth || m_liveOutputOpen.load(std::memory_order_acquire) || frames < 0)
            return false;
        return renderLimited(frames, left, right);
    }

    std::string soundFontError() const override { return m_soundFontError; }
    std::string audioOutputError() const override { return m_audioOutputError; }
    double outputLatencyMs() const override { return m_latencyMs; }

private:
    static bool inMidiRange(int value) { return value >= 0 && value <= 127; }

    // What the live output and the offline render both hear: the synthesiser through the limiter,
    // and the fade once the output closes.
    bool renderLimited(int frames, float* left, float* right)
    {
        // While the closing renders the synthesiser's leftovers away, the renderer plays silence
        // rather than wait: an output's thread never waits for another.
        const std::unique_lock lock(m_renderLock, std::try_to_lock);
        if (!lock.owns_lock()) {
            std::fill(left, left + frames, 0.0f);
            std::fill(right, right + frames, 0.0f);
            return true;
        }
        if (fluid_synth_write_float(m_synth, frames, left, 0, 1, right, 0, 1) != FLUID_OK)
            return false;
        m_limiter.process(left, right, frames);
        m_fade.process(left, right, frames);
        return true;
    }

    // The live output's audio thread asks for each period here.
    static int renderForOutput(void* engine, int frames, int, float*[], int outputs, float* out[])
    {
        if (outputs < 2)
            return FLUID_FAILED;
        return static_cast<FluidSynthEngine*>(engine)->renderLimited(frames, out[0], out[1]) ? FLUID_OK : FLUID_FAILED;
    }

    void loadSoundFont(const char* path)
    {
        const std::string name = path ? path : "(none)";
        takeLastError();
        if (!path || fluid_synth_sfload(m_synth, path, 1) == FLUID_FAILED)
            m_soundFontError = "the sound font " + name + " could not be loaded: " + takeLastError();
    }

    static bool renderForPulse(void* engine, int frames, float* left, float* right)
    {
        return static_cast<FluidSynthEngine*>(engine)->renderLimited(frames, left, right);
    }

    void openOutput() override
    {
        if (!m_synth || !m_liveAudio || m_pulse || m_driver)
            return;
        // The notes played while no output could open would otherwise all sound now.
        if (m_outputFailed)
            dropWhatIsLeft();
        m_outputFailed = true;
        m_audioOutputError.clear();
        std::string pulseError;
        auto pulse = std::make_unique<PulseOutput>(kPulseShape, renderForPulse, this);
        {
            const std::lock_guard lock(m_connectingLock);
            m_connecting = pulse.get();
            if (m_abandoned)
                pulse->abandon();
        }
        const bool connected = pulse->connect(m_serverDeadline, &pulseError);
        {
            const std::lock_guard lock(m_connectingLock);
            m_connecting = nullptr;
        }
        if (connected) {
            m_pulse = std::move(pulse);
            m_liveOutputOpen = true;
            m_latencyMs = kPulseShape.bufferFrames * 1000.0 / kSampleRate;
            m_queuedFrames = kPulseShape.bufferFrames + kPulseShape.requestFrames;
            m_outputFailed = false;
            return;
        }
        if (pulse->failure() != PulseOutput::Failure::unreachable) {
            // A server that took the connection and did not answer is most likely behind ALSA's
            // default device as well (through its PulseAudio plug-in), where libpulse's own
            // time-out would hold this thread for the better part of a minute.
            m_audioOutputError = "no sound output could be opened (pulseaudio: " + pulseError + ")";
            return;
        }
        fluid_settings_setstr(m_settings, "audio.driver", "alsa");
        fluid_settings_setint(m_settings, "audio.periods", kAlsa.periods);
        fluid_settings_setint(m_settings, "audio.period-size", kAlsa.periodSize);
        takeLastError();
        m_driver = new_fluid_audio_driver2(m_settings, renderForOutput, this);
        if (m_driver) {
            m_liveOutputOpen = true;
            m_latencyMs = kAlsa.latencyMs();
            m_queuedFrames = kAlsa.periods * kAlsa.periodSize;
            m_outputFailed = false;
            return;
        }
        // With no output at all the engine runs on and the notes sound nowhere.
        m_audioOutputError = "no sound output could be opened (pulseaudio: " + pulseError + "; alsa: " + takeLastError() + ")";
    }

    void closeOutput() override
    {
        if (!m_synth)
            return;
        // Without a live output, render()'s caller plays the part of the output's thread.
        if (m_pulse || m_driver || !m_liveAudio)
            playOutTheFade();
        closeLiveOutput();
        dropWhatIsLeft();
        m_fade.reset();
    }

    // A note still dying away, and the reverberation it left, would otherwise go on where they
    // stopped when the next output opens: the voices are dropped, and the effects' tail rendered
    // into nothing here (a second or so of sound, a few milliseconds of work).
    void dropWhatIsLeft()
    {
        const std::lock_guard lock(m_renderLock);
        fluid_synth_all_sounds_off(m_synth, -1);
        std::vector<float> left(kDrainFrames), right(kDrainFrames);
        for (int block = 0; block < kMostDrainBlocks; ++block) {
            if (fluid_synth_write_float(m_synth, kDrainFrames, left.data(), 0, 1, right.data(), 0, 1) != FLUID_OK)
                return;
            const auto [low, high] = std::minmax_element(left.begin(), left.end());
            const auto [lowRight, highRight] = std::minmax_element(right.begin(), right.end());
            if (std::max({-*low, *high, -*lowRight, *highRight}) < kInaudible)
                return;
        }
    }

    void abandonOutput() override
    {
        const std::lock_guard lock(m_connectingLock);
        m_abandoned = true;
        if (m_connecting)
            m_connecting->abandon();
    }

    // Fades what sounds, and waits until the fade and as much silence as the output keeps queued
    // have been rendered: what the server still holds when the output closes is then silence.
    void playOutTheFade()
    {
        m_fade.start();
        int64_t faded = m_fade.framesFaded();
        auto lastAsked = std::chrono::steady_clock::now();
        while (!m_fade.renderedWith(m_queuedFrames)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const auto now = std::chrono::steady_clock::now();
            if (const int64_t fadedNow = m_fade.framesFaded(); fadedNow != faded) {
                faded = fadedNow;
                lastAsked = now;
            } else if (now - lastAsked >= kFadeWaitWhileNothingIsAsked) {
                return;
            }
        }
    }

    void closeLiveOutput()
    {
        m_pulse.reset();
        if (m_driver)
            delete_fluid_audio_driver(m_driver);
        m_driver = nullptr;
        m_queuedFrames = 0;
        m_liveOutputOpen = false;
    }

    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    std::unique_ptr<PulseOutput> m_pulse;
    fluid_audio_driver_t* m_driver = nullptr;
    // Whether either is open, for render(), which another thread may call while the output closes:
    // the two pointers are only ever touched by the thread that opens and closes the output.
    std::atomic<bool> m_liveOutputOpen = false;
    bool m_liveAudio = false;
    std::chrono::milliseconds m_serverDeadline{0};
    bool m_outputFailed = false;  // the last opening found no output
    int m_queuedFrames = 0;       // what the open output keeps queued
    // A PulseAudio connection in progress, for abandonOutput() to end from another thread.
    std::mutex m_connectingLock;
    PulseOutput* m_connecting = nullptr;
    bool m_abandoned = false;
    std::mutex m_renderLock;
    PeakLimiter m_limiter{kSampleRate};  // used by one thread at a time: the output's, or the renderer's
    FadeOut m_fade{kSampleRate, kFadeSeconds};
    int m_program = 1;  // a new synthesiser starts every channel on program 0, General MIDI's first
    std::string m_soundFontError;
    std::string m_audioOutputError;
    double m_latencyMs = 0;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) platform::Synthesizer* lumopad_create_synthesizer(
    const platform::SynthesizerOptions* options)
{
    try {
        return new FluidSynthEngine(options ? *options : platform::SynthesizerOptions{});
    } catch (...) {
        return nullptr;
    }
}
