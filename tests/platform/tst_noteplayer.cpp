#include "platform/NotePlayer.h"
#include "platform/Synthesizer.h"
#include "tests/support/NoteRecorder.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SilentSoundServer.h"
#include "tests/support/TestWaits.h"
#include "tests/support/TestWindow.h"

#include <QElapsedTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using platform::NotePlayer;
using platform::Synthesizer;

Q_DECLARE_METATYPE(Synthesizer::Factory)

namespace {

// Notes never wait for the sound output. One that did would wait for a server that never answers
// as long as the output gives it, a minute here, where notes take microseconds: ten seconds says it
// waited, however busy the machine.
constexpr auto kServerSilentFor = std::chrono::seconds(60);
constexpr qint64 kWaitedMs = 10'000;

std::unique_ptr<TestWindow> windowWithPlayer(NotePlayer*& player)
{
    auto window = std::make_unique<TestWindow>(platform::WindowLayout{.title = QStringLiteral("notes")});
    player = new NotePlayer(window.get(), QStringLiteral("NotePlayer1"));
    return window;
}

// The engine module with the given options, as the program loads it.
Synthesizer::Factory engineWith(const char* module, const char* soundFont)
{
    platform::SynthesizerOptions options;
    options.module = module;
    options.soundFont = soundFont;
    options.liveAudio = false;
    return platform::engineFromModule(options);
}

// Collects the warnings said while it lives: the lines the program writes on stderr.
class StderrLines {
public:
    StderrLines() { s_lines = &lines; s_previous = qInstallMessageHandler(keep); }
    ~StderrLines() { qInstallMessageHandler(s_previous); s_lines = nullptr; }
    QStringList lines;

private:
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg && s_lines)
            s_lines->append(message);
    }
    static inline QStringList* s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

}  // namespace

// The note player: what it hands the one synthesiser of the program, and what it says when the
// synthesiser cannot sound.
class NotePlayerTest : public QObject {
    Q_OBJECT
private slots:
    void keepsNotesWithinMidi_data();
    void keepsNotesWithinMidi();
    void programIsAlwaysAGeneralMidiOne_data();
    void programIsAlwaysAGeneralMidiOne();
    void noteOffAloneMakesNoSynthesizer();
    void playerStartsMakingTheSynthesizerOffTheGuiThread();
    void notesWaitInLineWhileTheSynthesizerIsMade_data();
    void notesWaitInLineWhileTheSynthesizerIsMade();
    void playersShareOneSynthesizer();
    void closingTheWindowSilencesItsNotes();
    void closingTheLastWindowClosesTheOutput_data();
    void closingTheLastWindowClosesTheOutput();
    void failureIsToldOnceWhenANoteIsAsked_data();
    void failureIsToldOnceWhenANoteIsAsked();
    void failureIsToldWhenTheMakingEnds();
    void missingSoundOutputIsOnlySaidOnStderr();
    void noteDoesNotWaitForTheOutput();
    void notesDoNotWaitForAServerThatNeverAnswers();
    void serverThatNeverAnswersIsSaidOnceForEachOpening();
};

void NotePlayerTest::keepsNotesWithinMidi_data()
{
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("velocity");
    QTest::addColumn<QStringList>("reached");
    QTest::newRow("lowest note") << 0 << 1 << QStringList{"on 0 1 program 1"};
    QTest::newRow("highest note, loudest velocity") << 127 << 127 << QStringList{"on 127 127 program 1"};
    QTest::newRow("velocity above 127 sounds at 127") << 60 << 154 << QStringList{"on 60 127 program 1"};
    QTest::newRow("note above 127") << 128 << 64 << QStringList{};
    QTest::newRow("note far above") << 148 << 154 << QStringList{};
    QTest::newRow("negative note") << -1 << 64 << QStringList{};
    QTest::newRow("negative velocity") << 60 << -5 << QStringList{};
    QTest::newRow("note-off above 127") << 132 << 0 << QStringList{};
}

void NotePlayerTest::keepsNotesWithinMidi()
{
    QFETCH(int, note);
    QFETCH(int, velocity);
    QFETCH(QStringList, reached);

    ScriptedDialogs dialogs;
    NoteRecorder notes;
    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);
    Synthesizer::instance();  // made, as a moment after the window opened: notes reach it at once
    player->PlayNote(64, 100);
    notes.clear();
    player->PlayNote(note, velocity);
    QCOMPARE(notes.asked, QStringList{QStringLiteral("PlayNote %1 %2").arg(note).arg(velocity)});
    QCOMPARE(notes.reached, reached);
}

