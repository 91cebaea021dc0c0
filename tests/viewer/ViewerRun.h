// Running the viewer program as a user would: in a folder of its own, with
// its exit code, standard output and standard error kept.
#pragma once

#include "TestFiles.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace viewertest {

struct ViewerResult {
    int exitCode = -1; // -1: ended by a signal
    long peakKiB = 0;  // the program's peak resident memory, where measured
    std::string out;
    std::string err;
};

inline std::string Quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs `program args...` with `folder` as the current folder; the captured
// streams go to files outside it. `environment` holds arguments of env(1)
// that change the program's environment ("-u DISPLAY", "PATH=/x").
inline ViewerResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                               const std::string& folder, const std::string& captureFolder,
                               const std::string& environment = "")
{
    std::string command = "cd " + Quoted(folder) + " && ";
    if (!environment.empty())
        command += "env " + environment + " ";
    command += Quoted(program);
    for (const std::string& a : args)
        command += " " + Quoted(a);
    const std::string outPath = captureFolder + "/stdout.txt", errPath = captureFolder + "/stderr.txt";
    command += " >" + Quoted(outPath) + " 2>" + Quoted(errPath);
    const int status = std::system(command.c_str());
    ViewerResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    return result;
}

// As RunProgram, with the program's own peak resident memory measured.
// A child's maximum resident size counts the memory of the process it was
// forked from (the kernel keeps the larger of the two across exec), and this
// test process is hundreds of MiB by then: GNU time, small when it forks the
// program, reports the program's own.
inline ViewerResult RunProgramMeasured(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& folder, const std::string& captureFolder)
{
    const std::string outPath = captureFolder + "/stdout.txt", errPath = captureFolder + "/stderr.txt",
                      peakPath = captureFolder + "/peak.txt";
    const std::string timer = "/usr/bin/time";
    std::vector<std::string> all = {timer, "-q", "-f", "%M", "-o", peakPath, program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (const std::string& a : all)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::remove(peakPath.c_str());
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || chdir(folder.c_str()) != 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
            _exit(126);
        execv(timer.c_str(), argv.data());
        _exit(127);
    }
    ViewerResult result;
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child)
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    const std::string peak = Slurp(peakPath);
    result.peakKiB = peak.empty() ? -1 : std::atol(peak.c_str());
    return result;
}

} // namespace viewertest
