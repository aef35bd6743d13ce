#include "platform/Application.h"
#include "platform/NotePlayer.h"
#include "platform/Synthesizer.h"
#include "tests/support/NoteRecorder.h"
#include "tests/support/SilentSoundServer.h"
#include "tests/support/TestWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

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

}  // namespace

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
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    run.setProcessEnvironment(environment);
    run.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), {QString::fromLatin1(kQuitWhileMaking), making});
    QVERIFY(run.waitForFinished(60000));
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QCOMPARE(run.exitCode(), 0);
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
    SynthesizerQuitTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_synthesizerquit.moc"
