#pragma once

// The start-up benchmark's reference window: a main window with a menu bar and a text edit, the
// size of Lumopad's editor, on the platform Lumopad would choose. Built alike by both bare probes.

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

namespace probe {

// As Lumopad chooses its platform.
inline void choosePlatformAsLumopad()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

inline void buildBareWindow(QMainWindow& window)
{
    for (const char* title : {"Edit", "File", "Format", "EX-functions"})
        window.menuBar()->addMenu(QString::fromLatin1(title))->addAction(QStringLiteral("Item"));
    window.setCentralWidget(new QTextEdit);
    window.resize(545, 549);
}

}  // namespace probe
