// The X display the engine renders on. The viewer runs anywhere: when
// DISPLAY is unset or names a display that does not open, it starts a
// private virtual display (Xvfb) for its own run and stops it afterwards.
#pragma once

#include <string>
#include <sys/types.h>

namespace viewer {

class Notes;

class Display {
public:
    // Makes sure DISPLAY names a display that opens; throws
    // ViewerError(kExitEngine) naming what to install when there is none
    // and no virtual display can be started.
    // `onScreen` (--window) needs the user's own display: without one it
    // throws ViewerError(kExitEngine) saying so, and starts no server.
    Display(int width, int height, Notes& notes, bool onScreen = false);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

private:
    void StartVirtual(const std::string& server, int width, int height, const std::string& why);
    // The new server's display name, or empty when it did not come up.
    std::string TryStart(const std::string& server, const std::string& screen, const std::string& why);
    void StopVirtual();
    // Opens the display and keeps the connection until the viewer ends: an X
    // server that resets when its last client goes (Xvfb by default, as
    // xvfb-run starts it) refuses connections while it resets, so a probe
    // that let go at once could fail the engine's own connection after it.
    bool Probe(const char* name);
    void LetGoOfProbe();

    pid_t m_server = -1;
    void* m_probe = nullptr;
    int (*m_closeProbe)(void*) = nullptr;
};

} // namespace viewer
