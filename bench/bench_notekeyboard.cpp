// The note keyboard's figures: how long the engine takes to make, the first time in a process and
// later; how long its window takes to open, against an empty window of the same layout made the same
// way; how long a key takes to reach the synthesiser and, with a sound server, to sound at its
// default sink: the first note of a program just started, the first after the window opens again,
// and later ones; the dropouts in held notes at the sink, with the machine otherwise idle and with
// a busy loop on every core; what the program keeps running once the keyboard is closed; and, with
// the sound font as installed and with one that takes seconds longer to load, how long the windows
// go unanswered after a key pressed as the keyboard opens, and how long a quit then takes.
//   bench_notekeyboard [runs] [holds]
//   bench_notekeyboard --dropouts [holds]     the dropouts alone, idle and busy (default 40 holds each)
//   bench_notekeyboard --idle | --idle-alone  the CPU of a program with its start-up windows, or without
//   bench_notekeyboard --loading [runs]       the windows and the quit while the sound font loads (5 runs)
// Run it with a PulseAudio server for the figures at the sink (without one the notes render
// offline, and only the figures up to the synthesiser are given).
#include "bench/BenchSupport.h"
#include "editor/TextWindow.h"
#include "measuring/LoopGaps.h"
#include "notekeyboard/ZOZEV.h"
#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "platform/Menu.h"
#include "platform/Synthesizer.h"
#include "shell/App.h"

#ifdef LUMOPAD_BENCH_SINK
#include "bench/SinkMonitor.h"
#endif

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::median;
using Clock = std::chrono::steady_clock;

double msOf(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop for `ms`, asleep while it has nothing to do: a loop that polled would load a
// core of its own and count in the figures of CPU use.
void waitWithEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void closeKeyboard()
{
    if (ZOZEV* open = ZOZEV::existing()) {
        open->Close();
        flushDeletes();
    }
}

// The machine's load as `uptime` gives it, over the last minute.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 0);
}

