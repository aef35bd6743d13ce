// The start-up benchmark's reference: a bare Qt Widgets window with a menu bar and a text edit,
// started on the same platform as Lumopad and measured the same way, so that Lumopad's start reads
// as a ratio to what any Qt program of its kind costs on this machine at this moment.

#include "bench/BareWindow.h"
#include "bench/ProbeSupport.h"

#include <QApplication>

int main(int argc, char** argv)
{
    probe::choosePlatformAsLumopad();
    QApplication app(argc, argv);
    QMainWindow window;
    probe::buildBareWindow(window);
    window.show();
    QTimer::singleShot(0, [] { probe::reportStart([] { QCoreApplication::quit(); }); });
    return app.exec();
}
