#pragma once

#include "notekeyboard/NoteKeys.h"
#include "platform/Controls.h"
#include "platform/NotePlayer.h"
#include "platform/PopupMenu.h"
#include "platform/Slider.h"
#include "platform/Window.h"

#include <vector>

class App;

// The note keyboard: thirty-seven round keys over three octaves, played with the mouse or from two
// rows of the computer keyboard, with octave, velocity and instrument controls. The window keeps no
// state of its own: the settings live on App, the rest in its controls.
class ZOZEV : public platform::Window, public platform::ImplicitInstance<ZOZEV> {
    Q_OBJECT
public:
    ZOZEV();

    platform::Slider* PitchSlider;
    platform::Slider* VelocitySlider;
    platform::TextField* textfield;
    platform::PopupMenu* MusicPopupMenu;
    platform::NotePlayer* NotePlayer1;

    // An on-screen key by its name ("Oval19", "miniOval211").
    platform::Oval& key(const char* name) const;

    // What opening the keyboard leaves in the application's settings: the velocity the notes sound
    // at until the slider is first moved, and the instrument of the list's first row. The start
    // takes them from here rather than making the window only to close it again.
    static constexpr int kVelocityUntilSliderMoves = 64;
    static constexpr int kFirstInstrumentRow = 0;
    static void applyOpeningSettings(App& app);

    void PitchSlider_ValueChanged();
    void VelocitySlider_Open();
    void VelocitySlider_ValueChanged();
    // The MouseDown of every on-screen key: the key's row of the key table says what it plays.
    bool Key_MouseDown(const notekeys::OnScreenKey& key);
    void MusicPopupMenu_Change();
    void MusicPopupMenu_Open();
    void NotePlayer1_Open();
    bool Event_KeyDown(const QString& key) override;
    void Event_Open() override;

private:
    // Runs a key's steps for its base note; `lit` names the on-screen key that lights.
    void play(notekeys::Steps steps, int baseNote, const char* lit);
    void stepSlider(platform::Slider& slider, int by);
};