// A busy loop on every core (`yes > /dev/null`), for as long as it lives.
class CpuLoad {
public:
    CpuLoad()
    {
        for (int core = 0; core < QThread::idealThreadCount(); ++core) {
            auto process = std::make_unique<QProcess>();
            process->setStandardOutputFile(QProcess::nullDevice());
            process->start(QStringLiteral("yes"), {});
            m_processes.push_back(std::move(process));
        }
        waitWithEvents(500);  // the scheduler has them all running
    }
    ~CpuLoad()
    {
        for (auto& process : m_processes) {
            process->kill();
            process->waitForFinished();
        }
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

// The window the note keyboard is measured against: its layout, without its controls.
class EmptyKeyboardWindow : public platform::Window {
public:
    EmptyKeyboardWindow()
        : Window({.title = QStringLiteral("ZOZEV VELTA"),
                  .width = 880,
                  .height = 495,
                  .backColor = platform::RGB(0, 0, 0),
                  .menuBarVisible = true})
    {
    }
};

// Making the engine, as the window's note player starts it on a thread of its own; here on this
// thread, to time it: the first time in the process (the module and the sound libraries loaded),
// then again; the module and the sound font, then the live output opened, which the synthesiser's
// thread does next while notes already reach the engine.
void measureEngine(int runs)
{
    std::unique_ptr<platform::Synthesizer> engine;
    const double firstMs = msOf([&engine] { engine = platform::loadSynthesizer(platform::SynthesizerOptions{}); });
    const double firstOutputMs = msOf([&engine] { engine->openOutput(); });
    const double outputMs = engine->outputLatencyMs();
    engine.reset();
    std::vector<double> offline, made, opened;
    for (int run = 0; run < runs; ++run) {
        offline.push_back(msOf([] {
            platform::SynthesizerOptions options;
            options.liveAudio = false;
            platform::loadSynthesizer(options);
        }));
        made.push_back(msOf([&engine] { engine = platform::loadSynthesizer(platform::SynthesizerOptions{}); }));
        opened.push_back(msOf([&engine] { engine->openOutput(); }));
        engine.reset();
    }
    const QFileInfo soundFont(QString::fromUtf8(platform::SynthesizerOptions{}.soundFont));
    std::printf("sound font: %s, that is %s (%.1f MB)\n", platform::SynthesizerOptions{}.soundFont,
                qPrintable(soundFont.canonicalFilePath()), soundFont.size() / 1e6);
    std::printf("engine made (%d makes after the first, medians):\n", runs);
    std::printf("  first in the process, module and sound font: %8.2f ms\n", firstMs);
    std::printf("  first in the process, its output opened:     %8.2f ms\n", firstOutputMs);
    std::printf("  module and sound font loaded, no output:     %8.2f ms\n", median(offline));
    std::printf("  the same for a live output:                  %8.2f ms\n", median(made));
    std::printf("  and the live output opened:                  %8.2f ms\n", median(opened));
    if (outputMs > 0)
        std::printf("  live output latency as configured:           %8.2f ms\n", outputMs);
    else
        std::printf("  live output: none opened (the notes render offline)\n");
}

void measureWindow(int runs)
{
    // The first time the window is shown it pays for what Qt makes once (styles, fonts): the
    // user's first opening.
    const double firstOpenMs = msOf([] {
        ZOZEV::instance();
        QCoreApplication::processEvents();
    });
    closeKeyboard();

    std::vector<double> reference, opening;
    for (int run = 0; run < runs; ++run) {
        reference.push_back(msOf([] {
            auto* empty = new EmptyKeyboardWindow;
            empty->openAndShow();
            QCoreApplication::processEvents();
            empty->Close();
            flushDeletes();
        }));
        opening.push_back(msOf([] {
            ZOZEV::instance();
            QCoreApplication::processEvents();
        }));
        closeKeyboard();
    }

    std::printf("note keyboard window, %d opens (medians):\n", runs);
    std::printf("  first open, its controls painted first:      %8.2f ms\n", firstOpenMs);
    std::printf("  empty window of its layout, open and close:  %8.2f ms\n", median(reference));
    std::printf("  the note keyboard opened:                    %8.2f ms  (%.2f x the empty window)\n",
                median(opening), median(opening) / median(reference));
}

// A key of the note keyboard as the user plays it: a typed key or a mouse press on a key.
void typeC(ZOZEV& window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    QApplication::sendEvent(window.widget(), &press);
}

void pressMiddleC(ZOZEV& window)
{
    QWidget* key = window.key("Oval1").widget();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(36, 36), key->mapToGlobal(QPointF(36, 36)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(key, &press);
}

void silence(ZOZEV& window)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(window.widget(), &press);
}

// One note from its key: when it was pressed, how long it took to reach the synthesiser, and, when
// the sink is listened to, how long until it sounded there (none: nothing sounded within two seconds).
struct NoteTimes {
    Clock::time_point pressed;
    double toSynthesizerMs;
    std::optional<double> toSoundMs;
};

#ifdef LUMOPAD_BENCH_SINK
using Sink = SinkMonitor;
#else
struct Sink {};
#endif

// Looks up when a note pressed at `pressed` sounded; the sink keeps what it played, so this may
// come later than the note, from another process's press.
std::optional<double> soundedAfter(Sink* sink, Clock::time_point pressed)
{
#ifdef LUMOPAD_BENCH_SINK
    if (sink) {
        if (const auto sounded = sink->soundAfter(pressed, std::chrono::seconds(2)))
            return msBetween(pressed, *sounded);
    }
#endif
    return std::nullopt;
}

void waitForSilence(Sink* sink)
{
#ifdef LUMOPAD_BENCH_SINK
    if (sink)
        sink->waitForSilence(std::chrono::milliseconds(200), std::chrono::seconds(5));
#endif
}

NoteTimes playOne(ZOZEV& window, const std::function<void(ZOZEV&)>& key, Sink* sink)
{
    const auto pressed = Clock::now();
    NoteTimes times{pressed, msOf([&] { key(window); }), std::nullopt};
    if (sink) {
        times.toSoundMs = soundedAfter(sink, pressed);
        silence(window);
        waitForSilence(sink);
        return times;
    }
    // Without a live output, keep the offline engine's queue short, as an output would.
    std::vector<float> left(441), right(441);
    platform::Synthesizer::instance().render(441, left.data(), right.data());
    return times;
}

// The first note after the window opens again, `afterMs` after it: the engine made for an earlier
// window is kept, its output opened afresh.
NoteTimes firstNoteAfterReopening(int afterMs, Sink* sink)
{
    closeKeyboard();
    waitWithEvents(300);  // the output has closed
    ZOZEV& window = ZOZEV::instance();
    App::instance().MyPitch = 0;
    waitWithEvents(afterMs);
    return playOne(window, typeC, sink);
}

// The first note of a program just started, `afterMs` after its keyboard opened: this program run
// again, which plays it and says when it pressed the key.
std::optional<NoteTimes> firstNoteOfAProgram(int afterMs, Sink* sink)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-note"), QString::number(afterMs)});
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return std::nullopt;
    const QStringList said = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    if (said.size() != 2)
        return std::nullopt;
    const Clock::time_point pressed{Clock::duration(said[0].toLongLong())};
    NoteTimes times{pressed, said[1].toDouble(), soundedAfter(sink, pressed)};
    waitForSilence(sink);
    return times;
}

// What runs in that program: the start-up, the keyboard, the key after `afterMs`, the space bar
// half a second after it.
void playFirstNoteAndQuit(int afterMs)
{
    ZOZEV& window = ZOZEV::instance();
    App::instance().MyPitch = 0;
    waitWithEvents(afterMs);
    const auto pressed = Clock::now();
    typeC(window);
    // A key pressed while the synthesiser is made returns at once; its note waits in line, and
    // reaches the synthesiser as that is taken into use.
    while (!platform::Synthesizer::existing() && msBetween(pressed, Clock::now()) < 30000)
        waitWithEvents(1);
    const double toSynthesizerMs = msBetween(pressed, Clock::now());
    std::printf("%lld %.3f", static_cast<long long>(pressed.time_since_epoch().count()), toSynthesizerMs);
    std::fflush(stdout);
    waitWithEvents(500);
    silence(window);
}

// "12.345 ms (4.5 to 67.8)": the median of the values, at the given width and precision, then their range.
void printMedianAndRange(int width, int precision, const std::vector<double>& values)
{
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    std::printf("%*.*f ms (%.1f to %.1f)", width, precision, median(values), *least, *most);
}

void printRow(const char* what, const std::vector<NoteTimes>& notes)
{
    std::vector<double> toCall, toSound;
    int silent = 0;
    for (const NoteTimes& note : notes) {
        toCall.push_back(note.toSynthesizerMs);
        if (note.toSoundMs)
            toSound.push_back(*note.toSoundMs);
        else
            ++silent;
    }
    if (toCall.empty()) {
        std::printf("  %-44s not measured\n", what);
        return;
    }
    std::printf("  %-44s ", what);
    printMedianAndRange(8, 3, toCall);
    if (!toSound.empty()) {
        std::printf("  ");
        printMedianAndRange(8, 1, toSound);
    }
    if (silent > 0 && !toSound.empty())
        std::printf(", %d heard nothing", silent);
    std::printf("\n");
}

void measureNotes(int runs, Sink* sink)
{
    std::vector<NoteTimes> atOnce, afterAFifth, afterHalfASecond, reopened, typed, pressed;
    for (int run = 0; run < runs; ++run) {
        for (auto [afterMs, row] : {std::pair{0, &atOnce}, std::pair{200, &afterAFifth}, std::pair{500, &afterHalfASecond}}) {
            if (const auto note = firstNoteOfAProgram(afterMs, sink))
                row->push_back(*note);
        }
        reopened.push_back(firstNoteAfterReopening(200, sink));
    }
    ZOZEV& window = ZOZEV::instance();
    for (int run = 0; run < runs * 2; ++run) {
        typed.push_back(playOne(window, typeC, sink));
        pressed.push_back(playOne(window, pressMiddleC, sink));
    }
    const bool played = App::instance().LastPitch == 60;
    if (!played)
        std::fprintf(stderr, "a key did not play: the figures below measure nothing\n");

    std::printf("a key's note, load %s (medians and ranges; to sound: at the default sink):\n", qPrintable(loadAverage()));
    std::printf("  %-44s %23s  %23s\n", "", "to the synthesiser", "to sound");
    printRow("program just started, key as its window opens:", atOnce);
    printRow("program just started, key 0.2 s after:", afterAFifth);
    printRow("program just started, key 0.5 s after:", afterHalfASecond);
    printRow("window opened again, key 0.2 s after:", reopened);
    printRow("later notes, typed key:", typed);
    printRow("later notes, mouse press on a key:", pressed);
}

#ifdef LUMOPAD_BENCH_SINK
// Holds middle C for `seconds` on the open keyboard, `holds` times, and prints the dropouts the sink
// played in each hold.
void measureHolds(const char* condition, int holds, double seconds, SinkMonitor& sink)
{
    ZOZEV& window = ZOZEV::instance();
    App::instance().MyPitch = 0;
    const QString loadBefore = loadAverage();
    std::vector<int> counts;
    double longestMs = 0;
    int unheard = 0;
    for (int hold = 0; hold < holds; ++hold) {
        sink.waitForSilence(std::chrono::milliseconds(200), std::chrono::seconds(5));
        sink.startRecording();
        typeC(window);
        waitWithEvents(static_cast<int>(seconds * 1000) + 300);
        silence(window);
        // What the sink played reaches us late on a busy machine: wait for the whole hold.
        QElapsedTimer waited;
        waited.start();
        while (sink.recordedFrames() < (seconds + 0.8) * 44100 && waited.elapsed() < 5000)
            waitWithEvents(50);
        const Dropouts found = countDropouts(sink.takeRecording(), 44100, seconds, 1.0);
        if (!found.heard || !found.complete) {
            ++unheard;
            continue;
        }
        counts.push_back(found.count);
        longestMs = std::max(longestMs, found.longestMs);
    }
    std::printf("  %-34s load %5s to %5s:", condition, qPrintable(loadBefore), qPrintable(loadAverage()));
    for (const int count : counts)
        std::printf(" %d", count);
    if (!counts.empty())
        std::printf("  (most %d, longest %.1f ms)", *std::max_element(counts.begin(), counts.end()), longestMs);
    if (unheard > 0)
        std::printf(", %d holds not recorded whole", unheard);
    std::printf("\n");
}

// Recorded as a recorder at 20 ms would record the sink: the figures at the sink above ask the
// server for a far shorter latency, which a machine under load keeps less well.
void measureDropouts(int holds)
{
    constexpr double kHoldSeconds = 3;
    SinkMonitor sink;
    std::string why;
    if (!sink.start(&why, 20)) {
        std::printf("dropouts not measured: %s\n", why.c_str());
        return;
    }
    waitWithEvents(2100);
    std::printf("dropouts at the sink recorded at 20 ms (runs of digital zero of 1 ms or more) in each %.0f-second\n"
                "hold of middle C:\n",
                kHoldSeconds);
    measureHolds("the machine otherwise idle,", holds, kHoldSeconds, sink);
    {
        const CpuLoad load;
        measureHolds("a busy loop on every core,", holds, kHoldSeconds, sink);
    }
}
#endif

// The engine module with a sound font that takes `extraMs` longer to load, as a large font does on
// a busy machine's disk: the making waits that long before the module loads the font as installed.
platform::Synthesizer::Factory engineLoadingSlowly(int extraMs)
{
    return [engine = platform::engineFromModule(platform::SynthesizerOptions{}), extraMs](std::string* error) {
        std::this_thread::sleep_for(std::chrono::milliseconds(extraMs));
        return engine(error);
    };
}

// A key pressed as the keyboard opens, while its synthesiser is made: how long the key took, how
// long its note took to reach the synthesiser, and the longest the event loop went without turning
// until then and for 0.3 s more. `engine` null: the synthesiser made for an earlier window, there
// already.
struct KeyWhileLoading {
    double keyMs;
    double longestGapMs;
    double toSynthesizerMs;
};

KeyWhileLoading keyAsTheKeyboardOpens(const platform::Synthesizer::Factory& engine)
{
    closeKeyboard();
    if (engine)
        platform::Synthesizer::resetForTesting(engine);
    ZOZEV& window = ZOZEV::instance();
    App::instance().MyPitch = 0;
    QCoreApplication::processEvents();
    LoopGaps gaps;
    QElapsedTimer sincePress;
    sincePress.start();
    const double keyMs = msOf([&window] { typeC(window); });
    while (!platform::Synthesizer::existing() && sincePress.elapsed() < 60000)
        waitWithEvents(1);
    const double toSynthesizerMs = sincePress.nsecsElapsed() / 1e6;
    waitWithEvents(300);
    const KeyWhileLoading measured{keyMs, gaps.longestMilliseconds(), toSynthesizerMs};
    silence(window);
    return measured;
}

// What a program just started does for the figure below: opens its keyboard, its synthesiser made
// with a sound font `extraLoadingMs` slower (none: the keyboard is not opened), and quits at once,
// saying when the quit began.
void openTheKeyboardAndQuit(int extraLoadingMs)
{
    if (extraLoadingMs >= 0) {
        platform::Synthesizer::resetForTesting(engineLoadingSlowly(extraLoadingMs));
        ZOZEV::instance();
        QCoreApplication::processEvents();
    }
    std::printf("%lld", static_cast<long long>(Clock::now().time_since_epoch().count()));
    std::fflush(stdout);
}

// From the quit of a program that opened its keyboard a moment before, until its process ended.
std::optional<double> quitWhileLoading(int extraLoadingMs)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--quit-while-loading"), QString::number(extraLoadingMs)});
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    const auto ended = Clock::now();
    bool read = false;
    const Clock::time_point quit{Clock::duration(QString::fromLatin1(child.readAllStandardOutput()).toLongLong(&read))};
    if (!read)
        return std::nullopt;
    return msBetween(quit, ended);
}

