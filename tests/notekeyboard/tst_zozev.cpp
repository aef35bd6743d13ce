#include "notekeyboard/ZOZEV.h"
#include "platform/Synthesizer.h"
#include "shell/App.h"
#include "tests/support/AppFixture.h"
#include "tests/support/NoteRecorder.h"
#include "tests/support/RenderedSound.h"
#include "tests/support/TestWaits.h"
#include "tests/support/TestWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSlider>
#include <QtTest>

#include <algorithm>

using platform::Color;
using platform::RGB;

namespace {

const Color kBlackIdle = RGB(255, 255, 128);
const Color kBlackLit = RGB(255, 255, 64);

// The window as a key press finds it: the App state a test starts from, set before the window opens.
struct KeyboardState {
    int pitch = 0;
    int lastPitch = 50;
    int instrument = 7;
};

ZOZEV& openKeyboard(const KeyboardState& state = {})
{
    App& app = App::instance();
    app.MyPitch = state.pitch;
    app.LastPitch = state.lastPitch;
    ZOZEV& window = ZOZEV::instance();
    app.MyInstrument = state.instrument;  // the window's Open events set it to 1
    // The synthesiser made, as a moment after the window opens: a key reaches it at once.
    platform::Synthesizer::instance();
    return window;
}

// A press at a point of the window, delivered to whatever lies there, as a click would be.
void clickAt(ZOZEV& window, QPoint point)
{
    QWidget* target = window.widget()->childAt(point);
    if (!target)
        target = window.widget();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window.widget(), point));
}

QPoint centreOf(const platform::Control& key)
{
    return {key.Left() + key.Width() / 2, key.Top() + key.Height() / 2};
}

void clickKey(ZOZEV& window, const char* name)
{
    clickAt(window, centreOf(window.key(name)));
}

// A key typed on the computer keyboard, reaching the given widget (by default the window's
// background, as after a click on it).
void type(ZOZEV& window, int qtKey, const QString& text, QWidget* target = nullptr)
{
    QWidget* to = target ? target : window.widget();
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
}

void typeText(ZOZEV& window, const QString& text)
{
    const QChar c = text.at(0);
    const int qtKey = c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - 'a') : c.unicode();
    type(window, c.unicode() < 128 ? qtKey : Qt::Key_unknown, text);
}

QStringList noteOnsIn(const QStringList& calls)
{
    QStringList ons;
    for (const QString& call : calls) {
        if (call.startsWith(QLatin1String("PlayNote")) && !call.endsWith(QLatin1String(" 0")))
            ons << call;
    }
    return ons;
}

bool isBaseKey(const QString& name)
{
    return std::any_of(notekeys::baseKeys.begin(), notekeys::baseKeys.end(),
                       [&](const char* base) { return name == QLatin1String(base); });
}

// The middle octave's keys that show their lit colour.
QStringList litBaseKeys(ZOZEV& window)
{
    QStringList lit;
    for (const char* name : {"Oval1", "Oval2", "Oval3", "Oval4", "Oval5", "Oval6", "Oval7", "Oval8", "miniOval1",
                             "miniOval2", "miniOval3", "miniOval4", "miniOval5"}) {
        if (window.key(name).FillColor() != notekeys::coloursOfKey(name).idle)
            lit << QString::fromLatin1(name);
    }
    return lit;
}

}  // namespace

