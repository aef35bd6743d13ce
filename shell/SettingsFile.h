#pragma once

#include <QString>

namespace platform {
class Window;
}

// The settings file "lumopadsettings" in the application's folder: the height, width, top and left
// of the default editor window, the clock and the viewer, one number per line.
class SettingsFile {
public:
    static const QString fileName;

    // Writes the twelve lines (the application's Close event). Each window is reached through its
    // accessor at each value, so a closed one is opened for the occasion. A file that cannot be
    // created raises the nil-object error before anything is written.
    static void write();
    // Reads the lines back into the three windows and then sets the fixed start-up geometry and
    // closes the viewer (the end of the application's Open event). Without a file nothing changes.
    static void read();
};
