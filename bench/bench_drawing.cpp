// One drag step of the drawing tool's shape previews on a large drawing against a small one: the
// step repaints the rectangle the shape spans, so its cost follows the shape, not the drawing.
//   bench_drawing [steps]
// Each step is a mouse move with the button held, delivered to the canvas, followed by the repaint
// it asks for. The release, which copies the whole drawing back onto the canvas, is shown beside it.
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise; under Xvfb:
//   xvfb-run -a -s "-screen 0 2400x2200x24" env QT_QPA_PLATFORM=xcb build/bin/bench_drawing
#include "bench/BenchSupport.h"
#include "drawing/DrawingWindows.h"
#include "platform/FolderItem.h"
#include "shell/App.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using bench::median;

void sendMouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QWidget* canvas = DrawWindow::instance().RealCanvas->widget();
    QMouseEvent event(type, at, canvas->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &event);
}

struct Figures {
    double dragMicroseconds;
    double releaseMicroseconds;
};

// Drags a shape around a circle of 80 pixels about (150, 150), the same on every drawing.
Figures measure(int side, int toolRow, int steps)
{
    SizeWindow& dialog = SizeWindow::instance();
    dialog.WidthField->setText(QString::number(side));
    dialog.HeightField->setText(QString::number(side));
    dialog.PushButton1->Push();
    ToolWindow::instance().ToolMenu->chooseRow(toolRow);
    ToolWindow::instance().SizeMenu->chooseRow(1);
    QCoreApplication::processEvents();  // the first paint of the whole canvas

    std::vector<double> drags;
    std::vector<double> releases;
    QElapsedTimer timer;
    for (int round = 0; round < 5; ++round) {
        sendMouse(QEvent::MouseButtonPress, QPoint(150, 150), Qt::LeftButton);
        QCoreApplication::processEvents();
        for (int step = 0; step < steps; ++step) {
            const double angle = 2 * M_PI * step / steps;
            const QPoint to(150 + static_cast<int>(std::lround(80 * std::cos(angle))),
                            150 + static_cast<int>(std::lround(80 * std::sin(angle))));
            timer.start();
            sendMouse(QEvent::MouseMove, to, Qt::LeftButton);
            QCoreApplication::processEvents();
            drags.push_back(timer.nsecsElapsed() / 1e3);
        }
        timer.start();
        sendMouse(QEvent::MouseButtonRelease, QPoint(150, 230), Qt::NoButton);
        QCoreApplication::processEvents();
        releases.push_back(timer.nsecsElapsed() / 1e3);
    }
    DrawWindow::instance().Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return {median(drags), median(releases)};
}

}  // namespace

int main(int argc, char** argv)
{
    bench::prepareQt();
    QApplication qapp(argc, argv);
    const int steps = argc > 1 ? std::max(8, std::atoi(argv[1])) : 200;
    QTemporaryDir folder;
    platform::setApplicationFolderForTesting(folder.path());
    _Startup();

    std::printf("drag step (median of %d x 5), then the release that restores the whole canvas\n", steps);
    for (const auto& [row, name] : {std::pair{1, "Rectangle"}, std::pair{3, "Line"}, std::pair{2, "Circle"}}) {
        const Figures small = measure(300, row, steps);
        const Figures large = measure(2000, row, steps);
        std::printf("%-10s drag  300x300 %7.1f us   2000x2000 %7.1f us   ratio %.2f\n", name, small.dragMicroseconds,
                    large.dragMicroseconds, large.dragMicroseconds / small.dragMicroseconds);
        std::printf("%-10s release 300x300 %7.1f us   2000x2000 %7.1f us   ratio %.2f\n", "", small.releaseMicroseconds,
                    large.releaseMicroseconds, large.releaseMicroseconds / small.releaseMicroseconds);
    }
    return 0;
}
