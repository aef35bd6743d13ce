// The start-up benchmark's reference: a bare Qt Widgets window with a menu bar and a text edit,
// started on the same platform as Lumopad and measured the same way, so that Lumopad's start reads
// as a ratio to what any Qt program of its kind costs on this machine at this moment.

#include "bench/ProbeSupport.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

int main(int argc, char** argv)
{
    // As Lumopad chooses its platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QMainWindow window;
    for (const char* title : {"Edit", "File", "Format", "EX-functions"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    window.setCentralWidget(new QTextEdit);
    window.resize(545, 549);
    window.show();
    QTimer::singleShot(0, [] { probe::reportStart([] { QCoreApplication::quit(); }); });
    return app.exec();
}
