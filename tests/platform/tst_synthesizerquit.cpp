#include "platform/Application.h"
#include "platform/NotePlayer.h"
#include "platform/Synthesizer.h"
#include "tests/support/NoteRecorder.h"
#include "tests/support/SilentSoundServer.h"
#include "tests/support/TestWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

using platform::Synthesizer;

namespace {

// Says, as it goes, whether the Qt application object was still there.
class WatchedSynthesizer : public RecordingSynthesizer {
public:
    WatchedSynthesizer(QStringList* log, std::atomic<int>* deletedWithApplication)
        : RecordingSynthesizer(log)
        , m_deletedWithApplication(deletedWithApplication)
    {
    }
    ~WatchedSynthesizer() override { *m_deletedWithApplication += QCoreApplication::instance() ? 1 : 0; }

private:
    std::atomic<int>* m_deletedWithApplication;
};

// The program's own run, from its start-up to the end of its Qt application object: a window with
// a note player opens, and the program quits `quitAfterMs` later.
int runAndQuit(int quitAfterMs, const std::function<void()>& atStart = {})
{
    char name[] = "tst_synthesizerquit";
    char* argv[] = {name, nullptr};
    const int code = platform::run(1, argv, [&] {
        if (atStart)
            atStart();
        new platform::Application;
        auto* window = new TestWindow(platform::WindowLayout{.title = QStringLiteral("notes")});
        new platform::NotePlayer(window, QStringLiteral("NotePlayer1"));
        QTimer::singleShot(quitAfterMs, [] { platform::Application::instance()->Quit(); });
    });
    delete platform::Application::instance();
    return code;
}

}  // namespace

// Quitting while the synthesiser is being made, or while its output plays: it is finished and
// deleted before the application object goes, whoever made it.
class SynthesizerQuitTest : public QObject {
    Q_OBJECT
private slots:
    void quitWaitsForTheSynthesizer_data();
    void quitWaitsForTheSynthesizer();
    void quitJustAfterTheEngineModuleStarts();
    void quitDoesNotWaitForASoundServerThatNeverAnswers();
};

void SynthesizerQuitTest::quitWaitsForTheSynthesizer_data()
{
    QTest::addColumn<int>("quitAfterMs");
    QTest::addColumn<int>("madeAfterMs");
    QTest::newRow("quit while the engine is being made") << 100 << 300;
    QTest::newRow("quit with the engine made and its output open") << 300 << 0;
}

void SynthesizerQuitTest::quitWaitsForTheSynthesizer()
{
    using namespace std::chrono_literals;
    QFETCH(int, quitAfterMs);
    QFETCH(int, madeAfterMs);

    QStringList reached;
    std::atomic<bool> mayFinish = false;
    std::atomic<int> enginesMade = 0;
    std::atomic<int> deletedWithApplication = 0;
    Synthesizer::resetForTesting([&](std::string*) {
        while (!mayFinish)
            std::this_thread::sleep_for(1ms);
        ++enginesMade;
        return std::make_unique<WatchedSynthesizer>(&reached, &deletedWithApplication);
    });
    std::thread finisher([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(madeAfterMs));
        mayFinish = true;
    });

    const int code = runAndQuit(quitAfterMs);
    finisher.join();
    QCOMPARE(code, 0);
    QCOMPARE(enginesMade.load(), 1);  // the quit waited for the making
    QCOMPARE(deletedWithApplication.load(), 1);
    Synthesizer::resetForTesting(nullptr);
}

void SynthesizerQuitTest::quitJustAfterTheEngineModuleStarts()
{
    // The engine module itself, with its sound font, quit while it loads: nothing may run on once
    // the application has gone (the sanitizers' builds tell).
    platform::SynthesizerOptions options;
    options.liveAudio = false;
    for (const int quitAfterMs : {0, 20, 50}) {
        // The module's path is found once the application is there to give it.
        QCOMPARE(runAndQuit(quitAfterMs, [&options] { Synthesizer::resetForTesting(platform::engineFromModule(options)); }),
                 0);
    }
    Synthesizer::resetForTesting(nullptr);
}

void SynthesizerQuitTest::quitDoesNotWaitForASoundServerThatNeverAnswers()
{
    // The engine module with its live output, waiting for a server whose deadline is far off: the
    // quit gives the server up and the program ends at once.
    const SilentSoundServer server;
    QVERIFY(server.isListening());
    platform::SynthesizerOptions options;
    options.serverDeadlineMs = 30000;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runAndQuit(500, [&options] { Synthesizer::resetForTesting(platform::engineFromModule(options)); }), 0);
    QCOMPARE_LT(timer.elapsed(), 5000);
    Synthesizer::resetForTesting(nullptr);
}

QTEST_APPLESS_MAIN(SynthesizerQuitTest)
#include "tst_synthesizerquit.moc"