void printKeyRow(const char* what, const std::vector<KeyWhileLoading>& keys, double referenceGapMs)
{
    std::vector<double> key, gap, reached;
    for (const KeyWhileLoading& k : keys) {
        key.push_back(k.keyMs);
        gap.push_back(k.longestGapMs);
        reached.push_back(k.toSynthesizerMs);
    }
    std::printf("  %-38s key %7.2f ms, longest gap %7.1f ms (%.1f to %.1f; %.1f x ref.), note at the synthesiser "
                "%7.1f ms\n",
                what, median(key), median(gap), *std::min_element(gap.begin(), gap.end()),
                *std::max_element(gap.begin(), gap.end()), median(gap) / referenceGapMs, median(reached));
}

void printQuitRow(const char* what, const std::vector<double>& quits, int failed)
{
    if (quits.empty()) {
        std::printf("  %-38s not measured (%d runs failed)\n", what, failed);
        return;
    }
    std::printf("  %-38s ", what);
    printMedianAndRange(9, 1, quits);
    if (failed > 0)
        std::printf(", %d runs failed", failed);
    std::printf("\n");
}

// The windows while the sound font loads: a key pressed as the keyboard opens, with the font as
// installed and with one that takes 4 s longer, against the same key once the synthesiser is there.
void measureLoading(int runs)
{
    constexpr int kSlowerMs = 4000;
    const int slowRuns = std::min(runs, 3);
    std::vector<KeyWhileLoading> reference, installed, slower;
    for (int run = 0; run < runs; ++run) {
        installed.push_back(keyAsTheKeyboardOpens(platform::engineFromModule(platform::SynthesizerOptions{})));
        reference.push_back(keyAsTheKeyboardOpens(nullptr));
    }
    for (int run = 0; run < slowRuns; ++run)
        slower.push_back(keyAsTheKeyboardOpens(engineLoadingSlowly(kSlowerMs)));
    closeKeyboard();
    platform::Synthesizer::resetForTesting(nullptr);

    std::vector<double> gaps;
    for (const KeyWhileLoading& k : reference)
        gaps.push_back(k.longestGapMs);
    const double referenceGapMs = median(gaps);
    std::printf("a key pressed as the keyboard opens: its call, the longest event-loop gap until its note reached the\n"
                "synthesiser and 0.3 s more, and its way to the synthesiser, load %s (medians; %d runs, %d with the\n"
                "slower font):\n",
                qPrintable(loadAverage()), runs, slowRuns);
    printKeyRow("synthesiser already made (reference):", reference, referenceGapMs);
    printKeyRow("sound font as installed:", installed, referenceGapMs);
    printKeyRow("sound font taking 4 s longer:", slower, referenceGapMs);

    auto quits = [](int extraLoadingMs, int times, const char* what) {
        std::vector<double> quits;
        int failed = 0;
        for (int run = 0; run < times; ++run) {
            if (const auto ms = quitWhileLoading(extraLoadingMs))
                quits.push_back(*ms);
            else
                ++failed;
        }
        printQuitRow(what, quits, failed);
    };
    std::printf("a quit right after the keyboard opened, until the process ended, load %s (medians and ranges):\n",
                qPrintable(loadAverage()));
    quits(-1, runs, "keyboard never opened (reference):");
    quits(0, runs, "sound font as installed:");
    quits(kSlowerMs, slowRuns, "sound font taking 4 s longer:");
}

