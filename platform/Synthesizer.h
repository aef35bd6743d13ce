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

// The one General MIDI synthesiser of the program, shared by every note player on one MIDI channel.
// It is made, and its audio output opened, on a thread of its own when the first note player is
// made, that is when the first window that plays notes opens; the first note takes it over.
//
// The engine lives in a module of its own: the sound libraries behind it cost more at every start
// than the whole rest of the start-up. When the module, the sound font or every audio output is
// missing, the program goes on without sound and says why on stderr; nothing here ever raises.
class Synthesizer {
public:
    // Starts making the synthesiser on a thread of its own and returns at once: loading the engine
    // and its sound font and starting the output stream then happen before the first key rather
    // than after it. Does nothing when one is made or being made.
    static void prepare();
    // The synthesiser: the one prepared (waited for if it is still being made), else made now.
    static Synthesizer& instance();
    // The synthesiser once a note has taken it into use, else null: a note-off never needs it, since
    // nothing can sound before.
    static Synthesizer* existing();
    // Why notes cannot sound, the first time it is asked after the synthesiser was taken into use,
    // for the user to be told once; empty when they sound, and when the only fault is that no sound
    // output opened (normal on many machines: stderr says so, and nothing more).
    static std::string takeFailureForUser();

    // Tests: forgets the synthesiser (waiting for one being made); the next one is made with `make`
    // (null: from the engine module, as the program does), on whichever thread makes it, and what is
    // wrong with it is said as the program would.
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
