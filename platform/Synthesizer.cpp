#include "platform/Synthesizer.h"

#include "platform/Modules.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QtGlobal>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {

namespace {

// Stands in when the engine cannot be loaded: the note keyboard still works, silently.
class SilentSynthesizer : public Synthesizer {
public:
    void noteOn(int, int, int) override {}
    void noteOff(int) override {}
};

// An engine as its maker left it, before anything is said about it.
struct MadeEngine {
    std::unique_ptr<Synthesizer> synth;
    std::string moduleError;
};

void sayOnStderr(const std::string& line)
{
    platform::sayOnStderr(QString::fromStdString(line));
}

std::unique_ptr<Synthesizer> loadSynthesizerFrom(const QString& path, const SynthesizerOptions& options,
                                                 std::string* error)
{
    // The library stays loaded for the life of the process: engines made from it may outlive any
    // handle we keep here.
    QLibrary library(path);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    auto create = reinterpret_cast<LumopadCreateSynthesizer>(library.resolve(LUMOPAD_CREATE_SYNTHESIZER));
    if (!create) {
        if (error)
            *error = library.errorString().toStdString();
        return nullptr;
    }
    std::unique_ptr<Synthesizer> synth(create(&options));
    if (!synth && error)
        *error = path.toStdString() + ": the engine could not be made";
    return synth;
}

// What makes the engine, ready to run on the synthesiser's own thread.
Synthesizer::Factory engineMaker(const Synthesizer::Factory& make)
{
    return make ? make : engineFromModule(SynthesizerOptions{});
}

void sayWhatFailed(const std::string& audioOutputError)
{
    if (!audioOutputError.empty())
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
    sayWhatFailed(made.synth->audioOutputError());
    return std::move(made.synth);
}

// Owns the synthesiser and the thread that works on it. The GUI thread says what it wants (an
// engine, an open output); the thread brings it about, one step at a time, and ends when nothing is
// left to do, so that a closed keyboard leaves no thread behind. Whatever thread is working owns
// the engine: the GUI thread touches it only once the work is done.
class SynthesizerOwner {
public:
    void playerOpened()
    {
        const std::lock_guard lock(m_lock);
        if (++m_players == 1) {
            m_engineWanted = m_outputWanted = true;
            startWork();
        }
    }

    void playerClosed()
    {
        const std::lock_guard lock(m_lock);
        if (m_players > 0 && --m_players == 0) {
            m_outputWanted = false;
            startWork();
        }
    }

    Synthesizer& ready()
    {
        std::unique_lock lock(m_lock);
        // A note asked for while the engine is being made, or its output opened, waits for it: it
        // sounds as soon as the engine can sound it, which is sooner than anything else could.
        m_engineWanted = m_outputWanted = true;
        startWork();
        m_done.wait(lock, [this] { return !m_working; });
        if (!m_adopted) {
            m_made.synth = adopt(std::move(m_made), m_failureForUser);
            m_adopted = true;
        } else if (m_outputReopened) {
            sayWhatFailed(m_made.synth->audioOutputError());
        }
        m_outputReopened = false;
        return *m_made.synth;
    }

    Synthesizer* inUse()
    {
        const std::lock_guard lock(m_lock);
        return m_adopted && !m_working ? m_made.synth.get() : nullptr;
    }

    std::string takeFailureForUser()
    {
        const std::lock_guard lock(m_lock);
        std::string failure;
        failure.swap(m_failureForUser);
        return failure;
    }

    // Finishes the step in hand, ends the thread and deletes the engine with its output. What the
    // players want stays: the next note, or the next player, makes the synthesiser again.
    void stop()
    {
        std::unique_lock lock(m_lock);
        m_stopping = true;
        m_done.wait(lock, [this] { return !m_working; });
        if (m_thread.joinable())
            m_thread.join();
        MadeEngine engine = std::move(m_made);
        m_made = {};
        m_engineMade = m_adopted = m_outputOpen = m_outputReopened = m_stopping = false;
        m_engineWanted = false;
        m_outputWanted = m_players > 0;
        m_failureForUser.clear();
        lock.unlock();
        engine.synth.reset();  // its output closes here, on the thread that stops
    }

