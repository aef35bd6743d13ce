#include "platform/NotePlayer.h"

#include "platform/Dialogs.h"
#include "platform/Synthesizer.h"
#include "platform/Window.h"

#include <algorithm>

namespace platform {

namespace {

QStringList* g_trace = nullptr;

void trace(const QString& call)
{
    if (g_trace)
        g_trace->append(call);
}

bool inMidiRange(int value)
{
    return value >= 0 && value <= 127;
}

// Called by the synthesiser rather than after a note: for a key pressed while the sound font still
// loads, the failure is known only when the loading ends, and the key has long returned.
void tellUserWhyNotesCannotSound(const std::string& failure)
{
    MsgBox(QStringLiteral("音を鳴らせません。\n%1").arg(QString::fromStdString(failure)));
}

}  // namespace

void traceNotePlayersForTesting(QStringList* trace)
{
    g_trace = trace;
}

NotePlayer::NotePlayer(Window* window, const QString& name, int instrument)
    : Control(window, name, nullptr, Bounds{}, Locks{})
    , m_instrument(instrument)
{
    // Nothing keeps sounding once the window that played it has gone, and nothing keeps running
    // for it: its notes first, then its share of the output.
    connect(window, &Window::closed, this, [this] {
        silence();
        leave();
    });
    Synthesizer::tellFailuresTo(tellUserWhyNotesCannotSound);
    // A player is made when its window opens, well before its first key: the synthesiser and its
    // output take that long to be ready, and the sound server a while longer to play a new stream.
    Synthesizer::playerOpened();
}

NotePlayer::~NotePlayer()
{
    leave();
}

void NotePlayer::leave()
{
    if (m_open)
        Synthesizer::playerClosed();
    m_open = false;
}

void NotePlayer::setInstrument(int program)
{
    trace(QStringLiteral("Instrument %1").arg(program));
    m_instrument = program;
}

void NotePlayer::PlayNote(int note, int velocity)
{
    trace(QStringLiteral("PlayNote %1 %2").arg(note).arg(velocity));
    // The synthesiser refuses notes MIDI does not have, and velocities above its 127: the loudest
    // settings of a player's caller would otherwise sound nothing.
    if (!inMidiRange(note) || velocity < 0)
        return;
    if (velocity == 0) {
        m_sounding.erase(note);
        Synthesizer::stopNote(note);
        return;
    }
    Synthesizer::startNote(std::clamp(m_instrument, 1, 128), note, std::min(velocity, 127));
    m_sounding.insert(note);
}

void NotePlayer::silence()
{
    for (const int note : m_sounding)
        Synthesizer::stopNote(note);
    m_sounding.clear();
}

}  // namespace platform
