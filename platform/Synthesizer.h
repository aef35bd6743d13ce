#pragma once

#include <memory>

namespace platform {

// The one General MIDI synthesiser of the program, made on first use.
//
// The engine lives in a module of its own, loaded when the first note sounds: the sound libraries
// behind it cost more at every start than the whole rest of the start-up. When the module, the
// sound font or every audio output is missing, the program goes on without sound; nothing here
// ever raises.
class Synthesizer {
public:
    static Synthesizer& instance();
    static Synthesizer* existing();

    virtual ~Synthesizer() = default;
    // program: General MIDI program 1..128; note and velocity 0..127 (others sound nothing).
    virtual void noteOn(int program, int note, int velocity) = 0;
    virtual void noteOff(int note) = 0;

    // Renders the next frames into two buffers of floats. Only an engine made without a live audio
    // output renders this way (the tests'); the others, and the silent stand-in, give false.
    virtual bool render(int frames, float* left, float* right) { return false; }
};

struct SynthesizerOptions {
    const char* soundFont = "/usr/share/sounds/sf2/default-GM.sf2";
    // Open a live audio output (PulseAudio, else ALSA); without one the engine renders on demand.
    bool liveAudio = true;
};

// Loads the engine module from beside the executable and makes an engine; null when the module
// cannot be loaded.
std::unique_ptr<Synthesizer> loadSynthesizer(const SynthesizerOptions& options);

}  // namespace platform

// The engine module's one entry point (C linkage, so that it can be looked up by name).
extern "C" {
using LumopadCreateSynthesizer = platform::Synthesizer* (*)(const platform::SynthesizerOptions* options);
}
#define LUMOPAD_CREATE_SYNTHESIZER "lumopad_create_synthesizer"
