/*
 * Gives the synthesiser its static face: each static call is handed to the one SynthesizerOwner.
 * The loading helpers find the engine module's file, look up its creation entry and call that
 * entry with the options.
 */
#include "platform/Synthesizer.h"

#include "platform/Modules.h"
#include "platform/SynthesizerOwner.h"

#include <utility>

namespace platform {

namespace {

std::unique_ptr<Synthesizer> loadSynthesizerFrom(const std::string& file, const SynthesizerOptions& options,
                                                 std::string* error)
{
    auto create = reinterpret_cast<LumopadCreateSynthesizer>(loadModuleEntry(file, LUMOPAD_CREATE_SYNTHESIZER, error));
    if (!create)
        return nullptr;
    std::unique_ptr<Synthesizer> synth(create(&options));
    // A module that loads but whose entry returns null is reported by its file name; without an
    // error pointer, only the null comes back.
    if (!synth && error)
        *error = file + ": the engine could not be made";
    return synth;
}

SynthesizerOwner& owner()
{
    return SynthesizerOwner::instance();
}

}  // namespace

Synthesizer::Factory engineFromModule(const SynthesizerOptions& options)
{
    // The module's path is found here, on the calling thread, and captured with a copy of the
    // options, so the factory can run on any thread later.
    return [file = moduleLibraryFile(QString::fromUtf8(options.module)), options](std::string* error) {
        return loadSynthesizerFrom(file, options, error);
    };
}

std::unique_ptr<Synthesizer> loadSynthesizer(const SynthesizerOptions& options, std::string* error)
{
    // Makes the factory and runs it at once, on the calling thread.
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
