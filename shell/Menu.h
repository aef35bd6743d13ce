#pragma once

#include "platform/Menu.h"

// The one menu bar of the application, built in code the first time it is reached.
class Menu : public platform::MenuBar {
public:
    // The accessor: the first call builds the bar; every later call returns the same object.
    static Menu& instance();
    // Forgets the bar so that the next call builds a new one (tests start each case afresh).
    static void resetForTesting();

private:
    Menu();
    void Constructor();
    void Untitled1();  // "Edit"
    void Untitled2();  // "File"
    void Untitled3();  // "Format"
    void Untitled4();  // "EX-functions"
};

// A further element of the Font array. Making one installs it as the array's next element.
class FontFontname : public platform::MenuItem {
public:
    FontFontname();
};
