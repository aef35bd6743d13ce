/*
 * Builds and runs the note keyboard window, which has two sliders, a hidden text field, an
 * instrument popup and the 37 oval keys laid out from the notekeys tables, all sounding through
 * one NotePlayer. Mouse presses on keys and typed note keys both go to play, which runs the key's
 * step list. The steps read and write App's shared MyPitch, MyVelocity, MyInstrument and
 * LastPitch. The sliders set the octave offset and velocity, while the popup sets the instrument,
 * which reaches the player only at a step that refreshes it. LastPitch carries the sounding note
 * between calls, so the next key, space, menu change or open can switch it off.
 */
#include "notekeyboard/ZOZEV.h"

#include "platform/Text.h"
#include "shell/App.h"

namespace {

using platform::Bounds;
using platform::Locks;

platform::WindowLayout keyboardLayout()
{
    return {
        .title = QStringLiteral("ZOZEV VELTA"),
        .width = 880,
        .height = 495,
        .backColor = platform::RGB(0, 0, 0),
        .menuBarVisible = true,
    };
}

// Row r stands for General MIDI program r + 1. The texts are the design's own, spelling included;
// two of them occur twice, yet each row keeps its own program.
const QStringList& instrumentRows()
{
    // Built once, on the first call; there are 128 rows. The popup's list index plus one becomes
    // MyInstrument directly, so the rows must stay in program order.
    static const QStringList rows = {
        "@Acoustic Grand Piano", "@Bright Acoustic Piano", "@Elactric Grand Piano", "@Honky-tonk Piano",
        "@Rhodes Piano", "@Chorused Piano", "@Harpsichord", "@Clavinet",
        "@Celesta", "@Glockenspiel", "@Music Box", "@Vibraphone",
        "@Marimba", "@Xylophone", "@Tubular bells", "@Dulcimer",
        "@Draw Oragan", "@Persussive Organ", "@Rock Organ", "@Church Organ",
        "@Reed Organ", "@Accordion", "@Harmonica", "@Tango Accordion",
        "@Acoustic Nylon Guitar", "@Acoustic Steel Guitar", "@Electric Jazz Guitar", "@Electric clean Guitar",
        "@Electric Guitar Muted", "@Overdriven Guitar", "@Distortion Guitar", "@Guitar Harmonics",
        "@Wood Bass", "@Electric Bass Fingered", "@Electric Bass Picked", "@Fretless Bass",
        "@Slap Bass 1", "@Slap Bass 2", "@Synth Bass 1", "@Synth Bass 2",
        "@Violin", "@Viola", "@Cello", "@Contrabass",
        "@Tremolo Strings", "@Pizzicato Strings", "@Orchestral Harp", "@Timpani",
        "@Acoustic String Ensemble 1", "@Acoustic String Ensemble 2", "@Synth Strings 1", "@Synth Strings 2",
        "@Aah Choir", "@Ooh Choir", "@Synvox", "@Orchestra Hit",
        "@Trumpet", "@Trombone", "@Tuba", "@Muted Trumpet",
        "@French Horn", "@Brass Section", "@Synth Bass 1", "@Synth Bass 2",
        "@Soprano Sax", "@Alto Sax", "@Tenor Sax", "@Baritone Sax",
        "@Oboe", "@English Horn", "@Bassoon", "@Clarinet",
        "@Piccolo", "@Flute", "@Recorder", "@Pan Fluete",
        "@Bottle blow", "@Shakuhati", "@Whistle", "@Ocarina",
        "@Square Lead", "@Saw Lead", "@Calliope", "@Chiffer",
        "@Synth Lead 5", "@Synth Lead 6", "@Synth Lead 7", "@Synth Lead 8",
        "@Synth Pad 1", "@Synth Pad 2", "@Synth Pad 3", "@Synth Pad 4",
        "@Synth Pad 5", "@Synth Pad 6", "@Synth Pad 7", "@Synth Pad 8",
        "@Ice Rain", "@Sound Tracks", "@Crystal", "@Atmosphere",
        "@Bright", "@Goblin", "@Echoes", "@Space",
        "@Sitar", "@Banjo", "@Shamisen", "@Koto",
        "@Kalimba", "@Bagpipe", "@Fiddle", "@Shannai",
        "@Tinkle Bell", "@Agogo", "@Steel Drums", "@WoodBlock",
        "@Taiko Drum", "@Melodic Tom", "@Synth Tom", "@Reverse Symbal",
        "@Guitar Fret Noise", "@Breath Noise", "@Seashore", "@Bird Tweet",
        "@Telephone Ring", "@Helicopter", "@Applause", "@Gunshot Table",
    };
    return rows;
}

}  // namespace

