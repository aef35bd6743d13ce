#pragma once

#include "platform/Control.h"

namespace platform {

// A MIDI note player with General MIDI instruments. The synthesiser behind it is made when the first
// note sounds; switching a note off before then does nothing, so a player never fails at start-up.
class NotePlayer : public Control {
    Q_OBJECT
public:
    NotePlayer(Window* window, const QString& name, int instrument = 1);

    // General MIDI program number, 1 to 128.
    int Instrument() const { return m_instrument; }
    void setInstrument(int program);

    // Switches the note on, or off when the velocity is 0. Notes or velocities outside 0..127
    // sound nothing.
    void PlayNote(int note, int velocity);

private:
    int m_instrument;
};

}  // namespace platform