// The note keyboard window: its keys, its sliders and instrument list, the computer keyboard's two
// manuals, its opening and closing, all seen through what its note player is asked to do and what
// reaches the synthesiser.
class ZozevTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void openingChangesNoSetting();
    void everyKeyPlaysItsNoteAndLights_data();
    void everyKeyPlaysItsNoteAndLights();
    void keysRunTheirOwnSteps_data();
    void keysRunTheirOwnSteps();
    void aPressGoesToTheKeyWhoseCircleItHits();
    void keysShowTheirColours();
    void startUpOctaveKeepsKeysBeyondMidiSilent();
    void octaveSlider_data();
    void octaveSlider();
    void velocitySlider_data();
    void velocitySlider();
    void instrumentListChangesTheNextWhiteKeysInstrument();
    void typedNoteKeys_data();
    void typedNoteKeys();
    void otherKeysOnlyEchoTheirCode_data();
    void otherKeysOnlyEchoTheirCode();
    void spaceSilencesTheSoundingNote();
    void arrowsStepTheSliders();
    void focusedControlsDoNotActOnTheWindowsKeys();
    void heldKeyDoesNotRetriggerItsNote_data();
    void heldKeyDoesNotRetriggerItsNote();
    void openingSequence();
    void closingSilencesAndReopeningStartsAfresh();
    void keysSoundThroughTheEngine();

private:
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<NoteRecorder> m_notes;
};

void ZozevTest::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_notes = std::make_unique<NoteRecorder>();
}

void ZozevTest::cleanup()
{
    m_notes.reset();
    m_fixture.reset();
}

void ZozevTest::openingChangesNoSetting()
{
    App::instance().MyPitch = 60;
    App::instance().MyVelocity = 64;
    ZOZEV& window = ZOZEV::instance();
    // Building the window sets its sliders and its list, which must not run their change handlers:
    // the start-up octave and the velocity stay as they were.
    QCOMPARE(App::instance().MyPitch, 60);
    QCOMPARE(App::instance().MyVelocity, 64);
    QVERIFY(!window.textfield->widget()->isVisible());
    QCOMPARE(window.textfield->Text(), QString());
    QCOMPARE(window.frameWidget()->minimumSize(), window.frameWidget()->maximumSize());  // not resizable
}

void ZozevTest::everyKeyPlaysItsNoteAndLights_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("baseNote");
    QTest::addColumn<Color>("lit");  // what the key shows after its click

    const Color cLit = RGB(255, 0, 0);
    const Color dLit = RGB(255, 128, 192);
    const Color eLit = RGB(160, 32, 255);
    const Color fLit = RGB(0, 192, 192);
    const Color gLit = RGB(192, 192, 255);
    const Color aLit = RGB(0, 96, 160);
    const Color bLit = RGB(0, 0, 255);
    auto row = [](const char* name, int note, Color lit) {
        QTest::newRow(name) << QString::fromLatin1(name) << note << lit;
    };
    row("Oval19", 48, cLit);
    row("miniOval111", 49, kBlackIdle);  // lit only while its handler runs
    row("Oval18", 50, dLit);
    row("miniOval211", 51, kBlackIdle);
    row("Oval17", 52, eLit);
    row("Oval16", 53, fLit);
    row("miniOval311", 54, kBlackIdle);
    row("Oval14", 55, gLit);
    row("miniOval411", 56, kBlackIdle);
    row("Oval10", 57, aLit);
    row("miniOval511", 58, kBlackIdle);
    row("Oval9", 59, bLit);
    row("Oval1", 60, cLit);
    row("miniOval1", 61, kBlackLit);
    row("Oval2", 62, dLit);
    row("miniOval2", 63, kBlackLit);
    row("Oval3", 64, eLit);
    row("Oval4", 65, fLit);
    row("miniOval3", 66, kBlackLit);
    row("Oval5", 67, gLit);
    row("miniOval4", 68, kBlackLit);
    row("Oval6", 69, aLit);
    row("miniOval5", 70, kBlackLit);
    row("Oval7", 71, bLit);
    row("Oval8", 72, cLit);
    row("miniOval11", 73, kBlackIdle);
    row("Oval11", 74, dLit);
    row("miniOval21", 75, kBlackIdle);
    row("Oval12", 76, eLit);
    row("Oval13", 77, fLit);
    row("miniOval31", 78, kBlackIdle);
    row("Oval15", 79, gLit);
    row("miniOval41", 80, kBlackIdle);
    row("Oval20", 81, aLit);
    row("miniOval51", 82, kBlackIdle);
    row("Oval21", 83, bLit);
    row("Oval22", 84, cLit);
}