void NotePlayerTest::programIsAlwaysAGeneralMidiOne_data()
{
    QTest::addColumn<int>("instrument");
    QTest::addColumn<int>("program");
    QTest::newRow("first") << 1 << 1;
    QTest::newRow("last") << 128 << 128;
    QTest::newRow("none chosen yet") << 0 << 1;
    QTest::newRow("above the list") << 200 << 128;
}

void NotePlayerTest::programIsAlwaysAGeneralMidiOne()
{
    QFETCH(int, instrument);
    QFETCH(int, program);

    NoteRecorder notes;
    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);
    player->setInstrument(instrument);
    QCOMPARE(player->Instrument(), instrument);
    player->PlayNote(60, 64);
    QTRY_COMPARE_WITH_TIMEOUT(notes.reached, QStringList{QStringLiteral("on 60 64 program %1").arg(program)}, testwait::kHangMs);
}

void NotePlayerTest::noteOffAloneMakesNoSynthesizer()
{
    NoteRecorder notes;
    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);
    player->PlayNote(0, 0);
    player->setInstrument(5);
    QVERIFY(!Synthesizer::existing());
    player->PlayNote(60, 64);
    QTRY_VERIFY_WITH_TIMEOUT(Synthesizer::existing(), testwait::kHangMs);
}

void NotePlayerTest::playerStartsMakingTheSynthesizerOffTheGuiThread()
{
    // Making the engine and starting its output take a while. The window that makes a player does
    // not wait for them, and a note asked for before they are done sounds as soon as they are.
    using namespace std::chrono_literals;
    QStringList reached;
    std::atomic<bool> engineMayFinish = false;
    std::atomic<int> enginesMade = 0;
    std::atomic<bool> madeOnGuiThread = false;
    QThread* gui = QThread::currentThread();
    Synthesizer::resetForTesting([&](std::string*) {
        madeOnGuiThread = QThread::currentThread() == gui;
        ++enginesMade;
        // Made on the GUI thread, it would hold the window these five seconds.
        for (int i = 0; i < 500 && !engineMayFinish; ++i)
            std::this_thread::sleep_for(10ms);
        return std::make_unique<RecordingSynthesizer>(&reached);
    });
    // Whatever fails below, the engine finishes and goes before what it uses here.
    const auto dropEngine = qScopeGuard([&engineMayFinish] {
        engineMayFinish = true;
        Synthesizer::resetForTesting(nullptr);
    });

    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);
    QTRY_COMPARE_WITH_TIMEOUT(enginesMade.load(), 1, testwait::kHangMs);
    QVERIFY(!madeOnGuiThread);
    player->PlayNote(60, 0);  // nothing sounds yet, so nothing waits for the engine
    QVERIFY(!Synthesizer::existing());

    std::thread finisher([&engineMayFinish] {
        std::this_thread::sleep_for(50ms);
        engineMayFinish = true;
    });
    player->PlayNote(60, 64);
    QTRY_COMPARE_WITH_TIMEOUT(reached, QStringList{"on 60 64 program 1"}, testwait::kHangMs);
    finisher.join();
    QCOMPARE(enginesMade.load(), 1);  // the note took over the engine made for the window
}

void NotePlayerTest::notesWaitInLineWhileTheSynthesizerIsMade_data()
{
    // What the keyboard does while the sound font loads, one step a row: "on 60" (velocity 64),
    // "off 60", "instrument 74"; and what reaches the synthesiser once it is made.
    QTest::addColumn<QStringList>("played");
    QTest::addColumn<QStringList>("reached");
    QTest::newRow("a key held") << QStringList{"on 60"} << QStringList{"on 60 64 program 1"};
    QTest::newRow("keys in their order, each with its instrument")
        << QStringList{"on 60", "instrument 74", "on 64", "on 67"}
        << QStringList{"on 60 64 program 1", "on 64 64 program 74", "on 67 64 program 74"};
    QTest::newRow("a key let go is not sounded late, the one held is")
        << QStringList{"on 60", "off 60", "on 62"} << QStringList{"on 62 64 program 1"};
    QTest::newRow("a key pressed again after it was let go")
        << QStringList{"on 60", "off 60", "on 60"} << QStringList{"on 60 64 program 1"};
    QTest::newRow("every key let go") << QStringList{"on 60", "on 64", "off 60", "off 64"} << QStringList{};
    QTest::newRow("a key let go that never sounded") << QStringList{"off 60", "on 62"}
                                                     << QStringList{"on 62 64 program 1"};
}

