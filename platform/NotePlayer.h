#pragma once

#include "platform/Control.h"

#include <QStringList>

#include <set>

namespace platform {

// A MIDI note player with General MIDI instruments. Every player sounds through the program's one
// synthesiser. Making a player starts making the synthesiser, or opening its output again, off the
// GUI thread, so that the window opens at once and its first note need not wait; switching a note
// off before the first note sends nothing. Closing the player's window switches off the notes it
// started, and closing the last such window closes the synthesiser's output.
class NotePlayer : public Control {
    Q_OBJECT
public:
    NotePlayer(Window* window, const QString& name, int instrument = 1);
    ~NotePlayer() override;

    // General MIDI program number; the synthesiser gets it, kept within 1..128, with the next note.
    int Instrument() const { return m_instrument; }
    void setInstrument(int program);

    // Switches the note on, or off when the velocity is 0, without waiting for the synthesiser: a
    // note given while it is made plays once it is, unless switched off meanwhile. A note outside
    // MIDI's 0..127 sends nothing, and a velocity above 127 sounds at 127. When the synthesiser
    // cannot sound, a message box says why once: at the first note, or when the making that note
    // waited for ends.
    void PlayNote(int note, int velocity);

    // Switches off every note this player switched on that is still sounding.
    void silence();

private:
    void leave();

    int m_instrument;
    std::set<int> m_sounding;
    bool m_open = true;  // counted among the synthesiser's players
};

// Tests: every Instrument and PlayNote that a note player receives, as "Instrument 5" and
// "PlayNote 60 64", is appended to the list (null stops it).
void traceNotePlayersForTesting(QStringList* trace);

}  // namespace platform
