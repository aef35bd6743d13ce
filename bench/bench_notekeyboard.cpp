// The note keyboard's figures: how long its window takes to open, against an empty window of the
// same layout made the same way; how long the engine takes to make, and where that time goes; how
// long a key takes to reach the synthesiser and, with a sound server, to sound at its default sink:
// the first note after the window opens and later ones.
//   bench_notekeyboard [runs]
// Run it with a PulseAudio server for the figures at the sink (without one the notes render offline).
#include "bench/BenchSupport.h"
#include "notekeyboard/ZOZEV.h"
#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "platform/Synthesizer.h"
#include "shell/App.h"

#ifdef LUMOPAD_BENCH_SINK
#include "bench/SinkMonitor.h"
#endif

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using bench::median;

double msOf(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    return timer.nsecsElapsed() / 1e6;
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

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

void measure(int runs)
{
    // The first time the window is shown it pays for what Qt makes once (styles, fonts): the
    // user's first opening.
    const double firstOpenMs = msOf([] {
        ZOZEV::instance();
        QCoreApplication::processEvents();
    });
    ZOZEV::instance().Close();
    flushDeletes();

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
        ZOZEV::instance().Close();
        flushDeletes();
    }

    std::printf("note keyboard window, %d opens (medians):\n", runs);
    std::printf("  first open, its controls painted first:     %8.2f ms\n", firstOpenMs);
    std::printf("  empty window of its layout, open and close: %8.2f ms\n", median(reference));
    std::printf("  the note keyboard opened:                   %8.2f ms  (%.2f x the empty window)\n",
                median(opening), median(opening) / median(reference));
}

// Making the engine, as the window's note player starts it on a thread of its own; here on this
// thread, to time it: the module and the sound font, then the same with the live output opened.
void measureEngine(int runs)
{
    std::vector<double> offline, live;
    for (int run = 0; run < runs; ++run) {
        offline.push_back(msOf([] {
            platform::SynthesizerOptions options;
            options.liveAudio = false;
            platform::loadSynthesizer(options);
        }));
        platform::Synthesizer::resetForTesting(nullptr);
        live.push_back(msOf([] { platform::Synthesizer::instance(); }));
    }
    const double outputMs = platform::Synthesizer::instance().outputLatencyMs();
    platform::Synthesizer::resetForTesting(nullptr);
    std::printf("engine made off the GUI thread (%d makes, medians):\n", runs);
    std::printf("  module and sound font loaded:               %8.2f ms\n", median(offline));
    std::printf("  and the live output opened:                 %8.2f ms\n", median(live));
    if (outputMs > 0)
        std::printf("  live output latency as configured:          %8.2f ms\n", outputMs);
    else
        std::printf("  live output: none opened (the notes render offline)\n");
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

void waitWithEvents(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// One note from its key: how long the key took to reach the synthesiser, and, when the sink is
// listened to, how long until it sounded there (none: nothing sounded within two seconds).
struct NoteTimes {
    double toSynthesizerMs;
    std::optional<double> toSoundMs;
};

#ifdef LUMOPAD_BENCH_SINK
using Sink = SinkMonitor;
#else
struct Sink {};
#endif

NoteTimes playOne(ZOZEV& window, const std::function<void(ZOZEV&)>& key, Sink* sink)
{
    const auto pressed = std::chrono::steady_clock::now();
    NoteTimes times{msOf([&] { key(window); }), std::nullopt};
#ifdef LUMOPAD_BENCH_SINK
    if (sink) {
        if (const auto sounded = sink->soundAfter(pressed, std::chrono::seconds(2)))
            times.toSoundMs = std::chrono::duration<double, std::milli>(*sounded - pressed).count();
        silence(window);
        sink->waitForSilence(std::chrono::milliseconds(200), std::chrono::seconds(5));
        return times;
    }
#endif
    // Without a live output, keep the offline engine's queue short, as an output would.
    std::vector<float> left(441), right(441);
    platform::Synthesizer::instance().render(441, left.data(), right.data());
    return times;
}

// The first note after the window opens, `afterMs` after it, with an engine and an output stream
// made afresh for the window as at the program's first opening.
NoteTimes firstNote(int afterMs, Sink* sink)
{
    if (ZOZEV* open = ZOZEV::existing()) {
        open->Close();
        flushDeletes();
    }
    platform::Synthesizer::resetForTesting(nullptr);
    ZOZEV& window = ZOZEV::instance();
    App::instance().MyPitch = 0;
    waitWithEvents(afterMs);
    return playOne(window, typeC, sink);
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
    std::printf("  %-42s %8.3f ms", what, median(toCall));
    if (!toSound.empty())
        std::printf("  %8.1f ms (%.1f to %.1f)", median(toSound), *std::min_element(toSound.begin(), toSound.end()),
                    *std::max_element(toSound.begin(), toSound.end()));
    if (silent > 0 && !toSound.empty())
        std::printf(", %d heard nothing", silent);
    std::printf("\n");
}

void measureNotes(int runs)
{
    Sink* sink = nullptr;
#ifdef LUMOPAD_BENCH_SINK
    SinkMonitor monitor;
    std::string why;
    if (monitor.start(&why)) {
        sink = &monitor;
        // A sink that idled before anyone listened may hold up to two seconds it rendered ahead,
        // which a new stream waits out; once it is listened to at a low latency it keeps none.
        waitWithEvents(2100);
    } else
        std::printf("sound at the sink not measured: no sound server (%s)\n", why.c_str());
#else
    std::printf("sound at the sink not measured: built without libpulse-simple\n");
#endif

    std::vector<NoteTimes> atOnce, halfASecondOn, typed, pressed;
    for (int run = 0; run < runs; ++run) {
        atOnce.push_back(firstNote(0, sink));
        halfASecondOn.push_back(firstNote(500, sink));
    }
    ZOZEV& window = ZOZEV::instance();
    for (int run = 0; run < runs * 2; ++run) {
        typed.push_back(playOne(window, typeC, sink));
        pressed.push_back(playOne(window, pressMiddleC, sink));
    }
    const bool played = App::instance().LastPitch == 60;
    window.Close();
    if (!played)
        std::fprintf(stderr, "a key did not play: the figures below measure nothing\n");

    if (sink) {
        std::printf("a key's note (medians; to sound: at the default sink, with the range):\n");
        std::printf("  %-42s %11s  %11s\n", "", "to the call", "to sound");
    } else {
        std::printf("a key's note, to the synthesiser call (medians):\n");
    }
    printRow("first note, key as the window opens:", atOnce);
    printRow("first note, key 0.5 s after it opens:", halfASecondOn);
    printRow("later notes, typed key:", typed);
    printRow("later notes, mouse press on a key:", pressed);
}

}  // namespace

int main(int argc, char** argv)
{
    bench::prepareQt();
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir settingsFolder;  // the settings file the quit writes stays out of the build
    return platform::run(1, argv, [&settingsFolder, runs] {
        platform::setApplicationFolderForTesting(settingsFolder.path());
        _Startup();
        QTimer::singleShot(0, [runs] {
            measure(runs);
            measureEngine(runs);
            measureNotes(runs);
            platform::Application::instance()->Quit();
        });
    });
}
