#include "platform/Synthesizer.h"

#include "platform/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QtGlobal>

#include <condition_variable>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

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

// The module's file, named on the GUI thread: Qt's application path is not safe to ask for from
// another.
std::string moduleFile(const char* baseName)
{
    const QFileInfo base(modulePath(QString::fromUtf8(baseName)));
    return QFile::encodeName(base.dir().filePath(QStringLiteral("lib%1.so").arg(base.fileName()))).toStdString();
}

// Loading the engine module runs the constructors of the forty or so libraries behind it, and the
// process's exit runs their destructors and marks them as never started. A loading that overlaps
// the exit runs the constructors of libraries the exit has finished again, and some of them abort
// then (libgomp asserts, GObject refuses to register its types twice). So a quit waits for a
// loading in progress, which takes milliseconds, and a making it gave up loads nothing more; the
// sound font, which may take seconds, is still left behind. Held while the module loads.
class ModuleLoading {
public:
    ModuleLoading();
    ~ModuleLoading();
    ModuleLoading(const ModuleLoading&) = delete;
    ModuleLoading& operator=(const ModuleLoading&) = delete;
    // False once the making this thread works for has been given up: the module is not loaded.
    bool mayGoOn() const { return m_mayGoOn; }

private:
    bool m_mayGoOn;
};

