// The viewer's window driven as a user drives it: on a virtual display of
// the test's own (so that no other test's windows or input get in the way),
// with synthetic pointer and key input through xdotool, every wait bounded.
#pragma once

#include "Pictures.h"
#include "ViewerRun.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace viewertest {

using WaitClock = std::chrono::steady_clock;
constexpr std::chrono::seconds kWindowWait{90}; // a loaded machine starts slowly

inline bool HasProgram(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// An Xvfb of the test's own, gone with the object.
class PrivateDisplay {
public:
    PrivateDisplay()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        m_server = fork();
        if (m_server == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            // What a sanitizer run preloads into the tests is not for the server.
            unsetenv("LD_PRELOAD");
            dup2(fds[1], 3);
            const int quiet = open("/dev/null", O_RDWR);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "640x480x24", "-nolisten", "tcp", "-noreset",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string text;
        const WaitClock::time_point deadline = WaitClock::now() + kWindowWait;
        while (text.find('\n') == std::string::npos && WaitClock::now() < deadline) {
            pollfd ready{fds[0], POLLIN, 0};
            if (poll(&ready, 1, 1000) <= 0)
                continue;
            char buffer[16];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, size_t(got));
        }
        close(fds[0]);
        if (text.find('\n') != std::string::npos)
            m_name = ":" + std::to_string(std::atoi(text.c_str()));
    }
    ~PrivateDisplay()
    {
        if (m_server > 0) {
            kill(m_server, SIGTERM);
            waitpid(m_server, nullptr, 0);
        }
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // Empty when the server did not come up.
    const std::string& Name() const { return m_name; }

private:
    pid_t m_server = -1;
    std::string m_name;
};

// One run of `vexa-gltf-view ... --window` on a private display.
class WindowSession {
public:
    WindowSession(const std::string& program, const std::vector<std::string>& args, const std::string& folder)
        : m_out(folder + "/window-stdout.txt"), m_err(folder + "/window-stderr.txt")
    {
        if (m_display.Name().empty())
            return;
        m_viewer = fork();
        if (m_viewer == 0) {
            setenv("DISPLAY", m_display.Name().c_str(), 1);
            const int out = open(m_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(m_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out < 0 || err < 0 || chdir(folder.c_str()) != 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
                _exit(126);
            std::vector<char*> argv{const_cast<char*>(program.c_str())};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
    }
    ~WindowSession()
    {
        if (m_viewer > 0 && m_exit == kRunning) {
            kill(m_viewer, SIGKILL);
            waitpid(m_viewer, nullptr, 0);
        }
    }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Waits for the viewer's window to show; false when it did not.
    bool WaitForWindow()
    {
        const WaitClock::time_point deadline = WaitClock::now() + kWindowWait;
        while (WaitClock::now() < deadline && Running()) {
            const std::string found = Xdo("search --onlyvisible --name '^vexa-gltf-view'");
            if (!found.empty()) {
                m_window = found.substr(0, found.find('\n'));
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        Abandon();
        return false;
    }

    // xdotool with `arguments` on the private display; its standard output.
    std::string Xdo(const std::string& arguments) const
    {
        const std::string command =
            "env -u LD_PRELOAD DISPLAY=" + m_display.Name() + " xdotool " + arguments + " 2>/dev/null";
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[256];
            while (fgets(buffer, sizeof buffer, pipe))
                out += buffer;
            pclose(pipe);
        }
        return out;
    }

    // The pointer to (x, y) of the window's picture.
    void MoveTo(int x, int y) const { Xdo("mousemove --window " + m_window + " " + std::to_string(x) + " " + std::to_string(y)); }
    void Click(int x, int y) const
    {
        MoveTo(x, y);
        Xdo("click 1");
    }
    // A drag with `button` from (x, y) by (dx, dy), in steps of a few pixels.
    void Drag(int button, int x, int y, int dx, int dy) const
    {
        MoveTo(x, y);
        Xdo("mousedown " + std::to_string(button));
        const int steps = 12;
        std::string moves;
        for (int i = 1; i <= steps; ++i)
            moves += " mousemove --window " + m_window + " " + std::to_string(x + dx * i / steps) + " " +
                     std::to_string(y + dy * i / steps);
        Xdo(moves.substr(1));
        Xdo("mouseup " + std::to_string(button));
    }
    // Keys go where the pointer is (there is no window manager to focus).
    void Key(const std::string& key) const
    {
        MoveTo(1, 1);
        Xdo("key " + key);
    }

    // The window's picture to `width` x `height`, as a window manager would
    // resize it; returns once the X server has it at that size.
    void Resize(int width, int height) const
    {
        Xdo("windowsize --sync " + m_window + " " + std::to_string(width) + " " + std::to_string(height));
    }

    // Waits until the window's title holds `text`; its last title.
    std::string WaitForTitle(const std::string& text)
    {
        const WaitClock::time_point deadline = WaitClock::now() + kWindowWait;
        std::string title;
        while (WaitClock::now() < deadline && Running()) {
            title = Xdo("getwindowname " + m_window);
            if (title.find(text) != std::string::npos)
                return title;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return title;
    }

    // Waits until the window's title no longer holds `text`; its last title.
    std::string WaitForTitleWithout(const std::string& text)
    {
        const WaitClock::time_point deadline = WaitClock::now() + kWindowWait;
        std::string title;
        while (WaitClock::now() < deadline && Running()) {
            title = Xdo("getwindowname " + m_window);
            if (!title.empty() && title.find(text) == std::string::npos)
                return title;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return title;
    }

    // Waits until standard error (or output) holds `text`; false at the bound.
    bool WaitForErr(const std::string& text) { return WaitFor(m_err, text); }
    bool WaitForOut(const std::string& text) { return WaitFor(m_out, text); }

    // Waits for the viewer to end (it is killed at the bound): its exit code,
    // -1 for a signal.
    int Finish()
    {
        const WaitClock::time_point deadline = WaitClock::now() + kWindowWait;
        while (Running() && WaitClock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Abandon();
        return m_exit == kRunning ? -1 : m_exit;
    }

    // What the window shows on the display now, read from the X server as
    // any program on the display would see it (the panels over the scene
    // too); empty when it cannot be read.
    Picture Grab() const
    {
        Picture picture;
        Display* display = XOpenDisplay(m_display.Name().c_str());
        if (!display)
            return picture;
        const Window window = Window(std::stoul(m_window));
        XWindowAttributes attributes;
        XImage* image = nullptr;
        if (XGetWindowAttributes(display, window, &attributes))
            image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
        if (image) {
            picture.width = attributes.width;
            picture.height = attributes.height;
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    picture.rgb.insert(picture.rgb.end(), {std::uint8_t((pixel & image->red_mask) >> 16),
                                                           std::uint8_t((pixel & image->green_mask) >> 8),
                                                           std::uint8_t(pixel & image->blue_mask)});
                }
            XDestroyImage(image);
        }
        XCloseDisplay(display);
        return picture;
    }

    // Asks the window to close, as a window manager's close button does
    // (WM_DELETE_WINDOW); false when the display could not be reached.
    bool Close() const
    {
        Display* display = XOpenDisplay(m_display.Name().c_str());
        if (!display)
            return false;
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = Window(std::stoul(m_window));
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        const bool sent = XSendEvent(display, event.xclient.window, False, NoEventMask, &event) != 0;
        XCloseDisplay(display);
        return sent;
    }

    std::string Out() const { return Slurp(m_out); }
    std::string Err() const { return Slurp(m_err); }
    bool DisplayStarted() const { return !m_display.Name().empty(); }

private:
    static constexpr int kRunning = -2;

    bool Running()
    {
        if (m_viewer <= 0)
            return false;
        if (m_exit == kRunning)
            Reap(WNOHANG);
        return m_exit == kRunning;
    }
    void Reap(int flags)
    {
        int status = 0;
        if (waitpid(m_viewer, &status, flags) == m_viewer)
            m_exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool WaitFor(const std::string& file, const std::string& text)
    {
        const WaitClock::time_point deadline = WaitClock::now() + kWindowWait;
        while (WaitClock::now() < deadline) {
            if (Slurp(file).find(text) != std::string::npos)
                return true;
            if (!Running())
                return Slurp(file).find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        Abandon();
        return false;
    }
    // A wait that failed ends the run, so that the waits after it do not
    // each take their whole bound.
    void Abandon()
    {
        if (!Running())
            return;
        kill(m_viewer, SIGKILL);
        Reap(0);
    }

    PrivateDisplay m_display;
    std::string m_out;
    std::string m_err;
    pid_t m_viewer = -1;
    int m_exit = kRunning;
    std::string m_window;
};

} // namespace viewertest