ZOZEV::ZOZEV()
    : Window(keyboardLayout())
{
    // Each control takes its values before its handlers are bound, so building the window runs none
    // of them and sends nothing.
    PitchSlider = add<platform::Slider>(QStringLiteral("PitchSlider"), Bounds{765, 391, 100, 16}, Locks::leftTop(), 1, 9, 5);
    // The range 1 to 9 starts at 5, which PitchSlider_ValueChanged turns into no octave shift.
    // Each line step moves one octave.
    PitchSlider->setLineStep(1);
    PitchSlider->setPageStep(20);
    PitchSlider->onValueChanged = [this] { PitchSlider_ValueChanged(); };

    // The range is 1 to 20, starting at 8. At 8 the value mapping would give 160 - 48 = 112, but
    // VelocitySlider_Open sets a separate opening velocity instead.
    VelocitySlider = add<platform::Slider>(QStringLiteral("VelocitySlider"), Bounds{15, 299, 16, 100}, Locks::leftTop(), 1, 20, 8);
    VelocitySlider->setLineStep(1);
    VelocitySlider->setPageStep(10);
    VelocitySlider->onOpen = [this] { VelocitySlider_Open(); };
    VelocitySlider->onValueChanged = [this] { VelocitySlider_ValueChanged(); };

    // Creates an oval for each table row in [from, to), in table order. The mouse handler holds a
    // reference to the row rather than a copy, so the table must stay in place for as long as the
    // window does.
    auto addKeys = [this](int from, int to) {
        for (int i = from; i < to; ++i) {
            const notekeys::OnScreenKey& row = notekeys::onScreenKeys[i];
            auto* oval = add<platform::Oval>(QString::fromLatin1(row.name), Bounds{row.left, row.top, row.size, row.size},
                                             Locks::leftTop());
            oval->setBorderColor(platform::RGB(0, 0, 0));
            oval->setBorderWidth(1);
            // Every key starts in the idle colour of its base note's pitch class.
            oval->setFillColor(notekeys::coloursOf(row.baseNote).idle);
            oval->onMouseDown = [this, &row](int, int) { return Key_MouseDown(row); };
        }
    };
    // The keys are created in two parts so that the text field and popup come between the first 13
    // keys and the rest, matching the creation order the tables describe.
    addKeys(0, notekeys::kKeysBeforeInstrumentList);

    // Hidden; Event_KeyDown writes each handled key's character code into it.
    textfield = add<platform::TextField>(QStringLiteral("textfield"), Bounds{493, 19, 80, 22}, Locks::leftTop());
    textfield->setTextStyle(QStringLiteral("System"), 12);
    textfield->setVisible(false);

    MusicPopupMenu = add<platform::PopupMenu>(QStringLiteral("MusicPopupMenu"), Bounds{635, 11, 152, 34},
                                              Locks::leftTop(), instrumentRows());
    MusicPopupMenu->setTextStyle(QStringLiteral("System"), 12);
    // The popup's starting row is the same one applyOpeningSettings turns into MyInstrument (row +
    // 1), so the two start out agreeing.
    MusicPopupMenu->setListIndex(kFirstInstrumentRow);
    MusicPopupMenu->onChange = [this] { MusicPopupMenu_Change(); };
    MusicPopupMenu->onOpen = [this] { MusicPopupMenu_Open(); };

    // Keys 13 to 36 finish the set of 37.
    addKeys(notekeys::kKeysBeforeInstrumentList, static_cast<int>(notekeys::onScreenKeys.size()));

    // Created last. Its open handler hands it whatever instrument App holds at that moment.
    NotePlayer1 = new platform::NotePlayer(this, QStringLiteral("NotePlayer1"), 1);
    NotePlayer1->onOpen = [this] { NotePlayer1_Open(); };
}

platform::Oval& ZOZEV::key(const char* name) const
{
    return controlNamed<platform::Oval>(QString::fromLatin1(name));
}

void ZOZEV::PitchSlider_ValueChanged()
{
    // Whole octaves around the middle position; a value outside the slider's range means nothing.
    const int value = PitchSlider->Value();
    // For example, value 1 gives -48 semitones, 5 gives 0 and 9 gives +48.
    if (value >= 1 && value <= 9)
        App::instance().MyPitch = (value - 5) * 12;
}

void ZOZEV::VelocitySlider_Open()
{
    // Not the slider's own mapping: the notes sound at 64 until the slider is first moved.
    App::instance().MyVelocity = kVelocityUntilSliderMoves;
}

// Sets the same opening velocity and instrument that the slider's and popup's open handlers would
// give, without needing the window built.
void ZOZEV::applyOpeningSettings(App& app)
{
    app.MyVelocity = kVelocityUntilSliderMoves;
    app.MyInstrument = kFirstInstrumentRow + 1;
}

// Worked values: 1 gives 154, 8 gives 112 and 20 gives 40.
void ZOZEV::VelocitySlider_ValueChanged()
{
    // A smaller value plays louder; the note player keeps what it sends within MIDI's range.
    App::instance().MyVelocity = 160 - 6 * VelocitySlider->Value();
}