void NotePlayerTest::notesWaitInLineWhileTheSynthesizerIsMade()
{
    // Every key returns while the making is held: none waits for it, the window answers meanwhile.
    QFETCH(QStringList, played);
    QFETCH(QStringList, reached);

    QStringList heard;
    HeldMaking making([&heard] { return std::make_unique<RecordingSynthesizer>(&heard); });
    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);
    QTRY_COMPARE_WITH_TIMEOUT(making.started.load(), 1, testwait::kHangMs);
    for (const QString& step : played) {
        const QStringList words = step.split(QLatin1Char(' '));
        if (words[0] == QLatin1String("instrument"))
            player->setInstrument(words[1].toInt());
        else
            player->PlayNote(words[1].toInt(), words[0] == QLatin1String("on") ? 64 : 0);
    }
    QCOMPARE(making.made.load(), 0);
    QVERIFY(!Synthesizer::existing());

    making.end();
    QTRY_VERIFY_WITH_TIMEOUT(Synthesizer::existing(), testwait::kHangMs);
    QCOMPARE(heard, reached);
    // From then on a key reaches the synthesiser at once, after those that waited.
    player->PlayNote(72, 64);
    player->PlayNote(60, 0);
    QCOMPARE(heard.mid(reached.size()), (QStringList{QStringLiteral("on 72 64 program %1").arg(player->Instrument()), "off 60"}));
}

void NotePlayerTest::playersShareOneSynthesizer()
{
    // One channel for all: each note carries its player's program.
    NoteRecorder notes;
    NotePlayer* piano = nullptr;
    NotePlayer* flute = nullptr;
    auto first = windowWithPlayer(piano);
    auto second = windowWithPlayer(flute);
    Synthesizer::instance();  // made: a note switched off before it would never reach it
    flute->setInstrument(74);
    piano->PlayNote(60, 64);
    flute->PlayNote(72, 64);
    piano->PlayNote(72, 0);
    QCOMPARE(notes.reached, (QStringList{"on 60 64 program 1", "on 72 64 program 74", "off 72"}));
}

void NotePlayerTest::closingTheWindowSilencesItsNotes()
{
    NoteRecorder notes;
    NotePlayer* player = nullptr;
    NotePlayer* other = nullptr;
    auto window = windowWithPlayer(player);
    auto otherWindow = windowWithPlayer(other);
    Synthesizer::instance();  // made: the notes below reach it at once
    player->PlayNote(60, 64);
    player->PlayNote(64, 64);
    player->PlayNote(60, 0);
    other->PlayNote(67, 64);
    notes.clear();

    window->Close();
    QCOMPARE(notes.reached, QStringList{"off 64"});  // its own note still sounding, and only that
    window.release();  // the platform deletes a closed window itself
}

void NotePlayerTest::closingTheLastWindowClosesTheOutput_data()
{
    QTest::addColumn<bool>("notePlayed");
    QTest::newRow("a note played") << true;
    QTest::newRow("no note played") << false;
}

void NotePlayerTest::closingTheLastWindowClosesTheOutput()
{
    // An open output keeps an audio thread and a stream at the sound server running, also when
    // nothing sounds: it closes with the last window that plays notes, and the next window opens
    // it again on the same engine.
    QFETCH(bool, notePlayed);
    NoteRecorder notes;
    NotePlayer* player = nullptr;
    NotePlayer* other = nullptr;
    auto first = windowWithPlayer(player);
    auto second = windowWithPlayer(other);
    if (notePlayed)
        player->PlayNote(60, 64);
    QTRY_VERIFY_WITH_TIMEOUT(notes.recording, testwait::kHangMs);
    RecordingSynthesizer* synth = notes.recording;
    QTRY_VERIFY_WITH_TIMEOUT(synth->outputOpen, testwait::kHangMs);

    first->Close();
    first.release();  // the platform deletes a closed window itself
    QTest::qWait(50);
    QVERIFY(synth->outputOpen);  // a window still plays notes

    second->Close();
    second.release();
    QTRY_VERIFY_WITH_TIMEOUT(!synth->outputOpen, testwait::kHangMs);

    auto third = windowWithPlayer(player);
    QTRY_VERIFY_WITH_TIMEOUT(synth->outputOpen, testwait::kHangMs);
    QCOMPARE(synth->outputOpenings.load(), 2);
    notes.clear();
    player->PlayNote(62, 64);
    QCOMPARE(notes.reached, QStringList{"on 62 64 program 1"});
    QCOMPARE(&Synthesizer::instance(), synth);  // the engine, and its sound font, kept
}