void ZozevTest::everyKeyPlaysItsNoteAndLights()
{
    QFETCH(QString, name);
    QFETCH(int, baseNote);
    QFETCH(Color, lit);

    ZOZEV& window = openKeyboard();
    platform::Oval& key = window.key(name.toLatin1().constData());
    m_notes->clear();
    clickKey(window, name.toLatin1().constData());
    QCOMPARE(noteOnsIn(m_notes->asked), QStringList{QStringLiteral("PlayNote %1 64").arg(baseNote)});
    QCOMPARE(App::instance().LastPitch, baseNote);
    QCOMPARE(key.FillColor(), lit);
}

void ZozevTest::keysRunTheirOwnSteps_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QStringList>("reached");
    QTest::addColumn<bool>("litAtNoteOn");  // else the reset has made every base key idle by then

    // Each starts with the player on program 3, instrument 7 chosen in the list and note 50 the last.
    QTest::newRow("base white key") << "Oval1"
                                    << QStringList{"Instrument 7", "PlayNote 50 0", "PlayNote 60 64"}
                                    << QStringList{"off 50", "on 60 64 program 7"} << false;
    QTest::newRow("first base black key: two note-offs")
        << "miniOval1" << QStringList{"PlayNote 50 0", "PlayNote 50 0", "PlayNote 61 64"}
        << QStringList{"off 50", "off 50", "on 61 64 program 3"} << false;
    QTest::newRow("other base black key") << "miniOval4" << QStringList{"PlayNote 50 0", "PlayNote 68 64"}
                                          << QStringList{"off 50", "on 68 64 program 3"} << false;
    QTest::newRow("extended white key")
        << "Oval19" << QStringList{"Instrument 7", "PlayNote 50 0", "PlayNote 50 0", "PlayNote 48 64"}
        << QStringList{"off 50", "off 50", "on 48 64 program 7"} << false;
    QTest::newRow("extended C sharp: middle C off first")
        << "miniOval111" << QStringList{"PlayNote 60 0", "PlayNote 50 0", "PlayNote 49 64"}
        << QStringList{"off 60", "off 50", "on 49 64 program 3"} << true;
    QTest::newRow("other extended black key") << "miniOval211" << QStringList{"PlayNote 50 0", "PlayNote 51 64"}
                                              << QStringList{"off 50", "on 51 64 program 3"} << true;
}

void ZozevTest::keysRunTheirOwnSteps()
{
    QFETCH(QString, name);
    QFETCH(QStringList, asked);
    QFETCH(QStringList, reached);
    QFETCH(bool, litAtNoteOn);

    ZOZEV& window = openKeyboard({.pitch = 0, .lastPitch = 0, .instrument = 3});
    clickKey(window, "Oval1");  // the player takes program 3, and the middle C lights
    App::instance().LastPitch = 50;
    App::instance().MyInstrument = 7;
    m_notes->clear();

    const QByteArray keyName = name.toLatin1();
    platform::Oval& key = window.key(keyName.constData());
    const notekeys::KeyColours colours = notekeys::coloursOfKey(keyName.constData());
    QStringList litAtOn;
    m_notes->recording.load()->onNoteOn = [&] {
        litAtOn = litBaseKeys(window);
        if (key.FillColor() == colours.lit && !litAtOn.contains(name))
            litAtOn << name;
    };

    clickKey(window, keyName.constData());
    QCOMPARE(m_notes->asked, asked);
    QCOMPARE(m_notes->reached, reached);
    QCOMPARE(litAtOn, litAtNoteOn ? QStringList{name} : QStringList{});
    // Afterwards the middle octave shows the pressed key alone, if it is one of them.
    QCOMPARE(litBaseKeys(window), isBaseKey(name) ? QStringList{name} : QStringList{});
}

