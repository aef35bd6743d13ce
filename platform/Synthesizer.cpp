#include "platform/Synthesizer.h"

#include "platform/Modules.h"

#include <QLibrary>
#include <QtGlobal>

#include <memory>

namespace platform {

namespace {

// Stands in when the engine cannot be loaded: the note keyboard still works, silently.
class SilentSynthesizer : public Synthesizer {
public:
    void noteOn(int, int, int) override {}
    void noteOff(int) override {}
};

struct SynthState {
    std::unique_ptr<Synthesizer> synth;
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

std::unique_ptr<Synthesizer> makeSynthesizer(const Synthesizer::Factory& make, std::string& failureForUser)
{
    std::string moduleError;
    std::unique_ptr<Synthesizer> synth = make ? make(&moduleError) : loadSynthesizer(SynthesizerOptions{}, &moduleError);
    if (!synth) {
        failureForUser = "the synthesiser module could not be loaded: " + moduleError;
        sayOnStderr(failureForUser + "; notes will sound nothing");
        return std::make_unique<SilentSynthesizer>();
    }
    if (const std::string error = synth->soundFontError(); !error.empty()) {
        failureForUser = error;
        sayOnStderr(error + "; notes will sound nothing");
    }
    if (const std::string error = synth->audioOutputError(); !error.empty())
        sayOnStderr(error + "; notes will sound nowhere");
    return synth;
}

}  // namespace

std::unique_ptr<Synthesizer> loadSynthesizer(const SynthesizerOptions& options, std::string* error)
{
    // The library stays loaded for the life of the process: engines made from it may outlive any
    // handle we keep here.
    const QString path = modulePath(QString::fromUtf8(options.module));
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

Synthesizer& Synthesizer::instance()
{
    SynthState& s = state();
    if (!s.synth)
        s.synth = makeSynthesizer(s.make, s.failureForUser);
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
    s.synth.reset();
    s.make = std::move(make);
    s.failureForUser.clear();
}

}  // namespace platform
