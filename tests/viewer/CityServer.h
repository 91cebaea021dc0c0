// The generated city served over HTTP by tools/serve-city.py on 127.0.0.1 at
// a free port, in a process of its own that ends with the object.
#pragma once

#include "ServerProcess.h"

#include "TestFiles.h"
#include "ViewerRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace viewertest {

class CityServer {
public:
    explicit CityServer(int levels)
    {
        const std::string portFile = m_state.Path("port");
        std::vector<std::string> all = {"/usr/bin/python3", VEXA_CITY_SERVER_SCRIPT, "--generator",
                                        VEXA_EXAMPLES_GENERATOR, "--levels", std::to_string(levels),
                                        "--port-file", portFile};
        m_pid = vexatest::StartServerProcess(all);
        for (int i = 0; i < 1000 && m_port == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            m_port = std::atoi(Slurp(portFile).c_str());
        }
    }
    ~CityServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    CityServer(const CityServer&) = delete;
    CityServer& operator=(const CityServer&) = delete;

    int Port() const { return m_port; } // 0: it did not start

private:
    ScratchFolder m_state{"city-server"};
    pid_t m_pid = -1;
    int m_port = 0;
};

} // namespace viewertest
