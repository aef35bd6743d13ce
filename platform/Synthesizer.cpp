#include "platform/Synthesizer.h"

#include "platform/Modules.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMetaObject>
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

// Owns the synthesiser and the thread that works on it. The GUI thread says what it wants (an
// engine, an open output); the thread brings it about, one step at a time, and ends when nothing is
// left to do, so that a closed keyboard leaves no thread behind. The thread owns the engine while it
// makes it; once made, notes reach it from the GUI thread while the thread opens or closes its output.
class SynthesizerOwner {
public:
    void playerOpened()
    {
        const std::lock_guard lock(m_lock);
        if (++m_players == 1) {
            m_engineWanted = true;
            wantOutput();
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
        // A note asked for while the engine is being made waits for it: it sounds as soon as the
        // engine can sound it, which is sooner than anything else could. The engine's making only
        // reads the disk; the output, which waits for the sound server, is not waited for.
        m_engineWanted = true;
        wantOutput();
        startWork();
        m_done.wait(lock, [this] { return m_engineMade; });
        if (!m_adopted) {
            m_made.synth = adopt(std::move(m_made), m_failureForUser);
            m_adopted = true;
        }
        return *m_made.synth;
    }

    Synthesizer* inUse()
    {
        const std::lock_guard lock(m_lock);
        return m_adopted ? m_made.synth.get() : nullptr;
    }

    std::string takeFailureForUser()
    {
        const std::lock_guard lock(m_lock);
        std::string failure;
        failure.swap(m_failureForUser);
        return failure;
    }

    // Finishes the step in hand, ends the thread and deletes the engine with its output. An output
    // still waiting for its sound server is given up rather than waited for. What the players want
    // stays: the next note, or the next player, makes the synthesiser again.
    void stop()
    {
        std::unique_lock lock(m_lock);
        m_stopping = true;
        if (m_opening)
            m_made.synth->abandonOutput();  // it lives until this function deletes it
        m_done.wait(lock, [this] { return !m_working; });
        if (m_thread.joinable())
            m_thread.join();
        MadeEngine engine = std::move(m_made);
        m_made = {};
        m_engineMade = m_adopted = m_outputOpen = m_stopping = false;
        m_engineWanted = false;
        m_outputWanted = m_players > 0;
        m_openingServed = m_openingsAsked;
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
    enum class OutputStep { none, open, close };

    // With m_lock held. Each time the output comes to be wanted, it is opened afresh: a window that
    // opens while the last one's opening is still waiting for the server tries again after it.
    void wantOutput()
    {
        if (!m_outputWanted) {
            m_outputWanted = true;
            ++m_openingsAsked;
        }
    }

    OutputStep outputStep() const
    {
        if (m_outputOpen && (!m_outputWanted || m_openingServed != m_openingsAsked))
            return OutputStep::close;
        if (!m_outputOpen && m_outputWanted)
            return OutputStep::open;
        return OutputStep::none;
    }

    bool hasWork() const
    {
        if (m_stopping)
            return false;
        if (!m_engineMade)
            return m_engineWanted;
        return m_made.synth && outputStep() != OutputStep::none;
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
                m_engineMade = true;
                m_done.notify_all();
                continue;
            }
            const OutputStep step = outputStep();
            Synthesizer* synth = m_made.synth.get();
            m_opening = step == OutputStep::open;
            if (m_opening)
                m_openingServed = m_openingsAsked;
            lock.unlock();
            std::string failed;
            if (step == OutputStep::open) {
                synth->openOutput();
                failed = synth->audioOutputError();
            } else {
                synth->closeOutput();
            }
            lock.lock();
            m_opening = false;
            m_outputOpen = step == OutputStep::open;
            if (!failed.empty() && !m_stopping)
                sayOnGuiThread(failed);
        }
        m_working = false;
        m_done.notify_all();
    }

    // An output's failure is known on the synthesiser's thread, whenever the server gives up or is
    // given up: it is said at once, from the GUI thread, like everything the program says.
    static void sayOnGuiThread(const std::string& audioOutputError)
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [audioOutputError] { sayWhatFailed(audioOutputError); }, Qt::QueuedConnection);
    }

    static void stopAtExit();

    std::mutex m_lock;
    std::condition_variable m_done;
    std::thread m_thread;
    bool m_working = false;  // the thread has work in hand
    bool m_opening = false;  // it is opening the output
    bool m_stopping = false;
    bool m_stopAtExitRegistered = false;
    // What the players want.
    int m_players = 0;
    bool m_engineWanted = false;
    bool m_outputWanted = false;
    int m_openingsAsked = 0;
    // What the thread has done.
    bool m_engineMade = false;
    MadeEngine m_made;
    bool m_outputOpen = false;  // opened, or tried to be
    int m_openingServed = 0;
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
