#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

struct SynthesizerOptions {
    // The engine module beside the executable, by its base name.
    const char* module = "lumopad_fluidsynth";
    const char* soundFont = "/usr/share/sounds/sf2/default-GM.sf2";
    // Open a live audio output (PulseAudio, else ALSA); without one the engine renders on demand.
    bool liveAudio = true;
};

// The one General MIDI synthesiser of the program, made when the first note sounds, shared by every
// note player on one MIDI channel.
//
// The engine lives in a module of its own: the sound libraries behind it cost more at every start
// than the whole rest of the start-up. When the module, the sound font or every audio output is
// missing, the program goes on without sound and says why on stderr; nothing here ever raises.
class Synthesizer {
public:
    // The synthesiser, made on first use.
    static Synthesizer& instance();
    // The synthesiser if it has been made, else null: a note-off never needs to make it.
    static Synthesizer* existing();
    // Why notes cannot sound, the first time it is asked after the synthesiser was made, for the
    // user to be told once; empty when they sound, and when the only fault is that no sound output
    // opened (normal on many machines: stderr says so, and nothing more).
    static std::string takeFailureForUser();

    // Tests: forgets the synthesiser; the next instance() makes one with `make` (null: from the
    // engine module, as the program does) and says what is wrong with it as the program would.
    using Factory = std::function<std::unique_ptr<Synthesizer>(std::string* error)>;
    static void resetForTesting(Factory make);

    virtual ~Synthesizer() = default;
    // program: General MIDI program 1..128; note 0..127 and velocity 1..127 (others sound nothing).
    virtual void noteOn(int program, int note, int velocity) = 0;
    virtual void noteOff(int note) = 0;

    // Renders the next frames into two buffers of floats. Only an engine made without a live audio
    // output renders this way (the tests'); the others, and the silent stand-in, give false.
    virtual bool render(int frames, float* left, float* right) { return false; }

    // What went wrong while the engine was made, as one line each; empty when nothing did.
    virtual std::string soundFontError() const { return {}; }
    virtual std::string audioOutputError() const { return {}; }
    // The time a note takes to reach the live output, as configured: the output's buffer.
    virtual double outputLatencyMs() const { return 0; }
};

// Loads the engine module from beside the executable and makes an engine; null with the reason
// when the module cannot be loaded.
std::unique_ptr<Synthesizer> loadSynthesizer(const SynthesizerOptions& options, std::string* error = nullptr);

}  // namespace platform

// The engine module's one entry point (C linkage, so that it can be looked up by name).
extern "C" {
using LumopadCreateSynthesizer = platform::Synthesizer* (*)(const platform::SynthesizerOptions* options);
}
#define LUMOPAD_CREATE_SYNTHESIZER "lumopad_create_synthesizer"
