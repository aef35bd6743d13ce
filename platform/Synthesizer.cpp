#include "platform/Synthesizer.h"

#include "platform/Modules.h"

#include <QLibrary>
#include <QtGlobal>

#include <future>
#include <memory>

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

struct SynthState {
    std::unique_ptr<Synthesizer> synth;  // the one the notes go to
    // Being made on a thread of its own; the first note takes it over. Only the GUI thread touches
    // the state, and the engine passes to it through the future, once made.
    std::future<MadeEngine> preparing;
    Synthesizer::Factory make;
    std::string failureForUser;
};

SynthState& state()
{
    static SynthState s;
    return s;
}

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

// What makes the engine, ready to run on any thread: the module's path is found here, on the GUI
// thread, since Qt's application path is not safe to ask for from another.
Synthesizer::Factory engineMaker(const Synthesizer::Factory& make)
{
    if (make)
        return make;
    const SynthesizerOptions options;
    return [path = modulePath(QString::fromUtf8(options.module)), options](std::string* error) {
        return loadSynthesizerFrom(path, options, error);
    };
}

MadeEngine makeEngine(const Synthesizer::Factory& make)
{
    MadeEngine made;
    made.synth = make(&made.moduleError);
    return made;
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
    if (const std::string error = made.synth->audioOutputError(); !error.empty())
        sayOnStderr(error + "; notes will sound nowhere");
    return std::move(made.synth);
}

}  // namespace

std::unique_ptr<Synthesizer> loadSynthesizer(const SynthesizerOptions& options, std::string* error)
{
    return loadSynthesizerFrom(modulePath(QString::fromUtf8(options.module)), options, error);
}

void Synthesizer::prepare()
{
    SynthState& s = state();
    if (s.synth || s.preparing.valid())
        return;
    s.preparing = std::async(std::launch::async, [make = engineMaker(s.make)] { return makeEngine(make); });
}

Synthesizer& Synthesizer::instance()
{
    SynthState& s = state();
    if (!s.synth) {
        // A note asked for while the engine is being made waits for it: it sounds as soon as the
        // engine can sound it, which is sooner than making another.
        MadeEngine made = s.preparing.valid() ? s.preparing.get() : makeEngine(engineMaker(s.make));
        s.synth = adopt(std::move(made), s.failureForUser);
    }
    return *s.synth;
}

Synthesizer* Synthesizer::existing()
{
    return state().synth.get();
}

std::string Synthesizer::takeFailureForUser()
{
    std::string failure;
    failure.swap(state().failureForUser);
    return failure;
}

void Synthesizer::resetForTesting(Factory make)
{
    SynthState& s = state();
    if (s.preparing.valid())
        s.preparing.get();  // an engine being made with the old factory is finished and dropped
    s.synth.reset();
    s.make = std::move(make);
    s.failureForUser.clear();
}

}  // namespace platform
