// The General MIDI engine over FluidSynth, built as a module that the platform loads on first use.

#include "platform/Synthesizer.h"

#include <fluidsynth.h>

#include <dlfcn.h>

namespace {

void discardLogMessage(int, const char*, void*)
{
}

void discardAlsaMessage(const char*, int, const char*, int, const char*, ...)
{
}

// FluidSynth reports every audio output it fails to open on the terminal, and the ALSA library adds
// its own lines on a machine without a sound card; a desktop program has no terminal to speak to.
// ALSA is reached by name because it is only there as FluidSynth's own dependency.
void quietSoundLibraries()
{
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level)
        fluid_set_log_function(level, discardLogMessage, nullptr);
    using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(RTLD_DEFAULT, "snd_lib_error_set_handler")))
        set(discardAlsaMessage);
}

// One channel serves every note player: the program is set before each note that needs another.
constexpr int kChannel = 0;

class FluidSynthEngine : public platform::Synthesizer {
public:
    explicit FluidSynthEngine(const platform::SynthesizerOptions& options)
    {
        quietSoundLibraries();
        m_settings = new_fluid_settings();
        if (!m_settings)
            return;
        // Load an instrument's samples when a note first asks for it, not the whole General MIDI
        // set at the first note: that takes the better part of a second on a slow disk.
        fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
        m_synth = new_fluid_synth(m_settings);
        if (!m_synth)
            return;
        if (options.soundFont)
            fluid_synth_sfload(m_synth, options.soundFont, 1);
        if (options.liveAudio)
            openLiveAudio();
    }

    ~FluidSynthEngine() override
    {
        if (m_driver)
            delete_fluid_audio_driver(m_driver);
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
        if (!m_synth || m_driver || frames < 0)
            return false;
        return fluid_synth_write_float(m_synth, frames, left, 0, 1, right, 0, 1) == FLUID_OK;
    }

private:
    static bool inMidiRange(int value) { return value >= 0 && value <= 127; }

    void openLiveAudio()
    {
        // The desktop's sound server first, then the sound card itself; with neither the engine
        // runs on without an output and the notes sound nowhere.
        for (const char* driver : {"pulseaudio", "alsa"}) {
            fluid_settings_setstr(m_settings, "audio.driver", driver);
            m_driver = new_fluid_audio_driver(m_settings, m_synth);
            if (m_driver)
                return;
        }
    }

    fluid_settings_t* m_settings = nullptr;
    fluid_synth_t* m_synth = nullptr;
    fluid_audio_driver_t* m_driver = nullptr;
    int m_program = 1;  // a new synthesiser starts every channel on program 0, General MIDI's first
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
