#include "platform/fluidsynth/PulseOutput.h"
#include "tests/support/SilentSoundServer.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace {

bool renderSilence(void*, int frames, float* left, float* right)
{
    std::fill(left, left + frames, 0.0f);
    std::fill(right, right + frames, 0.0f);
    return true;
}

constexpr PulseOutput::Shape kShape{44100, 1323, 441, 0};

// A connection that must not wait for its deadline is given one of a minute; it takes milliseconds.
// Ten seconds says it waited, whatever else the machine does, and libpulse's own time-out, which
// the deadline is there to cut short, is about half a minute.
constexpr auto kLongDeadline = 60s;
constexpr qint64 kWaitedMs = 10'000;

}  // namespace

// The engine's own PulseAudio stream where no server plays: it fails quickly with a reason, and a
// server that never answers holds it no longer than its deadline, or than it takes to give it up.
class PulseOutputTest : public QObject {
    Q_OBJECT
private slots:
    void addressThatLeadsNowhere();
    void serverThatNeverAnswersIsGivenUpAtTheDeadline();
    void abandoningEndsTheWaitAtOnce_data();
    void abandoningEndsTheWaitAtOnce();
};

void PulseOutputTest::addressThatLeadsNowhere()
{
    QTemporaryDir folder;
    const SoundServerAddress nowhere("unix:" + folder.filePath(QStringLiteral("no-server-here")).toLocal8Bit());
    PulseOutput output(kShape, renderSilence, nullptr);
    std::string error;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!output.connect(kLongDeadline, &error));
    QCOMPARE_LT(timer.elapsed(), kWaitedMs);
    QCOMPARE(output.failure(), PulseOutput::Failure::unreachable);  // ALSA may still be tried
    QVERIFY(!error.empty());
}

void PulseOutputTest::serverThatNeverAnswersIsGivenUpAtTheDeadline()
{
    const SilentSoundServer server;
    QVERIFY(server.isListening());
    PulseOutput output(kShape, renderSilence, nullptr);
    std::string error;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!output.connect(300ms, &error));
    QCOMPARE_GE(timer.elapsed(), 250);
    QCOMPARE_LT(timer.elapsed(), kWaitedMs);
    QCOMPARE(output.failure(), PulseOutput::Failure::silent);
    QCOMPARE(error, std::string("the sound server did not answer within 0.3 s"));
}

void PulseOutputTest::abandoningEndsTheWaitAtOnce_data()
{
    QTest::addColumn<int>("abandonAfterMs");  // -1: before the connection starts
    QTest::newRow("before connecting") << -1;
    QTest::newRow("while waiting for the server") << 200;
}

void PulseOutputTest::abandoningEndsTheWaitAtOnce()
{
    QFETCH(int, abandonAfterMs);
    const SilentSoundServer server;
    QVERIFY(server.isListening());
    PulseOutput output(kShape, renderSilence, nullptr);
    if (abandonAfterMs < 0)
        output.abandon();
    std::thread quitter([&output, abandonAfterMs] {
        if (abandonAfterMs >= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(abandonAfterMs));
            output.abandon();
        }
    });
    std::string error;
    QElapsedTimer timer;
    timer.start();
    const bool connected = output.connect(kLongDeadline, &error);
    const qint64 elapsed = timer.elapsed();
    quitter.join();
    QVERIFY(!connected);
    QCOMPARE(output.failure(), PulseOutput::Failure::abandoned);
    QCOMPARE_LT(elapsed, kWaitedMs);
}

QTEST_GUILESS_MAIN(PulseOutputTest)
#include "tst_pulseoutput.moc"