void ZozevTest::aPressGoesToTheKeyWhoseCircleItHits()
{
    // (380, 345) lies in the square of Oval4 (F4, made later, so above) but in the circle of Oval3
    // (E4) alone.
    ZOZEV& window = openKeyboard();
    clickAt(window, QPoint(380, 345));
    QCOMPARE(noteOnsIn(m_notes->asked), QStringList{"PlayNote 64 64"});

    // A press in a key's corner, outside every circle, plays nothing.
    m_notes->clear();
    clickAt(window, QPoint(10, 29));  // the top-left corner of Oval19's square
    QCOMPARE(noteOnsIn(m_notes->asked), QStringList{});
}

void ZozevTest::keysShowTheirColours()
{
    ZOZEV& window = openKeyboard();
    clickKey(window, "Oval19");
    clickKey(window, "Oval6");
    const QImage shown = grabClient(window);
    QCOMPARE(pixelAt(shown, 33, 52), RGB(255, 0, 0));     // Oval19 stays lit
    QCOMPARE(pixelAt(shown, 534, 306), RGB(0, 96, 160));  // Oval6 lit
    QCOMPARE(pixelAt(shown, 225, 335), RGB(255, 128, 128));  // Oval1 idle
    QCOMPARE(pixelAt(shown, 5, 5), RGB(0, 0, 0));         // the black window
}

void ZozevTest::startUpOctaveKeepsKeysBeyondMidiSilent()
{
    // After start-up the keys sound 60 semitones up until the octave slider is first moved; the
    // notes beyond MIDI's 127 are asked for but nothing reaches the synthesiser.
    App::instance().Event_Open();
    QCOMPARE(App::instance().MyPitch, 60);
    ZOZEV& window = ZOZEV::instance();
    m_notes->clear();

    clickKey(window, "Oval1");
    QCOMPARE(noteOnsIn(m_notes->asked), QStringList{"PlayNote 120 64"});
    QTRY_COMPARE_WITH_TIMEOUT(m_notes->reached, QStringList{"on 120 64 program 1"}, testwait::kHangMs);

    m_notes->clear();
    clickKey(window, "Oval8");
    QCOMPARE(noteOnsIn(m_notes->asked), QStringList{"PlayNote 132 64"});
    QCOMPARE(m_notes->reached, QStringList{"off 120"});

    m_notes->clear();
    typeText(window, QStringLiteral("p"));
    QCOMPARE(noteOnsIn(m_notes->asked), QStringList{"PlayNote 148 64"});
    QCOMPARE(m_notes->reached, QStringList{});
    QCOMPARE(App::instance().LastPitch, 148);

    // The first move of the octave slider brings the keys down to where they belong.
    window.PitchSlider->setValue(4);
    window.PitchSlider->setValue(5);
    m_notes->clear();
    clickKey(window, "Oval1");
    QCOMPARE(m_notes->reached, QStringList{"on 60 64 program 1"});
}

void ZozevTest::octaveSlider_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("middleC");
    QTest::newRow("1") << 1 << -48 << 12;
    QTest::newRow("4") << 4 << -12 << 48;
    QTest::newRow("5") << 5 << 0 << 60;
    QTest::newRow("7") << 7 << 24 << 84;
    QTest::newRow("9") << 9 << 48 << 108;
}

void ZozevTest::octaveSlider()
{
    QFETCH(int, value);
    QFETCH(int, pitch);
    QFETCH(int, middleC);

    ZOZEV& window = openKeyboard({.pitch = 60});
    window.PitchSlider->setValue(value == 5 ? 6 : 5);
    window.PitchSlider->setValue(value);
    QCOMPARE(App::instance().MyPitch, pitch);
    m_notes->clear();
    clickKey(window, "Oval1");
    QCOMPARE(noteOnsIn(m_notes->asked), QStringList{QStringLiteral("PlayNote %1 64").arg(middleC)});
    // Moving the slider switches nothing off.
    window.PitchSlider->setValue(value == 9 ? 8 : value + 1);
    QVERIFY(!m_notes->reached.contains(QStringLiteral("off %1").arg(middleC)));
}

