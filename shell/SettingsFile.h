#pragma once

// The settings file "lumopadsettings" in the application's folder: the height, width, top and left
// of the default editor window, the clock and the viewer, one number per line.
class SettingsFile {
public:
    // Writes the twelve lines (the application's Close event). Errors reach the caller.
    static void write();
    // Reads them back and then sets the fixed start-up geometry (the end of the application's Open
    // event). Errors reach the caller.
    static void read();
};