// CPU time this process used over the next `ms`, in ms of CPU per second.
double cpuPerSecond(int ms)
{
    auto used = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
               + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    };
    const double before = used();
    waitWithEvents(ms);
    return (used() - before) * 1000.0 / ms;
}

int threadCount()
{
    return static_cast<int>(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The streams the sound server plays for its clients, as `pactl list short sink-inputs` lists them.
QString soundServerStreams()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(5000) || pactl.exitCode() != 0)
        return QStringLiteral("(pactl did not answer)");
    return QString::number(QString::fromLatin1(pactl.readAllStandardOutput()).count(QLatin1Char('\n')));
}

// The keyboard as the user opens it: its item in the editor's EX-functions menu.
void chooseTheKeyboardFromTheMenu()
{
    App& app = App::instance();
    TextWindow::instance().Show();
    app.updateMenus();
    app.chooseMenuItem(app.menuBar()->item(QStringLiteral("mnuZOZEV")));
    if (!ZOZEV::existing())
        std::fprintf(stderr, "the menu item did not open the keyboard: the figures below measure nothing\n");
}

// What runs in a program before its keyboard ever opened, with it open and idle, then closed: this
// program run again, so that nothing of the figures above runs beside it. As the program starts,
// with its editor, clock and cat, the keyboard opened from its menu item; or `alone`, those
// windows closed first, for what the keyboard itself costs.
void reportIdleAndQuit(bool alone)
{
    if (alone) {
        for (platform::Window* window : App::instance().windows())
            window->Close();
        flushDeletes();
    }
    waitWithEvents(1000);
    std::printf("  keyboard never opened:             %6.1f ms of CPU a second, %2d threads, streams at the sink: %s\n",
                cpuPerSecond(3000), threadCount(), qPrintable(soundServerStreams()));
    if (alone)
        ZOZEV::instance();
    else
        chooseTheKeyboardFromTheMenu();
    platform::Synthesizer::instance();  // the output open, as at the first note
    waitWithEvents(1000);
    std::printf("  keyboard open, no key played:      %6.1f ms of CPU a second, %2d threads, streams at the sink: %s\n",
                cpuPerSecond(3000), threadCount(), qPrintable(soundServerStreams()));
    closeKeyboard();
    waitWithEvents(1000);
    std::printf("  keyboard closed 1 s before:        %6.1f ms of CPU a second, %2d threads, streams at the sink: %s\n",
                cpuPerSecond(3000), threadCount(), qPrintable(soundServerStreams()));
    std::fflush(stdout);
}