void ZozevTest::velocitySlider_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("velocity");
    QTest::addColumn<QString>("reached");
    QTest::newRow("1: loudest, kept to MIDI's 127") << 1 << 154 << "on 60 127 program 7";
    QTest::newRow("5") << 5 << 130 << "on 60 127 program 7";
    QTest::newRow("8") << 8 << 112 << "on 60 112 program 7";
    QTest::newRow("16") << 16 << 64 << "on 60 64 program 7";
    QTest::newRow("20: softest") << 20 << 40 << "on 60 40 program 7";
}

void ZozevTest::velocitySlider()
{
    QFETCH(int, value);
    QFETCH(int, velocity);
    QFETCH(QString, reached);

    ZOZEV& window = openKeyboard();
    QCOMPARE(App::instance().MyVelocity, 64);  // not the slider's 8, which would give 112
    window.VelocitySlider->setValue(value == 8 ? 9 : 8);
    window.VelocitySlider->setValue(value);
    QCOMPARE(App::instance().MyVelocity, velocity);
    m_notes->clear();
    clickKey(window, "Oval1");
    QCOMPARE(noteOnsIn(m_notes->asked), QStringList{QStringLiteral("PlayNote 60 %1").arg(velocity)});
    QCOMPARE(m_notes->reached.last(), reached);
}

void ZozevTest::instrumentListChangesTheNextWhiteKeysInstrument()
{
    ZOZEV& window = openKeyboard({.lastPitch = 0, .instrument = 1});
    clickKey(window, "Oval3");
    m_notes->clear();

    // Choosing a row silences the sounding note at once and takes the row's program.
    window.MusicPopupMenu->setListIndex(62);  // the second "@Synth Bass 1"
    QCOMPARE(m_notes->asked, QStringList{"PlayNote 64 0"});
    QCOMPARE(m_notes->reached, QStringList{"off 64"});
    QCOMPARE(App::instance().MyInstrument, 63);
    QCOMPARE(App::instance().LastPitch, 64);

    // A black key does not hand the new program to the player; the next white key does.
    m_notes->clear();
    clickKey(window, "miniOval2");
    clickKey(window, "Oval1");
    clickKey(window, "miniOval2");
    QCOMPARE(m_notes->reached.filter(QStringLiteral("on ")),
             (QStringList{"on 63 64 program 1", "on 60 64 program 63", "on 63 64 program 63"}));

    window.MusicPopupMenu->setListIndex(127);
    QCOMPARE(App::instance().MyInstrument, 128);
    window.MusicPopupMenu->setListIndex(0);
    QCOMPARE(App::instance().MyInstrument, 1);
}