bool ZOZEV::Key_MouseDown(const notekeys::OnScreenKey& row)
{
    // The clicked key itself is the one that lights.
    play(row.steps, row.baseNote, row.name);
    return false;
}

void ZOZEV::MusicPopupMenu_Change()
{
    // The new instrument reaches the player at the next key that refreshes it; the note sounding
    // with the old one stops now.
    NotePlayer1->PlayNote(App::instance().LastPitch, 0);
    App::instance().MyInstrument = ZOZEV::instance().MusicPopupMenu->ListIndex() + 1;
}

void ZOZEV::MusicPopupMenu_Open()
{
    // Does the same as MusicPopupMenu_Change: stops the sounding note and takes the popup's row as
    // the instrument.
    NotePlayer1->PlayNote(App::instance().LastPitch, 0);
    App::instance().MyInstrument = MusicPopupMenu->ListIndex() + 1;
}

void ZOZEV::NotePlayer1_Open()
{
    NotePlayer1->setInstrument(App::instance().MyInstrument);
}

bool ZOZEV::Event_KeyDown(const QString& key)
{
    const int code = platform::Asc(key);
    const notekeys::TypedKey* note = notekeys::typedKey(code);
    // Only note keys and space swallow repeats, so a held arrow key keeps stepping its slider.
    const bool playsOrSilences = note || code == notekeys::kSpace;
    // A held key repeats; the note it started keeps sounding rather than starting again.
    if (playsOrSilences && keyIsAutoRepeat())
        return true;

    // Reached by every key that is not a swallowed repeat, including keys that end up returning
    // false.
    textfield->setText(platform::Str(code));
    if (note) {
        // The lit key is not always the typed one. For example, 'q' plays 72 but lights Oval1, the
        // middle-octave key for 60, and with MyPitch 0 it sounds 72.
        play(note->steps, note->baseNote, note->lights);
        return true;
    }
    switch (code) {
    case notekeys::kSpace:
        // Passes no note and no key name. The silence steps contain no NoteOn, light or record
        // step, so neither is ever used, and LastPitch keeps the note just switched off.
        play(notekeys::silenceSteps, 0, nullptr);
        return true;
    case notekeys::LeftArrow:
        // Values stepped past 1 or 9 are ignored by PitchSlider_ValueChanged, so App keeps the
        // last octave.
        stepSlider(*PitchSlider, -1);
        return true;
    case notekeys::RightArrow:
        stepSlider(*PitchSlider, +1);
        return true;
    case notekeys::UpArrow:
        // Up lowers the velocity slider's value, which plays louder.
        stepSlider(*VelocitySlider, -1);
        return true;
    case notekeys::DownArrow:
        stepSlider(*VelocitySlider, +1);
        return true;
    default:
        // Any other key is left unhandled.
        return false;
    }
}

void ZOZEV::Event_Open()
{
    // Silences the last note before taking the popup's instrument.
    NotePlayer1->PlayNote(App::instance().LastPitch, 0);
    App& app = App::instance();
    app.MyInstrument = ZOZEV::instance().MusicPopupMenu->ListIndex() + 1;
}

void ZOZEV::stepSlider(platform::Slider& slider, int by)
{
    // The slider's own handler turns its new value into the octave or the velocity.
    slider.setValue(slider.Value() + by);
}

// Runs the steps strictly in the key's order. NoteOff must come before PitchRecord, or it would
// switch off the new note instead of the old one. For example, with MyPitch 12 and base note 60,
// 72 sounds and LastPitch becomes 72.
void ZOZEV::play(notekeys::Steps steps, int baseNote, const char* lit)
{
    using enum notekeys::Step;
    for (const notekeys::Step step : steps) {
        App& app = App::instance();
        switch (step) {
        case InstrumentRefresh:
            NotePlayer1->setInstrument(app.MyInstrument);
            break;
        case NoteOff:
            NotePlayer1->PlayNote(app.LastPitch, 0);
            break;
        case MiddleCOff:
            NotePlayer1->PlayNote(60, 0);
            break;
        case BaseKeyReset:
            // Only the 13 middle-octave keys are reset. The extended keys turn themselves off
            // again through KeyUnlight.
            for (const char* name : notekeys::baseKeys)
                key(name).setFillColor(notekeys::coloursOfKey(name).idle);
            break;
        case NoteOn:
            NotePlayer1->PlayNote(app.MyPitch + baseNote, app.MyVelocity);
            break;
        case KeyLight:
            // lit must be a table key name here. Only the silence steps pass null, and they
            // contain no light steps.
            key(lit).setFillColor(notekeys::coloursOfKey(lit).lit);
            break;
        case KeyUnlight:
            key(lit).setFillColor(notekeys::coloursOfKey(lit).idle);
            break;
        case PitchRecord:
            // Records the same sum NoteOn sounded, so moving the pitch slider between keys still
            // lets the next NoteOff stop the note that is actually sounding.
            app.LastPitch = app.MyPitch + baseNote;
            break;
        }
    }
}
