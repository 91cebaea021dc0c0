// Starts a host session and reports how the start ended: exit 0 when the
// engine ran, 3 with the engine's message when it did not. The viewer tests
// run it on a display that does not open, where the engine's exception
// comes from the render-system plugin that stopping the engine unloads.
#include "HostSession.h"

#include <iostream>

int main()
{
    try {
        vexahost::SessionOptions options;
        options.width = 32;
        options.height = 32;
        vexahost::HostSession session(options);
        return 0;
    } catch (const vexahost::SessionError& e) {
        std::cerr << "session did not start: " << e.what() << "\n";
        return 3;
    }
}