void ZozevTest::typedNoteKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("note");
    QTest::addColumn<QString>("lights");
    QTest::addColumn<bool>("refreshesInstrument");

    auto row = [](const QString& text, int note, const char* lights, bool instrument) {
        QTest::newRow(qPrintable(QStringLiteral("%1 (%2)").arg(text).arg(text.at(0).unicode())))
            << text << note << QString::fromLatin1(lights) << instrument;
    };
    // The lower manual.
    row("z", 59, "Oval9", true);
    row("x", 60, "Oval1", true);
    row("c", 62, "Oval2", true);
    row("v", 64, "Oval3", false);
    row("b", 65, "Oval4", true);
    row("n", 67, "Oval5", true);
    row("m", 69, "Oval6", false);
    row(",", 71, "Oval7", true);
    row(".", 72, "Oval8", true);
    row("/", 74, "Oval11", true);
    row(QString(QChar(219)), 76, "Oval12", true);
    row("d", 61, "miniOval1", false);
    row("f", 63, "miniOval2", false);
    row("h", 66, "miniOval3", false);
    row("j", 68, "miniOval4", false);
    row("k", 70, "miniOval5", false);
    row(";", 73, "miniOval1", false);
    row("]", 75, "miniOval2", false);
    // The upper manual, shown on the middle octave's keys.
    row("q", 72, "Oval1", true);
    row("w", 74, "Oval2", true);
    row("e", 76, "Oval3", false);
    row("r", 77, "Oval4", true);
    row("t", 79, "Oval5", true);
    row("y", 81, "Oval6", false);
    row("u", 83, "Oval7", true);
    row("i", 84, "Oval8", true);
    row("o", 86, "Oval2", true);
    row("p", 88, "Oval3", true);
    row("2", 73, "miniOval1", false);
    row("3", 75, "miniOval2", false);
    row("5", 78, "miniOval3", false);
    row("6", 80, "miniOval4", false);
    row("7", 82, "miniOval5", false);
    row("9", 85, "miniOval1", false);
    row("0", 87, "miniOval2", false);
}

void ZozevTest::typedNoteKeys()
{
    QFETCH(QString, text);
    QFETCH(int, note);
    QFETCH(QString, lights);
    QFETCH(bool, refreshesInstrument);

    ZOZEV& window = openKeyboard();
    clickKey(window, "Oval7");  // lit, so that the reset shows
    App::instance().LastPitch = 50;
    m_notes->clear();

    typeText(window, text);
    QStringList expected;
    if (refreshesInstrument)
        expected << "Instrument 7";
    expected << "PlayNote 50 0" << QStringLiteral("PlayNote %1 64").arg(note);
    QCOMPARE(m_notes->asked, expected);
    QCOMPARE(App::instance().LastPitch, note);
    QCOMPARE(window.textfield->Text(), QString::number(text.at(0).unicode()));
    QCOMPARE(window.key(lights.toLatin1().constData()).FillColor(),
             notekeys::coloursOfKey(lights.toLatin1().constData()).lit);
    QCOMPARE(litBaseKeys(window), isBaseKey(lights) ? QStringList{lights} : QStringList{});
}