void NotePlayerTest::failureIsToldOnceWhenANoteIsAsked_data()
{
    QTest::addColumn<Synthesizer::Factory>("engine");
    QTest::addColumn<QString>("said");

    QTest::newRow("module missing") << engineWith("lumopad_no_such_module", platform::SynthesizerOptions{}.soundFont)
                                    << "the synthesiser module could not be loaded: .*lumopad_no_such_module.*";
    QTest::newRow("sound font missing")
        << engineWith("lumopad_fluidsynth", "/nonexistent/none.sf2")
        << "the sound font /nonexistent/none.sf2 could not be loaded: .+";
}

void NotePlayerTest::failureIsToldOnceWhenANoteIsAsked()
{
    QFETCH(Synthesizer::Factory, engine);
    QFETCH(QString, said);

    ScriptedDialogs dialogs;
    Synthesizer::resetForTesting(engine);
    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);

    player->PlayNote(60, 0);  // a note-off, as at start-up: nothing is made, nothing said
    QCOMPARE(dialogs.messages, QStringList{});

    StderrLines stderrLines;
    player->PlayNote(60, 64);
    player->PlayNote(62, 64);
    QTRY_COMPARE_WITH_TIMEOUT(stderrLines.lines.size(), 1, testwait::kHangMs);
    const QRegularExpression line(QStringLiteral("^lumopad: ") + said + QStringLiteral("; notes will sound nothing$"));
    QVERIFY2(line.match(stderrLines.lines.first()).hasMatch(), qPrintable(stderrLines.lines.first()));
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(QRegularExpression(said).match(dialogs.messages.first()).hasMatch());

    Synthesizer::resetForTesting(nullptr);
}

void NotePlayerTest::failureIsToldWhenTheMakingEnds()
{
    // A key pressed while the sound font loads returns at once: what went wrong is known only when
    // the loading ends, and is told then, once.
    ScriptedDialogs dialogs;
    StderrLines stderrLines;
    QStringList heard;
    HeldMaking making([&heard] {
        auto synth = std::make_unique<RecordingSynthesizer>(&heard);
        synth->soundFontFailure = "the sound font /slow/gm.sf2 could not be loaded: not a sound font";
        return synth;
    });
    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);
    player->PlayNote(60, 64);
    player->PlayNote(62, 64);
    QCOMPARE(dialogs.messages, QStringList{});

    making.end();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.messages.size(), 1, testwait::kHangMs);
    QVERIFY2(dialogs.messages.first().endsWith(QLatin1String("\nthe sound font /slow/gm.sf2 could not be loaded: not a sound font")),
             qPrintable(dialogs.messages.first()));
    const QStringList said{"lumopad: the sound font /slow/gm.sf2 could not be loaded: not a sound font; notes will sound nothing"};
    QCOMPARE(stderrLines.lines, said);
    player->PlayNote(64, 64);
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(stderrLines.lines, said);
}

void NotePlayerTest::missingSoundOutputIsOnlySaidOnStderr()
{
    // Many machines have no sound device: the notes are silent, stderr says why, no box.
    ScriptedDialogs dialogs;
    QStringList reached;
    Synthesizer::resetForTesting([&reached](std::string*) {
        return std::make_unique<RecordingSynthesizer>(&reached, "no sound output could be opened (alsa: no card)");
    });
    StderrLines stderrLines;
    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);

    player->PlayNote(60, 64);
    player->PlayNote(62, 64);
    const QStringList said{"lumopad: no sound output could be opened (alsa: no card); notes will sound nowhere"};
    QTRY_COMPARE_WITH_TIMEOUT(stderrLines.lines, said, testwait::kHangMs);
    QTest::qWait(50);
    QCOMPARE(stderrLines.lines, said);  // said once for the opening, not at every note
    QCOMPARE(dialogs.messages, QStringList{});
    QCOMPARE(reached.size(), 2);

    Synthesizer::resetForTesting(nullptr);
}

