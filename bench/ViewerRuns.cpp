/*
 * Runs a program as a child process and gathers its wall time, exit code, peak memory and error
 * text. PhaseFigures then picks one phase's line out of such text, and WriteEmptyScene supplies a
 * scene without nodes as input.
 */
#include "ViewerRuns.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace vexabench {

namespace {

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

RunFigures RunProgram(const std::vector<std::string>& arguments, const std::string& workFolder, bool mustSucceed)
{
    using Clock = std::chrono::steady_clock;
    // The pointers borrow from `arguments`, and the list must end in null.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::string errors = workFolder + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Truncating keeps an earlier run's text out; runs at the same time need separate folders.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    // posix_spawn does not search PATH, so the first argument must be a path to the program.
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("could not start " + arguments[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports this child's usage, where getrusage would mix in earlier children.
    wait4(child, &status, 0, &usage);
    RunFigures figures;
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    figures.errors = ReadWhole(errors);
    // A child ended by a signal has no exit code and gets -1, which also counts as failure.
    figures.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (mustSucceed && figures.exitCode != 0)
        throw std::runtime_error(arguments[0] + " failed: " + figures.errors);
    figures.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0; // kilobytes on Linux
    return figures;
}

std::string WriteEmptyScene(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/empty-scene.gltf";
    if (!std::filesystem::exists(path))
        std::ofstream(path) << R"({"asset": {"version": "1.0"}, "scenes": {"s": {"nodes": []}}, "scene": "s"})";
    return path;
}

std::optional<std::pair<double, double>> PhaseFigures(const std::string& errors, const std::string& phase)
{
    // The trailing space keeps "load" from matching "loading".
    const std::string start = "timings: " + phase + " ";
    const size_t at = errors.find(start);
    if (at == std::string::npos)
        return std::nullopt;
    std::istringstream line(errors.substr(at + start.size(), errors.find('\n', at) - at - start.size()));
    double milliseconds = 0.0, mebibytes = -1.0;
    std::string unit, peak;
    line >> milliseconds >> unit >> peak >> mebibytes;
    // "timings: load 1500 ms peak 20 MiB" gives 1.5 and 20971520.
    return std::make_pair(milliseconds / 1000.0, peak == "peak" ? mebibytes * 1024.0 * 1024.0 : -1.0);
}

} // namespace vexabench
