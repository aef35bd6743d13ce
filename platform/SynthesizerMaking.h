#pragma once

#include "platform/Modules.h"
#include "platform/Synthesizer.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace platform {

// An engine as its maker left it, before anything is said about it.
struct MadeEngine {
    std::unique_ptr<Synthesizer> synth;
    std::string moduleError;
};

// The synthesiser's own thread and the state it works on: it makes one engine, then opens and closes
// its output as the GUI thread wishes, one step at a time. The thread runs only while there is such
// work, so that a closed keyboard leaves no thread behind; a wish that brings work starts it again.
//
// The GUI thread owns this object and talks to the thread through its mailbox: wishes one way, the
// made engine and the thread's progress the other. What the thread has to tell the GUI thread (the
// engine made, an output that failed) it posts there as queued calls.
class SynthesizerMaking {
public:
    // Run on the GUI thread, each posted there as the thread comes to it.
    struct Reports {
        std::function<void()> engineMade;
        std::function<void(const std::string& audioOutputError)> outputFailed;
    };

    // Starts making the engine with `make`, on the thread, and then opening its output: an engine is
    // wanted for its output.
    SynthesizerMaking(Synthesizer::Factory make, Reports reports);
    ~SynthesizerMaking();
    SynthesizerMaking(const SynthesizerMaking&) = delete;
    SynthesizerMaking& operator=(const SynthesizerMaking&) = delete;

    // The GUI thread's wishes. Each time the output comes to be wanted, it is opened afresh: a window
    // that opens while the last one's opening is still waiting for the server tries again after it.
    void wantOutput();
    void dropOutput();

    // The engine once made, for the GUI thread to take into use; after that, or before, nothing.
    std::optional<MadeEngine> takeEngine();
    // The same, waiting for the making to end.
    MadeEngine waitForEngine();

    // Ends the thread after the step in hand; an output still waiting for its sound server is given
    // up rather than waited for.
    void finish();
    // As a quit does: an engine still being made is given up (true), else the thread finishes as
    // above (false). Reading a sound font cannot be interrupted, and a large one takes seconds: the
    // thread is left to finish it and to drop what it made, without reaching the application. Its
    // module, though, is not left loading while the process ends, nor loaded after.
    bool giveUp();

private:
    enum class Stage { makingEngine, engineMade, noEngine };
    enum class OutputStep { none, open, close };

    // With m_lock held, on the GUI thread.
    void startIfIdle();
    void stopLocked();
    // On the thread.
    void work();
    bool makeEngine();
    void runOutputSteps();
    OutputStep outputStep() const;
    void postToGuiThread(std::function<void()> call) const;

    const Synthesizer::Factory m_make;
    const Reports m_reports;
    std::thread m_thread;  // started, and joined or (given up) detached, on the GUI thread
    ModuleLoadings m_moduleLoadings;

    // The mailbox, under m_lock. The GUI thread's wishes:
    std::mutex m_lock;
    std::condition_variable m_engineHandedOver;
    std::condition_variable m_threadEnded;  // a given-up, detached thread's work is over
    bool m_outputWanted = false;
    int m_openingsAsked = 0;
    bool m_stopping = false;
    bool m_givenUp = false;
    // and the thread's progress:
    bool m_working = false;  // the thread has work in hand (set by the GUI thread as it starts it)
    Stage m_stage = Stage::makingEngine;  // written by the thread alone
    std::optional<MadeEngine> m_handedOver;  // until the GUI thread takes it
    Synthesizer* m_opening = nullptr;        // the engine whose output it is opening

    // The thread's own, kept from one of its runs to the next.
    Synthesizer* m_engine = nullptr;  // owned by the GUI thread, which deletes it after the thread's end
    bool m_outputOpen = false;        // opened, or tried to be
    int m_openingServed = 0;
};

}  // namespace platform
