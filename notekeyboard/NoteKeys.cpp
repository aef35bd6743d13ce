#include "notekeyboard/NoteKeys.h"

#include <algorithm>

namespace notekeys {

namespace {

using enum Step;
using platform::RGB;

// The sequences the keys run. They differ in small ways that the keys have always had: which keys
// hand the instrument to the player, and where the note-offs fall around the reset.
constexpr Step kBaseWhite[] = {InstrumentRefresh, BaseKeyReset, NoteOff, NoteOn, KeyLight, PitchRecord};
constexpr Step kFirstBaseBlack[] = {NoteOff, BaseKeyReset, NoteOff, NoteOn, KeyLight, PitchRecord};
constexpr Step kBaseBlack[] = {NoteOff, BaseKeyReset, NoteOn, KeyLight, PitchRecord};
constexpr Step kExtendedWhite[] = {InstrumentRefresh, NoteOff, BaseKeyReset, NoteOff, NoteOn, KeyLight, PitchRecord};
// The extended black keys light only while their handler runs.
constexpr Step kExtendedBlack[] = {NoteOff, BaseKeyReset, KeyLight, NoteOn, KeyUnlight, PitchRecord};
constexpr Step kExtendedCSharp[] = {MiddleCOff, BaseKeyReset, KeyLight, NoteOff, NoteOn, KeyUnlight, PitchRecord};

constexpr Step kTypedWithInstrument[] = {InstrumentRefresh, NoteOff, BaseKeyReset, NoteOn, KeyLight, PitchRecord};
constexpr Step kTypedKeepingInstrument[] = {NoteOff, BaseKeyReset, NoteOn, KeyLight, PitchRecord};
constexpr Step kSilence[] = {InstrumentRefresh, BaseKeyReset, NoteOff};

const KeyColours kBlackKey{RGB(255, 255, 128), RGB(255, 255, 64)};

// By pitch class from C; the black keys' entries are unused.
const KeyColours kWhiteKeys[12] = {
    {RGB(255, 128, 128), RGB(255, 0, 0)},      // C
    {},
    {RGB(255, 192, 255), RGB(255, 128, 192)},  // D
    {},
    {RGB(128, 0, 255), RGB(160, 32, 255)},     // E
    {RGB(0, 128, 128), RGB(0, 192, 192)},      // F
    {},
    {RGB(128, 128, 255), RGB(192, 192, 255)},  // G
    {},
    {RGB(0, 64, 128), RGB(0, 96, 160)},        // A
    {},
    {RGB(0, 0, 128), RGB(0, 0, 255)},          // B
};

bool isBlack(int pitchClass)
{
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

const std::array<TypedKey, 35> kTypedKeys = {{
    // The lower manual: white keys along the bottom letter row, black keys in the row above.
    {'z', 59, "Oval9", kTypedWithInstrument},
    {'x', 60, "Oval1", kTypedWithInstrument},
    {'c', 62, "Oval2", kTypedWithInstrument},
    {'v', 64, "Oval3", kTypedKeepingInstrument},
    {'b', 65, "Oval4", kTypedWithInstrument},
    {'n', 67, "Oval5", kTypedWithInstrument},
    {'m', 69, "Oval6", kTypedKeepingInstrument},
    {',', 71, "Oval7", kTypedWithInstrument},
    {'.', 72, "Oval8", kTypedWithInstrument},
    {'/', 74, "Oval11", kTypedWithInstrument},
    {219, 76, "Oval12", kTypedWithInstrument},
    {'d', 61, "miniOval1", kTypedKeepingInstrument},
    {'f', 63, "miniOval2", kTypedKeepingInstrument},
    {'h', 66, "miniOval3", kTypedKeepingInstrument},
    {'j', 68, "miniOval4", kTypedKeepingInstrument},
    {'k', 70, "miniOval5", kTypedKeepingInstrument},
    {';', 73, "miniOval1", kTypedKeepingInstrument},
    {']', 75, "miniOval2", kTypedKeepingInstrument},
    // The upper manual: white keys q to p, black keys in the digit row.
    {'q', 72, "Oval1", kTypedWithInstrument},
    {'w', 74, "Oval2", kTypedWithInstrument},
    {'e', 76, "Oval3", kTypedKeepingInstrument},
    {'r', 77, "Oval4", kTypedWithInstrument},
    {'t', 79, "Oval5", kTypedWithInstrument},
    {'y', 81, "Oval6", kTypedKeepingInstrument},
    {'u', 83, "Oval7", kTypedWithInstrument},
    {'i', 84, "Oval8", kTypedWithInstrument},
    {'o', 86, "Oval2", kTypedWithInstrument},
    {'p', 88, "Oval3", kTypedWithInstrument},
    {'2', 73, "miniOval1", kTypedKeepingInstrument},
    {'3', 75, "miniOval2", kTypedKeepingInstrument},
    {'5', 78, "miniOval3", kTypedKeepingInstrument},
    {'6', 80, "miniOval4", kTypedKeepingInstrument},
    {'7', 82, "miniOval5", kTypedKeepingInstrument},
    {'9', 85, "miniOval1", kTypedKeepingInstrument},
    {'0', 87, "miniOval2", kTypedKeepingInstrument},
}};

}  // namespace

KeyColours coloursOf(int note)
{
    const int pitchClass = ((note % 12) + 12) % 12;
    return isBlack(pitchClass) ? kBlackKey : kWhiteKeys[pitchClass];
}

// The keys form a horseshoe: the middle octave across the lower middle of the window, the octave
// below up its left side and the octave above up its right side. Their names do not follow the pitch.
const std::array<OnScreenKey, 37> onScreenKeys = {{
    {"Oval1", 60, 189, 299, 72, kBaseWhite},
    {"Oval3", 64, 314, 323, 72, kBaseWhite},
    {"Oval4", 65, 378, 276, 72, kBaseWhite},
    {"Oval5", 67, 436, 323, 72, kBaseWhite},
    {"Oval6", 69, 498, 270, 72, kBaseWhite},
    {"Oval7", 71, 551, 323, 72, kBaseWhite},
    {"Oval8", 72, 622, 299, 72, kBaseWhite},
    {"miniOval1", 61, 219, 257, 42, kFirstBaseBlack},
    {"miniOval2", 63, 332, 257, 42, kBaseBlack},
    {"miniOval3", 66, 425, 239, 42, kBaseBlack},
    {"miniOval4", 68, 472, 239, 42, kBaseBlack},
    {"miniOval5", 70, 569, 271, 42, kBaseBlack},
    {"Oval2", 62, 259, 270, 72, kBaseWhite},
    {"Oval9", 59, 144, 283, 48, kExtendedWhite},
    {"Oval10", 57, 108, 239, 48, kExtendedWhite},
    {"Oval11", 74, 666, 259, 48, kExtendedWhite},
    {"Oval12", 76, 715, 276, 48, kExtendedWhite},
    {"Oval13", 77, 757, 248, 48, kExtendedWhite},
    {"Oval14", 55, 57, 223, 48, kExtendedWhite},
    {"Oval15", 79, 776, 199, 48, kExtendedWhite},
    {"Oval16", 53, 25, 179, 48, kExtendedWhite},
    {"Oval17", 52, 25, 129, 48, kExtendedWhite},
    {"Oval18", 50, 15, 79, 48, kExtendedWhite},
    {"Oval19", 48, 9, 28, 48, kExtendedWhite},
    {"Oval20", 81, 786, 146, 48, kExtendedWhite},
    {"Oval21", 83, 817, 104, 48, kExtendedWhite},
    {"Oval22", 84, 817, 53, 48, kExtendedWhite},
    {"miniOval111", 49, 57, 57, 30, kExtendedCSharp},
    {"miniOval21", 75, 715, 248, 30, kExtendedBlack},
    {"miniOval11", 73, 635, 265, 30, kExtendedCSharp},
    {"miniOval211", 51, 66, 97, 30, kExtendedBlack},
    {"miniOval31", 78, 742, 223, 30, kExtendedBlack},
    {"miniOval311", 54, 75, 155, 30, kExtendedBlack},
    {"miniOval41", 80, 757, 172, 30, kExtendedBlack},
    {"miniOval411", 56, 108, 199, 30, kExtendedBlack},
    {"miniOval51", 82, 786, 113, 30, kExtendedBlack},
    {"miniOval511", 58, 162, 239, 30, kExtendedBlack},
}};

const std::array<const char*, 13> baseKeys = {
    "Oval1", "Oval2", "Oval3", "Oval4", "Oval5", "Oval6", "Oval7", "Oval8",
    "miniOval1", "miniOval2", "miniOval3", "miniOval4", "miniOval5",
};

const Steps silenceSteps = kSilence;

const OnScreenKey& onScreenKey(std::string_view name)
{
    const auto it = std::find_if(onScreenKeys.begin(), onScreenKeys.end(),
                                 [name](const OnScreenKey& k) { return name == k.name; });
    return it == onScreenKeys.end() ? onScreenKeys.front() : *it;
}

KeyColours coloursOfKey(std::string_view name)
{
    return coloursOf(onScreenKey(name).baseNote);
}

const TypedKey* typedKey(int code)
{
    const auto it = std::find_if(kTypedKeys.begin(), kTypedKeys.end(), [code](const TypedKey& k) { return k.code == code; });
    return it == kTypedKeys.end() ? nullptr : &*it;
}

}  // namespace notekeys
