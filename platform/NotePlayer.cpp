#include "platform/NotePlayer.h"

#include "platform/Synthesizer.h"

namespace platform {

NotePlayer::NotePlayer(Window* window, const QString& name, int instrument)
    : Control(window, name, nullptr, Bounds{}, Locks{})
    , m_instrument(instrument)
{
}

void NotePlayer::setInstrument(int program)
{
    m_instrument = program;
}

void NotePlayer::PlayNote(int note, int velocity)
{
    if (velocity == 0) {
        if (Synthesizer* synth = Synthesizer::existing())
            synth->noteOff(note);
        return;
    }
    Synthesizer::instance().noteOn(m_instrument, note, velocity);
}

}  // namespace platform
