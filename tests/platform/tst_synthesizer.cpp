#include "platform/Synthesizer.h"
#include "tests/support/RenderedSound.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

using namespace platform;

namespace {

constexpr float kAudible = 0.01f;
constexpr float kSilent = 1e-4f;

double dBFS(float peak)
{
    return 20 * std::log10(peak);
}

std::unique_ptr<Synthesizer> offlineEngine(const char* soundFont = SynthesizerOptions{}.soundFont)
{
    SynthesizerOptions options;
    options.soundFont = soundFont;
    options.liveAudio = false;
    return loadSynthesizer(options);
}

}  // namespace

// The note engine, rendered into memory: no sound card needed. Every test that expects silence
// also hears an engine sound, and a render that gives nothing fails every comparison, so that an
// engine that renders only silence cannot pass.
class SynthesizerTest : public QObject {
    Q_OBJECT
private slots:
    void noteOnSoundsAndNoteOffStops();
    void notesOutsideMidiSoundNothing_data();
    void notesOutsideMidiSoundNothing();
    void programChangesTheSound();
    void missingSoundFontIsSilentNotFatal();
    void middleKeysAtVelocity64AreLoudEnough();
    void tenLoudKeysTogetherDoNotClip_data();
    void tenLoudKeysTogetherDoNotClip();
    void closingMidNoteFadesAndLeavesNothingForTheNextOpening();
};

void SynthesizerTest::noteOnSoundsAndNoteOffStops()
{
    auto synth = offlineEngine();
    QVERIFY2(synth, "the engine module did not load");
    QCOMPARE_LT(peakOfNextSound(*synth, 0.2), kSilent);
    synth->noteOn(1, 60, 100);
    QCOMPARE_GT(peakOfNextSound(*synth, 0.5), kAudible);
    synth->noteOff(60);
    peakOfNextSound(*synth, 3.0);  // the release dies away
    QCOMPARE_LT(peakOfNextSound(*synth, 0.2), kSilent);
}

void SynthesizerTest::notesOutsideMidiSoundNothing_data()
{
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("velocity");
    QTest::newRow("note above 127") << 128 << 100;
    QTest::newRow("negative note") << -1 << 100;
    QTest::newRow("velocity above 127") << 60 << 128;
    QTest::newRow("negative velocity") << 60 << -5;
    QTest::newRow("velocity zero") << 60 << 0;
}

void SynthesizerTest::notesOutsideMidiSoundNothing()
{
    QFETCH(int, note);
    QFETCH(int, velocity);
    auto synth = offlineEngine();
    QVERIFY(synth);
    synth->noteOn(1, note, velocity);
    QCOMPARE_LT(peakOfNextSound(*synth, 0.3), kSilent);
    // The same engine sounds a note that MIDI has.
    synth->noteOn(1, 60, 100);
    QCOMPARE_GT(peakOfNextSound(*synth, 0.3), kAudible);
}

void SynthesizerTest::programChangesTheSound()
{
    // The same note on two programs renders two different waves.
    auto render = [](int program) {
        auto synth = offlineEngine();
        std::vector<float> left(4096), right(4096);
        if (synth) {
            synth->noteOn(program, 60, 100);
            synth->render(4096, left.data(), right.data());
        }
        return left;
    };
    const auto piano = render(1);
    QVERIFY(std::any_of(piano.begin(), piano.end(), [](float s) { return std::fabs(s) > kAudible; }));
    QCOMPARE(render(1), piano);  // rendering is repeatable
    QVERIFY(render(74) != piano);
}

void SynthesizerTest::missingSoundFontIsSilentNotFatal()
{
    auto synth = offlineEngine("/nonexistent/none.sf2");
    QVERIFY(synth);
    QVERIFY(QByteArray::fromStdString(synth->soundFontError()).contains("/nonexistent/none.sf2"));
    synth->noteOn(1, 60, 100);
    QCOMPARE_LT(peakOfNextSound(*synth, 0.3), kSilent);
    synth->noteOff(60);
    // With the sound font there, the same note sounds.
    auto sounding = offlineEngine();
    QVERIFY(sounding);
    QCOMPARE(sounding->soundFontError(), std::string());
    sounding->noteOn(1, 60, 100);
    QCOMPARE_GT(peakOfNextSound(*sounding, 0.3), kAudible);
}

void SynthesizerTest::middleKeysAtVelocity64AreLoudEnough()
{
    // The note keyboard's first instrument at the velocity it starts with, over the middle octave.
    auto synth = offlineEngine();
    QVERIFY(synth);
    for (int note = 60; note <= 72; ++note) {
        synth->noteOn(1, note, 64);
        const double peak = dBFS(peakOfNextSound(*synth, 1.0));
        synth->noteOff(note);
        peakOfNextSound(*synth, 3.0);  // the release dies away
        QVERIFY2(peak >= -20 && peak <= -6, qPrintable(QStringLiteral("note %1 peaks at %2 dBFS").arg(note).arg(peak)));
    }
}

