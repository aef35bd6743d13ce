#include "platform/Synthesizer.h"

#include <memory>

namespace platform {

namespace {

// Placeholder until the FluidSynth engine lands: sounds nothing.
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

Synthesizer& Synthesizer::instance()
{
    if (!theSynth())
        theSynth() = std::make_unique<SilentSynthesizer>();
    return *theSynth();
}

Synthesizer* Synthesizer::existing()
{
    return theSynth().get();
}

}  // namespace platform