void ZozevTest::otherKeysOnlyEchoTheirCode_data()
{
    QTest::addColumn<QString>("text");
    for (const char* text : {"A", "X", "1", "4", "8", "a", "g", "l", "s", "-"})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void ZozevTest::otherKeysOnlyEchoTheirCode()
{
    QFETCH(QString, text);
    ZOZEV& window = openKeyboard();
    m_notes->clear();
    typeText(window, text);
    QCOMPARE(m_notes->asked, QStringList{});
    QCOMPARE(window.textfield->Text(), QString::number(text.at(0).unicode()));
    QCOMPARE(window.PitchSlider->Value(), 5);
    QCOMPARE(window.VelocitySlider->Value(), 8);
}

void ZozevTest::spaceSilencesTheSoundingNote()
{
    ZOZEV& window = openKeyboard({.lastPitch = 0, .instrument = 9});
    typeText(window, QStringLiteral("m"));  // keeps the player's instrument
    m_notes->clear();

    type(window, Qt::Key_Space, QStringLiteral(" "));
    QCOMPARE(m_notes->asked, (QStringList{"Instrument 9", "PlayNote 69 0"}));
    QCOMPARE(m_notes->reached, QStringList{"off 69"});
    QCOMPARE(App::instance().LastPitch, 69);
    QCOMPARE(litBaseKeys(window), QStringList{});
    QCOMPARE(window.textfield->Text(), QStringLiteral("32"));
}

void ZozevTest::arrowsStepTheSliders()
{
    ZOZEV& window = openKeyboard({.pitch = 60});
    m_notes->clear();
    type(window, Qt::Key_Left, QString());
    QCOMPARE(window.textfield->Text(), QStringLiteral("28"));
    QCOMPARE(window.PitchSlider->Value(), 4);
    QCOMPARE(App::instance().MyPitch, -12);
    type(window, Qt::Key_Right, QString());
    type(window, Qt::Key_Right, QString());
    QCOMPARE(window.textfield->Text(), QStringLiteral("29"));
    QCOMPARE(App::instance().MyPitch, 12);

    type(window, Qt::Key_Up, QString());  // a louder note: the velocity slider's value goes down
    QCOMPARE(window.textfield->Text(), QStringLiteral("30"));
    QCOMPARE(window.VelocitySlider->Value(), 7);
    QCOMPARE(App::instance().MyVelocity, 118);
    type(window, Qt::Key_Down, QString());
    QCOMPARE(window.textfield->Text(), QStringLiteral("31"));
    QCOMPARE(App::instance().MyVelocity, 112);

    // At its end a slider stays where it is, and the octave with it.
    window.PitchSlider->setValue(1);
    type(window, Qt::Key_Left, QString());
    QCOMPARE(window.PitchSlider->Value(), 1);
    QCOMPARE(App::instance().MyPitch, -48);
    QCOMPARE(m_notes->asked, QStringList{});
}

void ZozevTest::focusedControlsDoNotActOnTheWindowsKeys()
{
    ZOZEV& window = openKeyboard();
    // A focused slider takes an arrow once, as the window's key, not a second time as its own.
    type(window, Qt::Key_Right, QString(), window.PitchSlider->widget());
    QCOMPARE(window.PitchSlider->Value(), 6);
    type(window, Qt::Key_Up, QString(), window.VelocitySlider->widget());
    QCOMPARE(window.VelocitySlider->Value(), 7);
    QCOMPARE(window.textfield->Text(), QStringLiteral("30"));

    // The focused list does not open on the space bar, and its arrows step the sliders, not its rows.
    auto* combo = qobject_cast<QComboBox*>(window.MusicPopupMenu->widget());
    type(window, Qt::Key_Space, QStringLiteral(" "), combo);
    QVERIFY(!combo->view()->isVisible());
    type(window, Qt::Key_Down, QString(), combo);
    QCOMPARE(window.MusicPopupMenu->ListIndex(), 0);
    QCOMPARE(window.VelocitySlider->Value(), 8);

    // Note keys typed into a focused control play, an octave up and at velocity 112 by now.
    m_notes->clear();
    type(window, Qt::Key_X, QStringLiteral("x"), window.PitchSlider->widget());
    QCOMPARE(noteOnsIn(m_notes->asked), QStringList{"PlayNote 72 112"});
    // Keys the window does not act on still reach the control.
    type(window, Qt::Key_End, QString(), window.PitchSlider->widget());
    QCOMPARE(window.PitchSlider->Value(), 9);
}

void ZozevTest::heldKeyDoesNotRetriggerItsNote_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("flagged");
    // Flagged: the toolkit found each repeated release and press queued together. Split: they came
    // apart, so only their one timestamp shows that they are a repetition.
    QTest::newRow("flagged pairs") << QString() << true;
    QTest::newRow("split pairs") << QString() << false;
    QTest::newRow("split pairs, slider focused") << QStringLiteral("PitchSlider") << false;
    QTest::newRow("split pairs, list focused") << QStringLiteral("MusicPopupMenu") << false;
}

