// A local server the tests start as a program of its own (Python's
// http.server with a script of ours). Under the sanitizers the tests run
// with the sanitizer runtime preloaded; the server is no program of ours,
// so it starts without it (its interpreter's memory is not ours to check).
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vexatest {

// Starts `command` (the program's path first); the child's pid, or -1.
inline pid_t StartServerProcess(std::vector<std::string> command)
{
    std::vector<char*> argv;
    for (std::string& a : command)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        unsetenv("LD_PRELOAD");
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

} // namespace vexatest
