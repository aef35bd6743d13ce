#pragma once

#include "platform/Synthesizer.h"
#include "platform/SynthesizerMaking.h"

#include <memory>
#include <vector>

namespace platform {

// A note-on given before the synthesiser was taken into use.
struct WaitingNote {
    int program;
    int note;
    int velocity;
};

// The GUI thread's part of the synthesiser: what the players want, the notes that wait for the
// engine, the engine in use, and who tells the user what went wrong. It owns the making (see
// SynthesizerMaking), says its wishes to it, and takes the engine into use once made. Everything
// here runs on the GUI thread, which is why nothing here is locked.
class SynthesizerOwner {
public:
    // Never deleted: the making thread, and the engine's own, may reach what it holds until they
    // have ended, whenever the program's statics go.
    static SynthesizerOwner& instance();

    void playerOpened();
    void playerClosed();
    void startNote(const WaitingNote& note);
    void stopNote(int note);
    void tellFailuresTo(Synthesizer::FailureTeller tell);
    Synthesizer& ready();
    Synthesizer* inUse() const { return m_synth.get(); }
    void setFactory(Synthesizer::Factory make) { m_make = std::move(make); }

    enum class Making { finish, giveUp };
    // Ends the making's thread and deletes the engine with its output. An output still waiting for
    // its sound server is given up rather than waited for, and so, as a quit asks, is an engine
    // still being made. What the players want stays: the next note, or the next player, makes the
    // synthesiser again. Finishing also waits for the makings a quit gave up.
    void stop(Making making);

private:
    void wantEngine();
    void takeIntoUseIfMade();
    void takeIntoUse(MadeEngine made);
    void stopWithTheApplication();
    static void stopAtExit();

    int m_players = 0;
    bool m_noteAsked = false;  // a note has asked for the engine
    std::unique_ptr<Synthesizer> m_synth;  // in use: a note has taken it
    std::vector<WaitingNote> m_waitingNotes;
    Synthesizer::Factory m_make;
    Synthesizer::FailureTeller m_tellFailure;
    std::unique_ptr<SynthesizerMaking> m_making;
    // Makings a quit gave up, whose threads end by themselves.
    std::vector<std::unique_ptr<SynthesizerMaking>> m_givenUp;
    bool m_stopAtExitRegistered = false;
};

}  // namespace platform