void ZozevTest::heldKeyDoesNotRetriggerItsNote()
{
    QFETCH(QString, focus);
    QFETCH(bool, flagged);

    ZOZEV& window = openKeyboard();
    QWidget* to = focus.isEmpty() ? window.widget() : window.control(focus)->widget();
    auto send = [to](QEvent::Type type, ulong timestamp, bool autoRepeat) {
        QKeyEvent event(type, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), autoRepeat);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(to, &event);
    };
    auto noteOns = [this] { return m_notes->reached.filter(QStringLiteral("on ")).size(); };

    // Held for a while: the X server's repeats after 660 ms, then every 41 ms.
    send(QEvent::KeyPress, 100000, false);
    for (ulong t = 100660; t < 101000; t += 41) {
        send(QEvent::KeyRelease, t, flagged);
        send(QEvent::KeyPress, t, flagged);
    }
    send(QEvent::KeyRelease, 101020, false);
    QCOMPARE(noteOns(), 1);

    // Pressed again, it sounds again.
    send(QEvent::KeyPress, 101500, false);
    QCOMPARE(noteOns(), 2);
    QCOMPARE(window.textfield->Text(), QStringLiteral("120"));
}

void ZozevTest::openingSequence()
{
    App& app = App::instance();
    app.LastPitch = 72;
    app.MyInstrument = 9;
    app.MyVelocity = 154;
    ZOZEV& window = ZOZEV::instance();
    // The list's Open, the player's Open, then the window's Open; no synthesiser is made for them.
    QCOMPARE(m_notes->asked, (QStringList{"PlayNote 72 0", "Instrument 1", "PlayNote 72 0"}));
    QVERIFY(!platform::Synthesizer::existing());
    QCOMPARE(app.MyVelocity, 64);
    QCOMPARE(app.MyInstrument, 1);
    QCOMPARE(window.NotePlayer1->Instrument(), 1);

    m_notes->clear();
    QCOMPARE(&ZOZEV::instance(), &window);  // the open window, nothing run again
    QCOMPARE(m_notes->asked, QStringList{});
}

void ZozevTest::closingSilencesAndReopeningStartsAfresh()
{
    ZOZEV& window = openKeyboard();
    clickKey(window, "Oval19");
    clickKey(window, "Oval2");
    window.PitchSlider->setValue(7);
    window.VelocitySlider->setValue(3);
    window.MusicPopupMenu->setListIndex(40);
    typeText(window, QStringLiteral("z"));
    m_notes->clear();

    window.Close();
    QCOMPARE(m_notes->reached, QStringList{"off 83"});  // the note the window left sounding
    AppFixture::flushDeletes();

    ZOZEV& again = ZOZEV::instance();
    for (const notekeys::OnScreenKey& key : notekeys::onScreenKeys)
        QCOMPARE(again.key(key.name).FillColor(), notekeys::coloursOf(key.baseNote).idle);
    QCOMPARE(again.PitchSlider->Value(), 5);
    QCOMPARE(again.VelocitySlider->Value(), 8);
    QCOMPARE(again.MusicPopupMenu->ListIndex(), 0);
    QCOMPARE(again.textfield->Text(), QString());
    QCOMPARE(App::instance().MyPitch, 24);  // kept from the closed window's slider
    QCOMPARE(App::instance().MyVelocity, 64);
    QCOMPARE(App::instance().MyInstrument, 1);
    QCOMPARE(m_notes->asked, (QStringList{"PlayNote 83 0", "Instrument 1", "PlayNote 83 0"}));
}

void ZozevTest::keysSoundThroughTheEngine()
{
    // The real engine, rendering into memory: a key makes sound, the space bar ends it.
    platform::SynthesizerOptions options;
    options.liveAudio = false;
    platform::Synthesizer::resetForTesting(platform::engineFromModule(options));
    auto peakOf = [](double seconds) { return peakOfNextSound(platform::Synthesizer::instance(), seconds); };

    ZOZEV& window = openKeyboard();
    clickKey(window, "Oval1");
    QCOMPARE_GT(peakOf(0.3), 0.005f);
    type(window, Qt::Key_Space, QStringLiteral(" "));
    peakOf(3.0);  // the release dies away
    QCOMPARE_LT(peakOf(0.2), 1e-4f);
}

QTEST_MAIN(ZozevTest)
#include "tst_zozev.moc"
