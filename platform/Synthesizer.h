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
    // How long the sound server may take to answer before the output gives it up. A hung server
    // takes the connection and never answers, and libpulse's own time-out is about half a minute.
    int serverDeadlineMs = 3000;
};

// The one General MIDI synthesiser of the program, shared by every note player on one MIDI channel.
//
// Its work is done on a thread of its own: making it (the engine module and its sound font) when the
// first note player opens, that is when the first window that plays notes opens, so that the first
// note need not wait, and then opening its audio output; closing that output when the last player
// has gone, since an open output keeps an audio thread and a stream at the sound server busy even
// when nothing sounds; and opening it again for the next player. The engine and its sound font stay.
// That thread runs only while there is such work. No note waits for it: a note given while the
// engine is made (a large sound font takes seconds to load on a busy machine) waits in line and is
// played once the engine is, and the GUI thread plays notes on the engine while its output opens or
// closes, which waits for the sound server. When the output fails to open, stderr says why as soon
// as it is known, once for each opening. Before the Qt application object goes, the engine is
// deleted with its output; an output still waiting for its server is given up at once, and so is
// an engine still being made: its thread, which cannot interrupt a sound font's loading, drops it
// once made, without reaching the application, or ends with the process. Only the loading of the
// engine module, a matter of milliseconds, is waited for: the process must not end while the
// module's libraries are being started.
//
// The engine lives in a module of its own: the sound libraries behind it cost more at every start
// than the whole rest of the start-up. When the module, the sound font or every audio output is
// missing, the program goes on without sound and says why on stderr; nothing here ever raises.
class Synthesizer {
public:
    // A note player opened: the first one starts making the synthesiser, or opening its output
    // again, and returns at once.
    static void playerOpened();
    // A note player closed: after the last one the output is closed.
    static void playerClosed();

    // Notes from the GUI thread, which never wait. A note-on takes the synthesiser into use: once
    // it is made the note is played on it at once, and before that it waits in line with its
    // program and is played, in the order the notes came, when the making ends. A note-off plays
    // at once on a synthesiser in use; before that, it takes its note out of the line: a key let
    // go before the synthesiser could sound it is not sounded late, and one still held is.
    static void startNote(int program, int note, int velocity);
    static void stopNote(int note);

    // Who tells the user why notes cannot sound (the note player's message box), on the GUI
    // thread: once for a synthesiser that a note took into use, as soon as it is known, that is at
    // that note or, for a note given while the synthesiser was made, when the making ends. Not for a
    // missing sound output, which is normal on many machines: stderr says so, and nothing more.
    using FailureTeller = std::function<void(const std::string& failure)>;
    static void tellFailuresTo(FailureTeller tell);

    // The synthesiser itself, taken into use as a note would: its making is waited for. For tests
    // and benchmarks that render it or look at it; notes go through startNote(), which never waits.
    static Synthesizer& instance();
    // The synthesiser once a note has taken it into use, else null.
    static Synthesizer* existing();

    // Tests: forgets the synthesiser, waiting for the work in hand and for an engine whose making a
    // quit gave up; the next one is made with `make` (null: from the engine module, as the program
    // does), on the synthesiser's own thread, and what is wrong with it is said as the program would.
    using Factory = std::function<std::unique_ptr<Synthesizer>(std::string* error)>;
    static void resetForTesting(Factory make);

    virtual ~Synthesizer() = default;
    // program: General MIDI program 1..128; note 0..127 and velocity 1..127 (others sound nothing).
    virtual void noteOn(int program, int note, int velocity) = 0;
    virtual void noteOff(int note) = 0;

    // The live output, on the synthesiser's own thread while notes may come from the GUI thread:
    // opened once the engine is made, closed when the last player goes, opened again for the next.
    // Closing fades what still sounds, then drops every voice, so that nothing of it sounds when the
    // output opens again. An engine made without a live output is heard through render(), whose
    // caller stands for the output's thread in all of this.
    virtual void openOutput() {}
    virtual void closeOutput() {}
    // From any thread, before the engine is deleted: an openOutput() in progress, or still to come,
    // gives up at once rather than wait for its server.
    virtual void abandonOutput() {}

    // Renders the next frames into two buffers of floats. Only an engine made without a live audio
    // output renders this way (the tests'); the others, and the silent stand-in, give false.
    virtual bool render(int frames, float* left, float* right) { return false; }

    // What went wrong while the engine was made, or its output last opened, as one line each; empty
    // when nothing did.
    virtual std::string soundFontError() const { return {}; }
    virtual std::string audioOutputError() const { return {}; }
    // The time a note takes to reach the live output, as configured: the output's buffer.
    virtual double outputLatencyMs() const { return 0; }
};

// Loads the engine module from beside the executable and makes an engine; null with the reason
// when the module cannot be loaded. On the GUI thread: Qt's application path is not safe to ask for
// from another.
std::unique_ptr<Synthesizer> loadSynthesizer(const SynthesizerOptions& options, std::string* error = nullptr);
// The same as a factory that any thread may run: the module's path is found now, on the GUI thread.
Synthesizer::Factory engineFromModule(const SynthesizerOptions& options);

}  // namespace platform

// The engine module's one entry point (C linkage, so that it can be looked up by name).
extern "C" {
using LumopadCreateSynthesizer = platform::Synthesizer* (*)(const platform::SynthesizerOptions* options);
}
#define LUMOPAD_CREATE_SYNTHESIZER "lumopad_create_synthesizer"