// Loaded with the C library alone, not Qt's QLibrary: a quit may leave the making running while
// the process ends and Qt's statics go, its record of loaded libraries among them. The module stays
// loaded for the life of the process: engines made from it may outlive any handle kept here.
std::unique_ptr<Synthesizer> loadSynthesizerFrom(const std::string& file, const SynthesizerOptions& options,
                                                 std::string* error)
{
    void* module = nullptr;
    {
        const ModuleLoading loading;
        if (!loading.mayGoOn()) {
            if (error)
                *error = file + ": not loaded, the program is quitting";
            return nullptr;
        }
        module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    auto create = module ? reinterpret_cast<LumopadCreateSynthesizer>(dlsym(module, LUMOPAD_CREATE_SYNTHESIZER))
                         : nullptr;
    if (!create) {
        if (error) {
            const char* reason = dlerror();
            *error = reason ? reason : file + ": no " LUMOPAD_CREATE_SYNTHESIZER " in it";
        }
        return nullptr;
    }
    std::unique_ptr<Synthesizer> synth(create(&options));
    if (!synth && error)
        *error = file + ": the engine could not be made";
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

// A note-on given before the synthesiser was taken into use.
struct NoteInLine {
    int program;
    int note;
    int velocity;
};

// Owns the synthesiser and the thread that works on it. The GUI thread says what it wants (an
// engine, an open output); the thread brings it about, one step at a time, and ends when nothing is
// left to do, so that a closed keyboard leaves no thread behind. The thread owns the engine while it
// makes it; once made, notes reach it from the GUI thread while the thread opens or closes its output.
class SynthesizerOwner {
public:
    void playerOpened()
    {
        const std::lock_guard lock(m_lock);
        if (++m_players == 1)
            wantEngine();
    }

    void playerClosed()
    {
        const std::lock_guard lock(m_lock);
        if (m_players > 0 && --m_players == 0) {
            m_outputWanted = false;
            startWork();
        }
    }

    void startNote(const NoteInLine& note)
    {
        std::unique_lock lock(m_lock);
        m_noteAsked = true;
        wantEngine();
        if (m_inUse) {
            Synthesizer* synth = m_made.synth.get();
            lock.unlock();
            synth->noteOn(note.program, note.note, note.velocity);
            return;
        }
        // Until the engine is made, which reading its sound font may take seconds of, the note
        // waits in line. The line is played from this thread alone, so that notes keep their order.
        m_line.push_back(note);
        lock.unlock();
        takeIntoUse();
    }

    void stopNote(int note)
    {
        std::unique_lock lock(m_lock);
        if (m_inUse) {
            Synthesizer* synth = m_made.synth.get();
            lock.unlock();
            synth->noteOff(note);
            return;
        }
        std::erase_if(m_line, [note](const NoteInLine& waiting) { return waiting.note == note; });
    }

    void tellFailuresTo(Synthesizer::FailureTeller tell)
    {
        const std::lock_guard lock(m_lock);
        m_tellFailure = std::move(tell);
    }

    Synthesizer& ready()
    {
        std::unique_lock lock(m_lock);
        m_noteAsked = true;
        wantEngine();
        m_done.wait(lock, [this] { return m_engineMade; });
        lock.unlock();
        takeIntoUse();
        return *inUse();
    }

    Synthesizer* inUse()
    {
        const std::lock_guard lock(m_lock);
        return m_inUse ? m_made.synth.get() : nullptr;
    }

    enum class Making { finish, giveUp };

    // Finishes the step in hand, ends the thread and deletes the engine with its output. An output
    // still waiting for its sound server is given up rather than waited for, and so, when asked, is
    // an engine still being made. What the players want stays: the next note, or the next player,
    // makes the synthesiser again.
    void stop(Making making)
    {
        std::unique_lock lock(m_lock);
        m_stopping = true;
        if (m_opening)
            m_made.synth->abandonOutput();  // it lives until this function deletes it
        if (m_working && !m_engineMade && making == Making::giveUp) {
            // Loading a sound font cannot be interrupted, and a large one takes seconds: the thread
            // is left to finish it and to drop what it made, as one of an earlier generation. Its
            // module, though, is not left loading while the process ends, nor loaded after.
            ++m_generation;
            m_done.wait(lock, [this] { return m_modulesLoading == 0; });
            ++m_givenUp;
            m_thread.detach();
            m_working = false;
        }
        m_done.wait(lock, [this] { return !m_working; });
        if (making == Making::finish)
            m_done.wait(lock, [this] { return m_givenUp == 0; });
        if (m_thread.joinable())
            m_thread.join();
        MadeEngine engine = std::move(m_made);
        m_made = {};
        m_engineMade = m_inUse = m_outputOpen = m_stopping = m_noteAsked = false;
        m_engineWanted = false;
        m_outputWanted = m_players > 0;
        m_openingServed = m_openingsAsked;
        m_line.clear();
        lock.unlock();
        engine.synth.reset();  // its output closes here, on the thread that stops
    }

    void setFactory(Synthesizer::Factory make)
    {
        const std::lock_guard lock(m_lock);
        m_make = std::move(make);
    }

    // The module loadings of the making threads (see ModuleLoading). A loading on any other thread
    // (a test's or a benchmark's own) ends before that thread could quit, and is let through.
    bool beginModuleLoading()
    {
        if (t_makingFor < 0)
            return true;
        const std::lock_guard lock(m_lock);
        if (t_makingFor != m_generation)
            return false;
        ++m_modulesLoading;
        return true;
    }

    void endModuleLoading()
    {
        if (t_makingFor < 0)
            return;
        const std::lock_guard lock(m_lock);
        --m_modulesLoading;
        m_done.notify_all();
    }

private:
    enum class OutputStep { none, open, close };

    // With m_lock held: the engine and its output are wanted, and the thread is set to work on them.
    void wantEngine()
    {
        m_engineWanted = true;
        wantOutput();
        startWork();
    }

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

    // On the GUI thread, once the engine is made and a note has asked for it: says what is wrong
    // with the engine, plays the notes that waited for it, then has the user told.
    void takeIntoUse()
    {
        std::unique_lock lock(m_lock);
        if (!m_engineMade || m_inUse || !m_noteAsked)
            return;
        std::string failure;
        m_made.synth = adopt(std::move(m_made), failure);
        m_inUse = true;
        Synthesizer* synth = m_made.synth.get();
        const std::vector<NoteInLine> line = std::exchange(m_line, {});
        const Synthesizer::FailureTeller tell = m_tellFailure;
        lock.unlock();
        for (const NoteInLine& note : line)
            synth->noteOn(note.program, note.note, note.velocity);
        if (!failure.empty() && tell)
            tell(failure);
    }

    // With m_lock held, on the GUI thread.
    void startWork()
    {
        if (m_working || !hasWork())
            return;
        if (m_thread.joinable())
            m_thread.join();  // it has done its work and is only leaving
        if (!m_stopAtExitRegistered && QCoreApplication::instance()) {
            // The thread may be opening or closing the engine's output, and the output's thread is
            // running: both end before the application object goes, whoever owns it.
            qAddPostRoutine(stopAtExit);
            m_stopAtExitRegistered = true;
        }
        m_working = true;
        m_thread = std::thread([this, make = engineMaker(m_make), generation = m_generation] { work(make, generation); });
    }

    void work(const Synthesizer::Factory& make, int generation)
    {
        t_makingFor = generation;
        std::unique_lock lock(m_lock);
        while (generation == m_generation && hasWork()) {
            if (!m_engineMade) {
                lock.unlock();
                MadeEngine made;
                made.synth = make(&made.moduleError);
                lock.lock();
                if (generation != m_generation) {
                    // Given up while it was made: nobody will use it, and what is left of the
                    // program (the application may be gone) is not to be reached.
                    lock.unlock();
                    made.synth.reset();
                    lock.lock();
                    break;
                }
                m_made = std::move(made);
                m_engineMade = true;
                m_done.notify_all();
                if (m_noteAsked)
                    takeIntoUseOnGuiThread();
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
        if (generation != m_generation)
            --m_givenUp;
        else
            m_working = false;
        m_done.notify_all();
    }

    // With m_lock held, on the synthesiser's thread: the notes asked for while the engine was made
    // are played from the GUI thread, where notes come from, and where the user is told.
    void takeIntoUseOnGuiThread()
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            QMetaObject::invokeMethod(application, [this] { takeIntoUse(); }, Qt::QueuedConnection);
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
    // Threads whose making was given up, which end by themselves: each works for the generation
    // it was started in.
    int m_generation = 0;
    int m_givenUp = 0;
    int m_modulesLoading = 0;  // by the thread of the current generation
    // The generation a making thread works for; -1 on every other thread.
    static thread_local int t_makingFor;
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
    bool m_noteAsked = false;  // a note has asked for the engine
    bool m_inUse = false;      // and has it
    std::vector<NoteInLine> m_line;
    Synthesizer::Factory m_make;
    Synthesizer::FailureTeller m_tellFailure;
};

// Never deleted: the thread, and the engine's own, may reach it until they have ended, whenever
// the program's statics go.
SynthesizerOwner& owner()
{
    static auto* theOwner = new SynthesizerOwner;
    return *theOwner;
}

thread_local int SynthesizerOwner::t_makingFor = -1;

ModuleLoading::ModuleLoading()
    : m_mayGoOn(owner().beginModuleLoading())
{
}

ModuleLoading::~ModuleLoading()
{
    if (m_mayGoOn)
        owner().endModuleLoading();
}

void SynthesizerOwner::stopAtExit()
{
    SynthesizerOwner& o = owner();
    o.stop(Making::giveUp);
    const std::lock_guard lock(o.m_lock);
    o.m_stopAtExitRegistered = false;
}

}  // namespace

Synthesizer::Factory engineFromModule(const SynthesizerOptions& options)
{
    return [file = moduleFile(options.module), options](std::string* error) {
        return loadSynthesizerFrom(file, options, error);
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

void Synthesizer::startNote(int program, int note, int velocity)
{
    owner().startNote({program, note, velocity});
}

void Synthesizer::stopNote(int note)
{
    owner().stopNote(note);
}

void Synthesizer::tellFailuresTo(FailureTeller tell)
{
    owner().tellFailuresTo(std::move(tell));
}

Synthesizer& Synthesizer::instance()
{
    return owner().ready();
}

Synthesizer* Synthesizer::existing()
{
    return owner().inUse();
}

void Synthesizer::resetForTesting(Factory make)
{
    // An engine being made with the old factory is finished and dropped, one given up too.
    owner().stop(SynthesizerOwner::Making::finish);
    owner().setFactory(std::move(make));
}

}  // namespace platform
