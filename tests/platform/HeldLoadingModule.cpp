// An engine module whose loading and whose making the test holds, as a slow disk holds the libraries
// behind the real module and its sound font: the test that loads it says when each may end.

#include "platform/Synthesizer.h"
#include "tests/platform/ModuleLoadingHooks.h"

namespace {

class QuietEngine : public platform::Synthesizer {
public:
    void noteOn(int, int, int) override {}
    void noteOff(int) override {}
};

// Runs inside dlopen(), as the constructors of the real module's libraries do.
__attribute__((constructor)) void whileTheModuleLoads()
{
    lumopad_test_module_loading();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) platform::Synthesizer* lumopad_create_synthesizer(
    const platform::SynthesizerOptions*)
{
    lumopad_test_sound_font_loading();
    return new QuietEngine;
}
