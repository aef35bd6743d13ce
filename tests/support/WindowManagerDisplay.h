#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <sys/types.h>

// An X display of the test's own with a real window manager on it: a private Xvfb (which picks a
// free display number itself, so several such tests run side by side) managed by openbox. Start it
// before the QApplication exists, since the application connects to the display named by DISPLAY.
class WindowManagerDisplay {
public:
    WindowManagerDisplay() = default;
    ~WindowManagerDisplay();
    WindowManagerDisplay(const WindowManagerDisplay&) = delete;
    WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;

    // Starts the server and the window manager, waits until the manager has taken the screen, and
    // points DISPLAY and QT_QPA_PLATFORM at it. On failure says why in error.
    bool start(QString* error);
    QByteArray name() const { return m_name; }

    // Runs the steps with the window manager of the display started last stopped, and lets it go on
    // once the X server has every request the application made meanwhile: the manager then takes
    // them all at once, as one running late on a busy machine does.
    static void whileManagerHeld(const std::function<void()>& steps);

private:
    bool startServer(QString* error);
    bool startWindowManager(QString* error);
    void stop();

    QTemporaryDir m_home;  // the window manager's configuration and cache: none of the user's
    QByteArray m_name;
    pid_t m_server = 0;
    pid_t m_windowManager = 0;
    static WindowManagerDisplay* s_started;
};

// The main function of a test that needs the window manager: the display first, then the
// application and the test object.
#define LUMOPAD_WINDOW_MANAGER_TEST_MAIN(TestObject)                                                  \
    int main(int argc, char** argv)                                                                   \
    {                                                                                                 \
        WindowManagerDisplay display;                                                                 \
        QString error;                                                                                \
        if (!display.start(&error)) {                                                                 \
            fprintf(stderr, "No display with a window manager: %s\n", qPrintable(error));             \
            return 1;                                                                                 \
        }                                                                                             \
        QApplication app(argc, argv);                                                                 \
        TestObject test;                                                                              \
        return QTest::qExec(&test, argc, argv);                                                       \
    }
