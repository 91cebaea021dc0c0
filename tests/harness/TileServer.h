// A real HTTP server for the tests of tilesets over the web: our handler
// (tile_server.py) on Python's http.server, serving a folder on 127.0.0.1 at
// a free port, in a process of its own that ends with the object.
#pragma once

#include "ServerProcess.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace vexatest {

class TileServer {
public:
    // `modes`: the script's options ("--slow", "2", "--drop", "3", "--gzip").
    explicit TileServer(const std::string& root, const std::vector<std::string>& modes = {})
    {
        std::string state = (std::filesystem::temp_directory_path() / "vexa-tile-server-XXXXXX").string();
        if (mkdtemp(&state[0]))
            m_state = state;
        const std::string portFile = m_state + "/port";
        std::vector<std::string> all = {"/usr/bin/python3", VEXA_TILE_SERVER_SCRIPT, root, portFile};
        all.insert(all.end(), modes.begin(), modes.end());
        m_pid = StartServerProcess(all);
        for (int i = 0; i < 500 && m_port.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            m_port = Read(portFile);
        }
    }
    ~TileServer()
    {
        Stop();
        if (!m_state.empty())
            std::filesystem::remove_all(m_state);
    }
    TileServer(const TileServer&) = delete;
    TileServer& operator=(const TileServer&) = delete;

    bool Started() const { return !m_port.empty(); }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + m_port + "/" + path; }
    const std::string& Port() const { return m_port; }
    // The paths asked for, one a line, in order.
    std::string Requests() const { return Read(m_state + "/port.log"); }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string m_state; // the port file and the request log
    pid_t m_pid = -1;
    std::string m_port;
};

} // namespace vexatest
