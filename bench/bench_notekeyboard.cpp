// The note keyboard's figures: how long its window takes to open (and what start-up pays to make
// and close it), against an empty window of the same layout made the same way; how long a typed key
// and a click take to reach the synthesiser; and the output latency the synthesiser is configured for.
//   bench_notekeyboard [runs]
// Run it with a sound server for the live output's latency (without one the notes render offline).
#include "bench/BenchSupport.h"
#include "notekeyboard/ZOZEV.h"
#include "platform/Application.h"
#include "platform/FolderItem.h"
#include "platform/Synthesizer.h"
#include "shell/App.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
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
    App& app = App::instance();
    // The first time the window is shown it pays for what Qt makes once (styles, fonts): the
    // user's first opening, since start-up makes and closes it before anything is painted.
    const double firstOpenMs = msOf([] {
        ZOZEV::instance();
        QCoreApplication::processEvents();
    });
    ZOZEV::instance().Close();
    flushDeletes();

    std::vector<double> reference, opening, startUp;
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
        // What the application's Open event does with the window.
        startUp.push_back(msOf([&app] {
            ZOZEV::instance().NotePlayer1->PlayNote(app.LastPitch, 0);
            app.MyInstrument = ZOZEV::instance().MusicPopupMenu->ListIndex() + 1;
            ZOZEV::instance().Close();
            flushDeletes();
        }));
    }

    ZOZEV& window = ZOZEV::instance();
    app.MyPitch = 0;
    double firstNoteMs = msOf([&window] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(window.widget(), &press);
    });
    platform::Synthesizer& synth = platform::Synthesizer::instance();

    std::vector<double> typed, clicked;
    QWidget* middleC = window.key("Oval1").widget();
    bool allPlayed = true;
    for (int run = 0; run < runs * 10; ++run) {
        typed.push_back(msOf([&window] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
            QApplication::sendEvent(window.widget(), &press);
        }));
        allPlayed = allPlayed && app.LastPitch == 62;
        clicked.push_back(msOf([middleC] {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(36, 36), middleC->mapToGlobal(QPointF(36, 36)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(middleC, &press);
        }));
        allPlayed = allPlayed && app.LastPitch == 60;
        // Keep the offline engine's queue short, as a live output would.
        std::vector<float> left(441), right(441);
        synth.render(441, left.data(), right.data());
    }
    if (!allPlayed)
        std::fprintf(stderr, "a key did not play: the figures below measure nothing\n");
    window.Close();

    std::printf("note keyboard window, %d opens (medians):\n", runs);
    std::printf("  first open, its controls painted first:     %8.2f ms\n", firstOpenMs);
    std::printf("  empty window of its layout, open and close: %8.2f ms\n", median(reference));
    std::printf("  the note keyboard opened:                   %8.2f ms  (%.2f x the empty window)\n",
                median(opening), median(opening) / median(reference));
    std::printf("  start-up's make, silence and close:         %8.2f ms\n", median(startUp));
    std::printf("key to synthesiser (%d presses, medians):\n", runs * 10);
    std::printf("  first note (module and sound font loaded):  %8.2f ms\n", firstNoteMs);
    std::printf("  typed note key:                             %8.3f ms\n", median(typed));
    std::printf("  mouse press on a key:                       %8.3f ms\n", median(clicked));
    if (synth.outputLatencyMs() > 0)
        std::printf("live output latency as configured:            %8.2f ms\n", synth.outputLatencyMs());
    else
        std::printf("live output: none opened (the notes rendered offline)\n");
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
            platform::Application::instance()->Quit();
        });
    });
}
