#include "Display.h"

#include "ExitCodes.h"
#include "Notes.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace viewer {

namespace {

constexpr int kReadyFd = 3;            // where the server writes its display number
constexpr int kStartTimeoutMs = 15000; // a loaded machine takes a few seconds
constexpr int kStopTimeoutMs = 3000;
constexpr int kStartAttempts = 3;

using CloseFn = int (*)(void*);

// A connection to the display, or null when it does not open. libX11 is
// asked at run time: the engine's GL render system needs it anyway, the
// viewer itself does not link it.
void* OpenDisplay(const char* name, CloseFn& close)
{
    using OpenFn = void* (*)(const char*);
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11)
        return nullptr;
    const auto open = reinterpret_cast<OpenFn>(dlsym(x11, "XOpenDisplay"));
    close = reinterpret_cast<CloseFn>(dlsym(x11, "XCloseDisplay"));
    // libX11 stays loaded: it keeps handlers registered with the C library.
    return open && close ? open(name) : nullptr;
}

std::string FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The display number the server writes once it accepts connections, or -1.
int ReadDisplayNumber(int fd)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (text.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return -1;
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return -1; // the server ended before it was ready
        text.append(buffer, static_cast<size_t>(got));
    }
    return std::atoi(text.c_str());
}

[[noreturn]] void RunServer(const std::string& server, int readyFd, const std::string& screen)
{
    // The server goes when the viewer goes, however the viewer ends; it does
    // not reset when the probe of the display lets go of it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int quiet = open("/dev/null", O_RDWR);
    dup2(quiet, 0);
    dup2(quiet, 1);
    dup2(quiet, 2);
    dup2(readyFd, kReadyFd);
    // Libraries preloaded into the viewer (a sanitizer run preloads its
    // runtime, the engine's plugins and the GL driver) are not for the
    // server, which does not start with them.
    unsetenv("LD_PRELOAD");
    const std::string fd = std::to_string(kReadyFd);
    execl(server.c_str(), server.c_str(), "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-noreset", "-nolisten",
          "tcp", static_cast<char*>(nullptr));
    _exit(127);
}

} // namespace

Display::Display(int width, int height, Notes& notes, bool onScreen)
{
    const char* current = std::getenv("DISPLAY");
    if (current && *current && Probe(current))
        return;
    const std::string why =
        current && *current ? "display \"" + std::string(current) + "\" does not open" : "DISPLAY is not set";
    if (onScreen)
        throw ViewerError(kExitEngine, "no display to open a window on (" + why + "); --window needs one");
    const std::string server = FindOnPath("Xvfb");
    if (server.empty())
        throw ViewerError(kExitEngine, "no display to render on (" + why +
                                           ") and no Xvfb to start one: install the package xvfb "
                                           "(apt-get install xvfb xauth) or set DISPLAY");
    StartVirtual(server, width, height, why);
    notes.Say(why + "; rendering on a private virtual display (Xvfb " + std::string(std::getenv("DISPLAY")) + ")");
}

Display::~Display()
{
    LetGoOfProbe();
    StopVirtual();
}

bool Display::Probe(const char* name)
{
    LetGoOfProbe();
    m_probe = OpenDisplay(name, m_closeProbe);
    return m_probe != nullptr;
}

void Display::LetGoOfProbe()
{
    if (m_probe && m_closeProbe)
        m_closeProbe(m_probe);
    m_probe = nullptr;
}

void Display::StartVirtual(const std::string& server, int width, int height, const std::string& why)
{
    const std::string screen =
        std::to_string(std::max(width, 1280)) + "x" + std::to_string(std::max(height, 1024)) + "x24";
    // A server that picks its display number while another one starting
    // beside it takes the same number gives up; the next try picks anew.
    for (int attempt = 0; attempt < kStartAttempts; ++attempt) {
        const std::string name = TryStart(server, screen, why);
        if (!name.empty()) {
            setenv("DISPLAY", name.c_str(), 1);
            return;
        }
    }
    throw ViewerError(kExitEngine, "no display to render on (" + why + ") and " + server + " did not start");
}

std::string Display::TryStart(const std::string& server, const std::string& screen, const std::string& why)
{
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw ViewerError(kExitEngine, "no display to render on (" + why + ") and no pipe to start Xvfb");
    m_server = fork();
    if (m_server == 0)
        RunServer(server, pipeFds[1], screen);
    close(pipeFds[1]);
    const int number = m_server > 0 ? ReadDisplayNumber(pipeFds[0]) : -1;
    close(pipeFds[0]);
    const std::string name = ":" + std::to_string(number);
    if (number >= 0 && Probe(name.c_str()))
        return name;
    LetGoOfProbe();
    StopVirtual();
    return {};
}

void Display::StopVirtual()
{
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopTimeoutMs);
    int status = 0;
    while (waitpid(m_server, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(m_server, SIGKILL);
            waitpid(m_server, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_server = -1;
}

} // namespace viewer
