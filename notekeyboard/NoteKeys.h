#pragma once

#include "platform/Color.h"

#include <array>
#include <span>
#include <string_view>

// The note keyboard's key tables: which note each key plays, where it lies, how it lights and which
// steps it runs. Every on-screen key and every typed key is a row here; the window only runs the rows.
namespace notekeys {

// The steps a key runs when it is played. Each key runs its own selection, in its own order.
enum class Step {
    InstrumentRefresh,  // the note player takes App.MyInstrument
    NoteOff,            // App.LastPitch goes off
    MiddleCOff,         // note 60 goes off, whatever sounds
    BaseKeyReset,       // the thirteen middle-octave keys take their idle colours
    NoteOn,             // App.MyPitch + the base note sounds at App.MyVelocity
    KeyLight,           // the key takes its lit colour
    KeyUnlight,         // the key takes its idle colour again
    PitchRecord,        // App.LastPitch := the note switched on
};
using Steps = std::span<const Step>;

struct KeyColours {
    platform::Color idle;
    platform::Color lit;
};
// Every key takes the colours of its pitch class; all black keys share one pair.
KeyColours coloursOf(int note);

// A key of the window: an oval control, a circle of `size` pixels across.
struct OnScreenKey {
    const char* name;
    int baseNote;
    int left;
    int top;
    int size;
    Steps steps;
};

// The 37 keys in the order the window creates them. The instrument list is created between the
// first kKeysBeforeInstrumentList of them and the rest.
extern const std::array<OnScreenKey, 37> onScreenKeys;
constexpr int kKeysBeforeInstrumentList = 13;

// A key's row by its name; every name the tables use has one.
const OnScreenKey& onScreenKey(std::string_view name);
// The colours of a key by its name.
KeyColours coloursOfKey(std::string_view name);

// The middle octave (C4 to C5), in the order the base-key reset recolours it.
extern const std::array<const char*, 13> baseKeys;

// A key of the computer keyboard that plays a note and lights an on-screen key (not always its own:
// the upper manual shows its notes on the middle octave).
struct TypedKey {
    int code;  // the typed character's code
    int baseNote;
    const char* lights;
    Steps steps;
};
// The lower and upper manuals' 35 note keys; null for a code that plays no note.
const TypedKey* typedKey(int code);

// The space bar: silences the sounding note.
extern const Steps silenceSteps;

// The character codes of the arrow keys.
enum ArrowCode { LeftArrow = 28, RightArrow = 29, UpArrow = 30, DownArrow = 31 };
constexpr int kSpace = 32;

}  // namespace notekeys
