#include "platform/Application.h"
#include "platform/NotePlayer.h"
#include "platform/Synthesizer.h"
#include "tests/platform/ModuleLoadingHooks.h"
#include "tests/support/ChildRun.h"
#include "tests/support/NoteRecorder.h"
#include "tests/support/SilentSoundServer.h"
#include "tests/support/TestWaits.h"
#include "tests/support/TestWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using platform::Synthesizer;

namespace {

// Says, as it goes, whether the Qt application object was still there.
class WatchedSynthesizer : public RecordingSynthesizer {
public:
    WatchedSynthesizer(QStringList* log, std::atomic<int>* deleted, std::atomic<int>* deletedWithApplication)
        : RecordingSynthesizer(log)
        , m_deleted(deleted)
        , m_deletedWithApplication(deletedWithApplication)
    {
    }
    ~WatchedSynthesizer() override
    {
        ++*m_deleted;
        *m_deletedWithApplication += QCoreApplication::instance() ? 1 : 0;
    }

private:
    std::atomic<int>* m_deleted;
    std::atomic<int>* m_deletedWithApplication;
};

// The program's own run, from its start-up to the end of its Qt application object: a window with
// a note player opens, a key is pressed, and the program quits `quitAfterMs` later, once
// `beforeQuit` has run.
int runAndQuit(int quitAfterMs, const std::function<void()>& atStart = {}, const std::function<void()>& beforeQuit = {})
{
    char name[] = "tst_synthesizerquit";
    char* argv[] = {name, nullptr};
    const int code = platform::run(1, argv, [&] {
        if (atStart)
            atStart();
        new platform::Application;
        auto* window = new TestWindow(platform::WindowLayout{.title = QStringLiteral("notes")});
        auto* player = new platform::NotePlayer(window, QStringLiteral("NotePlayer1"));
        player->PlayNote(60, 64);
        QTimer::singleShot(quitAfterMs, [&beforeQuit] {
            if (beforeQuit)
                beforeQuit();
            platform::Application::instance()->Quit();
        });
    });
    delete platform::Application::instance();
    return code;
}

// What a run of this program in a process of its own does, named by its argument: quits while
// the synthesiser is made, and ends the process with the making still going on.
constexpr char kQuitWhileMaking[] = "--quit-while-making";

int quitWhileMakingInThisProcess(const QString& making)
{
    if (making == QLatin1String("held")) {
        // Held until the process has gone. Asleep rather than waiting on a condition variable of
        // this program's statics, which the process's end would wait to destroy.
        Synthesizer::resetForTesting([](std::string*) -> std::unique_ptr<Synthesizer> {
            for (;;)
                std::this_thread::sleep_for(std::chrono::hours(1));
        });
        return runAndQuit(50);
    }
    platform::SynthesizerOptions options;
    options.liveAudio = false;
    return runAndQuit(making.toInt(), [&options] { Synthesizer::resetForTesting(platform::engineFromModule(options)); });
}

// What a run of this program in a process of its own does while the held-loading engine module is
// loaded, named by its argument: quits while the module's constructor runs ("loading"), or before the
// making reaches the module ("before"). It says each step on stdout as it happens.
constexpr char kQuitWhileLoadingModule[] = "--quit-while-loading-module";

// The steps of such a run, from every thread. Never deleted: a making given up may still reach it
// while the process ends.
class Steps {
public:
    void say(const std::string& step)
    {
        const std::lock_guard lock(m_lock);
        m_said.push_back(step);
        std::printf("%s\n", step.c_str());
        std::fflush(stdout);
        m_changed.notify_all();
    }
    bool waitFor(const std::vector<std::string>& anyOf, std::chrono::milliseconds atMost)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, atMost, [&] {
            return std::any_of(anyOf.begin(), anyOf.end(), [this](const std::string& step) {
                return std::find(m_said.begin(), m_said.end(), step) != m_said.end();
            });
        });
    }
    // The module's loading is held until let go.
    bool holdLoading = false;
    void letTheLoadingEnd()
    {
        const std::lock_guard lock(m_lock);
        m_loadingMayEnd = true;
        m_changed.notify_all();
    }
    void waitUntilTheLoadingMayEnd()
    {
        std::unique_lock lock(m_lock);
        m_changed.wait_for(lock, std::chrono::milliseconds(testwait::kHangMs), [this] { return m_loadingMayEnd; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<std::string> m_said;
    bool m_loadingMayEnd = false;
};

Steps& steps()
{
    static auto* theSteps = new Steps;
    return *theSteps;
}

constexpr std::chrono::milliseconds kHang{testwait::kHangMs};

int quitWhileLoadingModuleInThisProcess(const QString& when)
{
    platform::SynthesizerOptions options;
    options.module = "lumopad_heldloading";
    options.liveAudio = false;
    const bool whileLoading = when == QLatin1String("loading");
    steps().holdLoading = whileLoading;
    std::thread releaser;
    const int code = runAndQuit(
        0,
        [&] {
            Synthesizer::Factory load = platform::engineFromModule(options);
            if (whileLoading) {
                Synthesizer::resetForTesting(load);
                return;
            }
            // The making is held until the quit has ended, and only then goes for the module.
            Synthesizer::resetForTesting([load](std::string* error) {
                steps().say("making");
                steps().waitFor({"quit done"}, kHang);
                auto made = load(error);
                steps().say(made ? "engine made" : "no engine");
                return made;
            });
        },
        [&] {
            steps().waitFor({whileLoading ? "module loading" : "making"}, kHang);
            steps().say("quit");
            if (whileLoading) {
                // A quit that did not wait for the loading would end within this second; one that
                // waits is let go on after it.
                releaser = std::thread([] {
                    steps().waitFor({"quit done"}, std::chrono::seconds(1));
                    steps().say("module released");
                    steps().letTheLoadingEnd();
                });
            }
        });
    steps().say("quit done");
    if (releaser.joinable())
        releaser.join();
    if (!whileLoading)
        steps().waitFor({"no engine", "module loading"}, kHang);
    return code;
}

}  // namespace

// Called by the held-loading engine module.
extern "C" __attribute__((visibility("default"))) void lumopad_test_module_loading()
{
    steps().say("module loading");
    if (steps().holdLoading)
        steps().waitUntilTheLoadingMayEnd();
}

extern "C" __attribute__((visibility("default"))) void lumopad_test_sound_font_loading()
{
    steps().say("sound font loading");
    // Held until the process has gone, asleep: see quitWhileMakingInThisProcess().
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// Quitting while the synthesiser is being made, or while its output plays: the program ends at
// once, its engine deleted before the application object goes if it was made, or left to its
// thread, which drops it without reaching the application.
class SynthesizerQuitTest : public QObject {
    Q_OBJECT
private slots:
    void quitEndsTheSynthesizer_data();
    void quitEndsTheSynthesizer();
    void quitJustAfterTheEngineModuleStarts();
    void processEndsWhileTheSynthesizerIsMade_data();
    void processEndsWhileTheSynthesizerIsMade();
    void quitWaitsForTheEngineModuleToLoadAndNoLonger_data();
    void quitWaitsForTheEngineModuleToLoadAndNoLonger();
    void quitDoesNotWaitForASoundServerThatNeverAnswers();
};

void SynthesizerQuitTest::quitEndsTheSynthesizer_data()
{
    QTest::addColumn<bool>("madeBeforeQuit");
    QTest::newRow("quit while the engine is being made") << false;
    QTest::newRow("quit with the engine made and its output open") << true;
}

void SynthesizerQuitTest::quitEndsTheSynthesizer()
{
    QFETCH(bool, madeBeforeQuit);

    QStringList reached;
    std::atomic<int> deleted = 0;
    std::atomic<int> deletedWithApplication = 0;
    int code = -1;
    {
        HeldMaking making([&] { return std::make_unique<WatchedSynthesizer>(&reached, &deleted, &deletedWithApplication); });
        code = runAndQuit(100, {}, [&] {
            if (madeBeforeQuit) {
                making.end();
                Synthesizer::instance();
            }
        });
        // A quit that waited for a making held until now would not have come back.
        QCOMPARE(making.made.load(), madeBeforeQuit ? 1 : 0);
    }  // the making ends here, and is waited for
    QCOMPARE(code, 0);
    QCOMPARE(deleted.load(), 1);
    QCOMPARE(deletedWithApplication.load(), madeBeforeQuit ? 1 : 0);
    // The key pressed as the window opened sounds on an engine the program uses, until the window
    // closes at the quit, and on none given up.
    QCOMPARE(reached, madeBeforeQuit ? (QStringList{"on 60 64 program 1", "off 60"}) : QStringList{});
}

void SynthesizerQuitTest::quitJustAfterTheEngineModuleStarts()
{
    // The engine module itself, with its sound font, quit while it loads: the making may go on once
    // the application has gone, and reaches nothing of it (the sanitizers' builds tell).
    platform::SynthesizerOptions options;
    options.liveAudio = false;
    for (const int quitAfterMs : {0, 20, 50}) {
        // The module's path is found once the application is there to give it.
        QCOMPARE(runAndQuit(quitAfterMs, [&options] { Synthesizer::resetForTesting(platform::engineFromModule(options)); }),
                 0);
    }
    Synthesizer::resetForTesting(nullptr);
}

void SynthesizerQuitTest::processEndsWhileTheSynthesizerIsMade_data()
{
    QTest::addColumn<QString>("making");
    QTest::newRow("a making that never ends") << "held";
    QTest::newRow("the engine module, quit as its window opens") << "0";
    QTest::newRow("the engine module, quit 20 ms later") << "20";
    QTest::newRow("the engine module, quit 50 ms later") << "50";
}

void SynthesizerQuitTest::processEndsWhileTheSynthesizerIsMade()
{
    // The process goes with the making thread still at its work: it ends, and cleanly.
    QFETCH(QString, making);
    const ChildRun run({QString::fromLatin1(kQuitWhileMaking), making});
    QVERIFY2(run.endedCleanly(), qPrintable(run.failure()));
}

void SynthesizerQuitTest::quitWaitsForTheEngineModuleToLoadAndNoLonger_data()
{
    // The process's exit runs its libraries' destructors: a module that loads meanwhile runs the
    // constructors of libraries already finished a second time, and some abort then. The quit waits
    // for a loading in progress and keeps a given-up making from starting one; it never waits for
    // the sound font, held here until the process has gone.
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("quit while the module's libraries start")
        << "loading" << QStringList{"module loading", "quit", "module released", "quit done"};
    QTest::newRow("quit before the making reaches the module")
        << "before" << QStringList{"making", "quit", "quit done", "no engine"};
}

void SynthesizerQuitTest::quitWaitsForTheEngineModuleToLoadAndNoLonger()
{
    QFETCH(QString, when);
    QFETCH(QStringList, steps);
    const ChildRun run({QString::fromLatin1(kQuitWhileLoadingModule), when});
    QVERIFY2(run.endedCleanly(), qPrintable(run.failure()));
    QStringList said = QString::fromUtf8(run.output()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Where the given-up making reaches its sound font, before or after the quit ends, is its own affair.
    said.removeAll(QStringLiteral("sound font loading"));
    QCOMPARE(said, steps);
}

void SynthesizerQuitTest::quitDoesNotWaitForASoundServerThatNeverAnswers()
{
    // The engine module with its live output, waiting for a server whose deadline is far off: the
    // quit gives the server up and the program ends at once. Within half the deadline, however
    // busy the machine: it takes well under a second.
    const SilentSoundServer server;
    QVERIFY(server.isListening());
    platform::SynthesizerOptions options;
    options.serverDeadlineMs = 30000;
    QElapsedTimer timer;
    timer.start();
    QCOMPARE(runAndQuit(500, [&options] { Synthesizer::resetForTesting(platform::engineFromModule(options)); }), 0);
    QCOMPARE_LT(timer.elapsed(), options.serverDeadlineMs / 2);
    Synthesizer::resetForTesting(nullptr);
}

int main(int argc, char** argv)
{
    if (argc > 2 && std::strcmp(argv[1], kQuitWhileMaking) == 0)
        return quitWhileMakingInThisProcess(QString::fromLatin1(argv[2]));
    if (argc > 2 && std::strcmp(argv[1], kQuitWhileLoadingModule) == 0)
        return quitWhileLoadingModuleInThisProcess(QString::fromLatin1(argv[2]));
    SynthesizerQuitTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_synthesizerquit.moc"