    void setFactory(Synthesizer::Factory make)
    {
        const std::lock_guard lock(m_lock);
        m_make = std::move(make);
    }

private:
    bool hasWork() const
    {
        if (m_stopping)
            return false;
        if (!m_engineMade)
            return m_engineWanted;
        return m_made.synth && m_outputOpen != m_outputWanted;
    }

    // With m_lock held, on the GUI thread.
    void startWork()
    {
        if (m_working || !hasWork())
            return;
        if (m_thread.joinable())
            m_thread.join();  // it has done its work and is only leaving
        if (!m_stopAtExitRegistered && QCoreApplication::instance()) {
            // The thread may be loading a library through Qt, and the engine's output thread is
            // running: both end before the application object goes, whoever owns it.
            qAddPostRoutine(stopAtExit);
            m_stopAtExitRegistered = true;
        }
        m_working = true;
        m_thread = std::thread([this, make = engineMaker(m_make)] { work(make); });
    }

    void work(const Synthesizer::Factory& make)
    {
        std::unique_lock lock(m_lock);
        while (hasWork()) {
            if (!m_engineMade) {
                lock.unlock();
                MadeEngine made;
                made.synth = make(&made.moduleError);
                lock.lock();
                m_made = std::move(made);
                m_engineMade = m_outputOpen = true;  // a new engine opens its output itself
                continue;
            }
            const bool open = m_outputWanted;
            Synthesizer* synth = m_made.synth.get();
            lock.unlock();
            if (open)
                synth->openOutput();
            else
                synth->closeOutput();
            lock.lock();
            m_outputOpen = open;
            m_outputReopened = m_outputReopened || open;
        }
        m_working = false;
        m_done.notify_all();
    }

    static void stopAtExit();

    std::mutex m_lock;
    std::condition_variable m_done;
    std::thread m_thread;
    bool m_working = false;  // the thread has work in hand, and owns the engine
    bool m_stopping = false;
    bool m_stopAtExitRegistered = false;
    // What the players want.
    int m_players = 0;
    bool m_engineWanted = false;
    bool m_outputWanted = false;
    // What the thread has done.
    bool m_engineMade = false;
    MadeEngine m_made;
    bool m_outputOpen = false;
    bool m_outputReopened = false;  // since a note last looked at it
    // The GUI thread's.
    bool m_adopted = false;
    Synthesizer::Factory m_make;
    std::string m_failureForUser;
};

// Never deleted: the thread, and the engine's own, may reach it until they have ended, whenever
// the program's statics go.
SynthesizerOwner& owner()
{
    static auto* theOwner = new SynthesizerOwner;
    return *theOwner;
}

void SynthesizerOwner::stopAtExit()
{
    SynthesizerOwner& o = owner();
    o.stop();
    const std::lock_guard lock(o.m_lock);
    o.m_stopAtExitRegistered = false;
}

}  // namespace

Synthesizer::Factory engineFromModule(const SynthesizerOptions& options)
{
    return [path = modulePath(QString::fromUtf8(options.module)), options](std::string* error) {
        return loadSynthesizerFrom(path, options, error);
    };
}

std::unique_ptr<Synthesizer> loadSynthesizer(const SynthesizerOptions& options, std::string* error)
{
    return engineFromModule(options)(error);
}

void Synthesizer::playerOpened()
{
    owner().playerOpened();
}

void Synthesizer::playerClosed()
{
    owner().playerClosed();
}

Synthesizer& Synthesizer::instance()
{
    return owner().ready();
}

Synthesizer* Synthesizer::existing()
{
    return owner().inUse();
}

std::string Synthesizer::takeFailureForUser()
{
    return owner().takeFailureForUser();
}

void Synthesizer::resetForTesting(Factory make)
{
    owner().stop();  // an engine being made with the old factory is finished and dropped
    owner().setFactory(std::move(make));
}

}  // namespace platform