void SynthesizerTest::tenLoudKeysTogetherDoNotClip_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("step");
    QTest::newRow("piano, ten white keys from middle C") << 1 << 60 << 2;
    QTest::newRow("piano, ten neighbouring keys") << 1 << 60 << 1;
    QTest::newRow("rock organ, ten white keys") << 19 << 60 << 2;
    QTest::newRow("saw lead, ten keys of the lower octave") << 82 << 48 << 1;
}

void SynthesizerTest::tenLoudKeysTogetherDoNotClip()
{
    QFETCH(int, program);
    QFETCH(int, lowest);
    QFETCH(int, step);

    auto synth = offlineEngine();
    QVERIFY(synth);
    synth->noteOn(program, lowest, 127);
    const float oneKey = peakOfNextSound(*synth, 1.0);
    synth->noteOff(lowest);
    peakOfNextSound(*synth, 3.0);

    for (int i = 0; i < 10; ++i)
        synth->noteOn(program, lowest + i * step, 127);
    const float tenKeys = peakOfNextSound(*synth, 2.0);
    QCOMPARE_LT(tenKeys, 1.0f);
    // Held below full scale, not turned down: the chord sounds at least as loud as one of its keys.
    QCOMPARE_GE(tenKeys, oneKey);
}

void SynthesizerTest::closingMidNoteFadesAndLeavesNothingForTheNextOpening()
{
    // An organ key still held as its window closes: what the output plays as it closes, and then
    // when it opens again. A thread of the test renders as the output's thread would, as fast as it
    // is let run, while this one closes the output as the synthesiser's own thread does. The sound
    // is judged by the frames rendered, wherever in them the close began: a held organ note sounds
    // at one level until then, however long that takes.
    constexpr int kOrgan = 19;
    auto reference = offlineEngine();
    QVERIFY(reference);
    reference->noteOn(kOrgan, 72, 127);
    peakOfNextSound(*reference, 0.5);  // the attack
    const float level = peakOfNextSound(*reference, 0.3);
    QCOMPARE_GT(level, kAudible);

    auto synth = offlineEngine();
    QVERIFY(synth);
    synth->noteOn(kOrgan, 72, 127);
    peakOfNextSound(*synth, 0.5);

    std::vector<float> played;  // the louder channel, frame by frame
    size_t playedBeforeTheCloseEnded = 0;
    std::atomic<bool> sounding = false;  // the output plays before the close begins
    std::atomic<bool> failed = false;
    std::atomic<bool> closed = false;
    std::thread output([&] {
        auto renderInto = [&](int frames) {
            std::vector<float> left(frames), right(frames);
            if (!synth->render(frames, left.data(), right.data()))
                return false;
            for (int i = 0; i < frames; ++i)
                played.push_back(std::max(std::fabs(left[i]), std::fabs(right[i])));
            return true;
        };
        while (!closed) {
            if (!renderInto(64)) {
                failed = true;
                return;
            }
            sounding = true;
            std::this_thread::yield();
        }
        playedBeforeTheCloseEnded = played.size();
        renderInto(kRenderedSampleRate / 2);
    });
    while (!sounding && !failed)
        std::this_thread::yield();
    synth->closeOutput();
    closed = true;
    output.join();

    // The note sounds at its level until the close; then it falls to silence within a tenth of a
    // second, and quietly: the 5 ms before it stops are far below its level. Cut, it would click.
    QVERIFY(!failed);
    QCOMPARE(played.size(), playedBeforeTheCloseEnded + kRenderedSampleRate / 2);
    const auto lastLoud = std::find_if(played.rbegin(), played.rend(), [level](float l) { return l >= level / 2; });
    QVERIFY2(lastLoud != played.rend(), "the note never sounded at its level");
    const auto lastSound = std::find_if(played.rbegin(), played.rend(), [](float l) { return l > kSilent; });
    const std::ptrdiff_t loudEnd = played.rend() - lastLoud;
    const std::ptrdiff_t end = played.rend() - lastSound;
    QCOMPARE_LT(end - loudEnd, kRenderedSampleRate / 10);
    const float ending = *std::max_element(played.begin() + std::max<std::ptrdiff_t>(0, end - 220), played.begin() + end);
    QCOMPARE_LT(ending, 0.1f * level);
    // Nothing sounds once the output has closed, though the key was never let go.
    QCOMPARE_LE(end, static_cast<std::ptrdiff_t>(playedBeforeTheCloseEnded));

    // Opened again, it plays nothing of that note, nor of its reverberation.
    synth->openOutput();
    QCOMPARE_LT(peakOfNextSound(*synth, 1.0), kSilent);
    // And the next note sounds as loud as on a new engine: the fade is over.
    auto fresh = offlineEngine();
    QVERIFY(fresh);
    fresh->noteOn(1, 72, 127);
    synth->noteOn(1, 72, 127);
    const float expected = peakOfNextSound(*fresh, 0.3);
    QCOMPARE_GT(peakOfNextSound(*synth, 0.3), 0.9f * expected);
}

QTEST_GUILESS_MAIN(SynthesizerTest)
#include "tst_synthesizer.moc"
