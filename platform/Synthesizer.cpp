#include "platform/Synthesizer.h"

#include "platform/Modules.h"

#include <QLibrary>

#include <memory>

namespace platform {

namespace {

// Stands in when the engine cannot be loaded: the note keyboard still works, silently.
class SilentSynthesizer : public Synthesizer {
public:
    void noteOn(int, int, int) override {}
    void noteOff(int) override {}
};

std::unique_ptr<Synthesizer>& theSynth()
{
    static std::unique_ptr<Synthesizer> synth;
    return synth;
}

}  // namespace

std::unique_ptr<Synthesizer> loadSynthesizer(const SynthesizerOptions& options)
{
    try {
        // The library stays loaded for the life of the process: engines made from it may outlive
        // any handle we keep here.
        QLibrary library(modulePath(QStringLiteral("lumopad_fluidsynth")));
        library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        auto create = reinterpret_cast<LumopadCreateSynthesizer>(library.resolve(LUMOPAD_CREATE_SYNTHESIZER));
        if (!create)
            return nullptr;
        return std::unique_ptr<Synthesizer>(create(&options));
    } catch (...) {
        return nullptr;
    }
}

Synthesizer& Synthesizer::instance()
{
    if (!theSynth()) {
        theSynth() = loadSynthesizer(SynthesizerOptions{});
        if (!theSynth())
            theSynth() = std::make_unique<SilentSynthesizer>();
    }
    return *theSynth();
}

Synthesizer* Synthesizer::existing()
{
    return theSynth().get();
}

}  // namespace platform