void NotePlayerTest::noteDoesNotWaitForTheOutput()
{
    // The output waits for the sound server, however long it takes to answer: a note goes to the
    // engine meanwhile, and sounds once the output plays.
    class WaitingOutput : public RecordingSynthesizer {
    public:
        using RecordingSynthesizer::RecordingSynthesizer;
        void openOutput() override
        {
            const auto givenUp = std::chrono::steady_clock::now() + kServerSilentFor;
            while (!serverAnswered && std::chrono::steady_clock::now() < givenUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            RecordingSynthesizer::openOutput();
        }
        void abandonOutput() override { serverAnswered = true; }
        std::atomic<bool> serverAnswered = false;
    };
    QStringList reached;
    std::atomic<WaitingOutput*> made = nullptr;
    Synthesizer::resetForTesting([&](std::string*) {
        auto synth = std::make_unique<WaitingOutput>(&reached);
        made = synth.get();
        return synth;
    });
    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);
    Synthesizer::instance();  // made, its output waiting for the server

    QElapsedTimer timer;
    timer.start();
    player->PlayNote(60, 64);
    player->PlayNote(60, 0);
    QCOMPARE_LT(timer.elapsed(), kWaitedMs);
    QCOMPARE(reached, (QStringList{"on 60 64 program 1", "off 60"}));
    QVERIFY(!made.load()->outputOpen);

    made.load()->serverAnswered = true;
    QTRY_VERIFY_WITH_TIMEOUT(made.load()->outputOpen, testwait::kHangMs);
    Synthesizer::resetForTesting(nullptr);
}

void NotePlayerTest::notesDoNotWaitForAServerThatNeverAnswers()
{
    // The engine module with its live output, at a server that takes the connection and never
    // answers.
    const SilentSoundServer server;
    QVERIFY(server.isListening());
    platform::SynthesizerOptions options;
    options.serverDeadlineMs = static_cast<int>(std::chrono::milliseconds(kServerSilentFor).count());
    Synthesizer::resetForTesting(platform::engineFromModule(options));
    StderrLines stderrLines;

    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);
    Synthesizer::instance();  // made: reading the sound font takes its time on a busy machine
    QElapsedTimer timer;
    timer.start();
    player->PlayNote(60, 64);
    player->PlayNote(60, 0);
    QCOMPARE_LT(timer.elapsed(), kWaitedMs);
    QCOMPARE(stderrLines.lines, QStringList{});
    Synthesizer::resetForTesting(nullptr);  // gives the server up at once
}

void NotePlayerTest::serverThatNeverAnswersIsSaidOnceForEachOpening()
{
    // The same server, with a short deadline: when it passes, stderr says once that notes cannot
    // sound, as it does without a server; and the next window tries again.
    const SilentSoundServer server;
    QVERIFY(server.isListening());
    ScriptedDialogs dialogs;
    platform::SynthesizerOptions options;
    options.serverDeadlineMs = 1500;
    Synthesizer::resetForTesting(platform::engineFromModule(options));
    StderrLines stderrLines;
    const QString said = QStringLiteral("lumopad: no sound output could be opened (pulseaudio: the sound server did "
                                        "not answer within 1.5 s); notes will sound nowhere");

    NotePlayer* player = nullptr;
    auto window = windowWithPlayer(player);
    player->PlayNote(60, 64);
    player->PlayNote(60, 0);
    QTRY_COMPARE_WITH_TIMEOUT(stderrLines.lines, QStringList{said}, testwait::kHangMs);
    player->PlayNote(62, 64);
    QTest::qWait(100);
    QCOMPARE(stderrLines.lines, QStringList{said});
    QCOMPARE(dialogs.messages, QStringList{});

    window->Close();
    window.release();  // the platform deletes a closed window itself
    auto next = windowWithPlayer(player);
    QTRY_COMPARE_WITH_TIMEOUT(stderrLines.lines, (QStringList{said, said}), testwait::kHangMs);
    Synthesizer::resetForTesting(nullptr);
}

QTEST_MAIN(NotePlayerTest)
#include "tst_noteplayer.moc"
