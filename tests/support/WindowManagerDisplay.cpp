#include "tests/support/WindowManagerDisplay.h"

#include "tests/support/TestWaits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The server and the window manager start in a fraction of a second, a few on a busy machine: the
// limit only ends the wait for one that never does.
constexpr int kStartTimeoutMs = testwait::kHangMs;

using Environment = std::vector<std::pair<std::string, std::string>>;

// Runs a program in a child process that dies with the test (a test killed on its time limit leaves
// no server behind). Its output goes nowhere; keepFd stays open in it.
pid_t spawn(const std::vector<std::string>& args, const Environment& env, int keepFd = -1)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    for (int fd = 3; fd < 1024; ++fd) {
        if (fd != keepFd)
            close(fd);
    }
    for (const auto& [name, value] : env)
        setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

bool hasExited(pid_t pid)
{
    const pid_t r = waitpid(pid, nullptr, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
}

void terminate(pid_t& pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (!hasExited(pid)) {
        if (clock.elapsed() > 3000) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid = 0;
}

// Whether a window manager has announced itself on the root window (EWMH's check window).
bool windowManagerRunning(xcb_connection_t* connection, xcb_window_t root)
{
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool running = reply && xcb_get_property_value_length(reply) == 4;
    free(reply);
    free(atom);
    return running;
}

// Whether the window manager maps a window of a client: it announces itself before it is ready
// for them, and a map request it receives meanwhile it drops, leaving that window off the screen for
// good. A request not served within a moment is made again.
bool windowManagerMapsWindows(xcb_connection_t* connection, const xcb_screen_t& screen, int timeoutMs)
{
    const xcb_window_t probe = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen.root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual, 0, nullptr);
    QElapsedTimer clock;
    clock.start();
    bool mapped = false;
    while (!mapped && clock.elapsed() < timeoutMs) {
        xcb_map_window(connection, probe);
        xcb_flush(connection);
        QElapsedTimer asked;
        asked.start();
        while (!mapped && asked.elapsed() < 200) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            xcb_get_window_attributes_reply_t* attributes =
                xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, probe), nullptr);
            mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
        }
    }
    xcb_destroy_window(connection, probe);
    xcb_flush(connection);
    return mapped;
}

}  // namespace

WindowManagerDisplay* WindowManagerDisplay::s_started = nullptr;

WindowManagerDisplay::~WindowManagerDisplay()
{
    stop();
}

void WindowManagerDisplay::whileManagerHeld(const std::function<void()>& steps)
{
    const pid_t manager = s_started ? s_started->m_windowManager : 0;
    if (manager > 0)
        kill(manager, SIGSTOP);
    steps();
    // A reply on the application's connection comes after the server has carried out every request
    // sent before it.
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        xcb_connection_t* connection = x11->connection();
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    if (manager > 0)
        kill(manager, SIGCONT);
}

bool WindowManagerDisplay::start(QString* error)
{
    if (!m_home.isValid()) {
        *error = QStringLiteral("no temporary folder for the window manager");
        return false;
    }
    if (!startServer(error) || !startWindowManager(error)) {
        stop();
        return false;
    }
    setenv("DISPLAY", m_name.constData(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    s_started = this;
    return true;
}

bool WindowManagerDisplay::startServer(QString* error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        *error = QStringLiteral("no pipe: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // -displayfd: the server takes the first free display number and writes it once it accepts
    // connections, so parallel tests never race for a number.
    m_server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24", "-nolisten",
                      "tcp", "-noreset"},
                     {}, fds[1]);
    close(fds[1]);
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.endsWith('\n')) {
        pollfd p{fds[0], POLLIN, 0};
        const int left = kStartTimeoutMs - static_cast<int>(clock.elapsed());
        if (left <= 0 || poll(&p, 1, left) <= 0)
            break;
        char c;
        if (read(fds[0], &c, 1) != 1)
            break;
        number.append(c);
    }
    close(fds[0]);
    if (!number.endsWith('\n')) {
        *error = QStringLiteral("Xvfb did not start (is the xvfb package installed?)");
        return false;
    }
    m_name = ":" + number.trimmed();
    return true;
}

bool WindowManagerDisplay::startWindowManager(QString* error)
{
    // The window manager's own defaults (its system-wide configuration), never the user's.
    const QDir home(m_home.path());
    m_windowManager = spawn({"openbox", "--sm-disable"}, {{"DISPLAY", m_name.toStdString()},
                                                         {"XDG_CONFIG_HOME", home.filePath("config").toStdString()},
                                                         {"XDG_CACHE_HOME", home.filePath("cache").toStdString()},
                                                         {"XDG_DATA_HOME", home.filePath("data").toStdString()}});
    xcb_connection_t* connection = xcb_connect(m_name.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        *error = QStringLiteral("cannot connect to the display %1").arg(QString::fromLatin1(m_name));
        return false;
    }
    const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    QElapsedTimer clock;
    clock.start();
    bool running = false;
    while (!(running = windowManagerRunning(connection, screen.root)) && clock.elapsed() < kStartTimeoutMs
           && !hasExited(m_windowManager))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running)
        running = windowManagerMapsWindows(connection, screen, kStartTimeoutMs - static_cast<int>(clock.elapsed()));
    xcb_disconnect(connection);
    if (!running) {
        *error = QStringLiteral("openbox did not take the display (is the openbox package installed?)");
        return false;
    }
    return true;
}

void WindowManagerDisplay::stop()
{
    if (s_started == this)
        s_started = nullptr;
    terminate(m_windowManager);
    terminate(m_server);
}
