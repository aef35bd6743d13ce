#include "platform/SynthesizerOwner.h"

#include "platform/Modules.h"

#include <QCoreApplication>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Stands in when the engine cannot be loaded: the note keyboard still works, silently.
class SilentSynthesizer : public Synthesizer {
public:
    void noteOn(int, int, int) override {}
    void noteOff(int) override {}
};

void sayOnStderr(const std::string& line)
{
    platform::sayOnStderr(QString::fromStdString(line));
}

// What makes the engine, ready to run on the making's thread.
Synthesizer::Factory engineMaker(const Synthesizer::Factory& make)
{
    return make ? make : engineFromModule(SynthesizerOptions{});
}

// An output's failure is known on the making's thread, whenever the server gives up or is given up:
// it is said at once, from the GUI thread, like everything the program says.
void sayWhatFailed(const std::string& audioOutputError)
{
    sayOnStderr(audioOutputError + "; notes will sound nowhere");
}

// Takes a made engine into use, saying what is wrong with it as the program does.
std::unique_ptr<Synthesizer> adopt(MadeEngine made, std::string& failureForUser)
{
    if (!made.synth) {
        failureForUser = "the synthesiser module could not be loaded: " + made.moduleError;
        sayOnStderr(failureForUser + "; notes will sound nothing");
        return std::make_unique<SilentSynthesizer>();
    }
    if (const std::string error = made.synth->soundFontError(); !error.empty()) {
        failureForUser = error;
        sayOnStderr(error + "; notes will sound nothing");
    }
    return std::move(made.synth);
}

}  // namespace

SynthesizerOwner& SynthesizerOwner::instance()
{
    static auto* theOwner = new SynthesizerOwner;
    return *theOwner;
}

void SynthesizerOwner::playerOpened()
{
    if (++m_players == 1)
        wantEngine();
}

void SynthesizerOwner::playerClosed()
{
    if (m_players > 0 && --m_players == 0 && m_making) {
        stopWithTheApplication();
        m_making->dropOutput();
    }
}

void SynthesizerOwner::startNote(const WaitingNote& note)
{
    m_noteAsked = true;
    wantEngine();
    if (m_synth) {
        m_synth->noteOn(note.program, note.note, note.velocity);
        return;
    }
    // Until the engine is made, which reading its sound font may take seconds of, the note waits.
    // The waiting notes are played from this thread alone, so that notes keep their order.
    m_waitingNotes.push_back(note);
    takeIntoUseIfMade();
}

void SynthesizerOwner::stopNote(int note)
{
    if (m_synth) {
        m_synth->noteOff(note);
        return;
    }
    std::erase_if(m_waitingNotes, [note](const WaitingNote& waiting) { return waiting.note == note; });
}

void SynthesizerOwner::tellFailuresTo(Synthesizer::FailureTeller tell)
{
    m_tellFailure = std::move(tell);
}

Synthesizer& SynthesizerOwner::ready()
{
    m_noteAsked = true;
    wantEngine();
    if (!m_synth)
        takeIntoUse(m_making->waitForEngine());
    return *m_synth;
}

void SynthesizerOwner::stop(Making making)
{
    std::unique_ptr<SynthesizerMaking> ended = std::move(m_making);
    if (ended) {
        if (making == Making::giveUp && ended->giveUp())
            m_givenUp.push_back(std::move(ended));
        else
            ended->finish();
    }
    if (making == Making::finish)
        m_givenUp.clear();  // each waits for its thread's end
    m_noteAsked = false;
    m_waitingNotes.clear();
    // The engine, and its output with it, goes here, on the thread that stops: the one in use, or
    // one made but not yet taken into use.
    m_synth.reset();
    ended.reset();
}

// The engine and its output are wanted: a making is started for them if none is under way.
void SynthesizerOwner::wantEngine()
{
    stopWithTheApplication();
    if (m_making) {
        m_making->wantOutput();
        return;
    }
    m_making = std::make_unique<SynthesizerMaking>(engineMaker(m_make),
                                                   SynthesizerMaking::Reports{[this] { takeIntoUseIfMade(); }, sayWhatFailed});
}

// Once the engine is made and a note has asked for it.
void SynthesizerOwner::takeIntoUseIfMade()
{
    if (!m_noteAsked || m_synth || !m_making)
        return;
    if (std::optional<MadeEngine> made = m_making->takeEngine())
        takeIntoUse(std::move(*made));
}

// Says what is wrong with the engine, plays the notes that waited for it, then has the user told.
void SynthesizerOwner::takeIntoUse(MadeEngine made)
{
    std::string failure;
    m_synth = adopt(std::move(made), failure);
    Synthesizer* synth = m_synth.get();
    const std::vector<WaitingNote> waiting = std::exchange(m_waitingNotes, {});
    const Synthesizer::FailureTeller tell = m_tellFailure;
    for (const WaitingNote& note : waiting)
        synth->noteOn(note.program, note.note, note.velocity);
    if (!failure.empty() && tell)
        tell(failure);
}

void SynthesizerOwner::stopWithTheApplication()
{
    if (!m_stopAtExitRegistered && QCoreApplication::instance()) {
        // The making's thread may be opening or closing the engine's output, and the output's thread
        // is running: both end before the application object goes, whoever owns it.
        qAddPostRoutine(stopAtExit);
        m_stopAtExitRegistered = true;
    }
}

void SynthesizerOwner::stopAtExit()
{
    SynthesizerOwner& owner = instance();
    owner.stop(Making::giveUp);
    owner.m_stopAtExitRegistered = false;
}

}  // namespace platform