void measureIdle()
{
    for (const auto& [mode, what] : {std::pair{"--idle", "with its start-up windows, the keyboard from its menu"},
                                     std::pair{"--idle-alone", "its start-up windows closed, the keyboard alone"}}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        std::printf("what a program keeps running for the keyboard, %s, load %s:\n", what, qPrintable(loadAverage()));
        std::fflush(stdout);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode)});
        child.waitForFinished(30000);
    }
}

void measure(int runs, int holds)
{
    Sink* sink = nullptr;
#ifdef LUMOPAD_BENCH_SINK
    auto monitor = std::make_unique<SinkMonitor>();
    std::string why;
    if (monitor->start(&why)) {
        sink = monitor.get();
        // A sink that idled before anyone listened may hold up to two seconds it rendered ahead,
        // which a new stream may wait out; once it is listened to at a low latency it keeps none.
        waitWithEvents(2100);
    } else
        std::printf("sound at the sink not measured: no sound server (%s)\n", why.c_str());
#else
    std::printf("sound at the sink not measured: built without libpulse-simple\n");
#endif
    std::printf("load at the start (1 minute): %s\n", qPrintable(loadAverage()));
    measureEngine(runs);
    measureWindow(runs);
    measureNotes(runs, sink);
#ifdef LUMOPAD_BENCH_SINK
    if (sink) {
        monitor.reset();
        measureDropouts(holds);
    }
#endif
    closeKeyboard();
    measureIdle();
    measureLoading(runs);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::prepareQt();
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    const int runs = argc > 1 && !mode.startsWith(QLatin1String("--")) ? std::max(1, std::atoi(argv[1])) : 15;
    const int holds = argc > 2 && !mode.startsWith(QLatin1String("--")) ? std::max(1, std::atoi(argv[2])) : 5;
    QTemporaryDir settingsFolder;  // the settings file the quit writes stays out of the build
    return platform::run(1, argv, [&] {
        platform::setApplicationFolderForTesting(settingsFolder.path());
        _Startup();
        QTimer::singleShot(0, [&] {
            if (mode == QLatin1String("--first-note"))
                playFirstNoteAndQuit(argc > 2 ? std::atoi(argv[2]) : 0);
            else if (mode == QLatin1String("--idle") || mode == QLatin1String("--idle-alone"))
                reportIdleAndQuit(mode == QLatin1String("--idle-alone"));
            else if (mode == QLatin1String("--quit-while-loading"))
                openTheKeyboardAndQuit(argc > 2 ? std::atoi(argv[2]) : 0);
#ifdef LUMOPAD_BENCH_SINK
            else if (mode == QLatin1String("--dropouts"))
                measureDropouts(argc > 2 ? std::max(1, std::atoi(argv[2])) : 40);
#endif
            else if (mode == QLatin1String("--loading"))
                measureLoading(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
            else
                measure(runs, holds);
            platform::Application::instance()->Quit();
        });
    });
}
