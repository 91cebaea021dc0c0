/*
 * Refuses an unusable output path by throwing ViewerError: kExitUsage for a wrong name or a clash
 * with a file being read, kExitOutput for a place that cannot be written. The first check needs
 * only the two paths, the second the list of files the model reads. Both compare by identity on
 * disk, not by spelling, and return silently when nothing is wrong.
 */
#include "OutputFile.h"

#include "ExitCodes.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace viewer {

namespace fs = std::filesystem;

namespace {

// False when either path does not exist or a query fails, so an output still to be created matches
// nothing. Links to one file count as the same.
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return fs::exists(a, error) && fs::exists(b, error) && fs::equivalent(a, b, error);
}

bool EndsInPng(const std::string& path)
{
    // "out/A.PNG" gives ".PNG" and passes once lowered; a file named just ".png" has no extension
    // and is refused.
    std::string extension = fs::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".png";
}

[[noreturn]] void CannotWrite(const std::string& output, const std::string& reason)
{
    throw ViewerError(kExitOutput, output + ": cannot write the picture: " + reason);
}

} // namespace

void CheckOutputBeforeWork(const std::string& output, const std::string& input)
{
    if (!EndsInPng(output))
        throw ViewerError(kExitUsage, "output \"" + output + "\" does not end in .png; the viewer writes PNG only");
    if (SameFile(output, input))
        throw ViewerError(kExitUsage, "output \"" + output + "\" is the input file; name another with -o");
    std::error_code error;
    if (fs::is_directory(output, error))
        CannotWrite(output, "it is a folder");
    const fs::path parent = fs::path(output).parent_path();
    // A bare "a.png" has an empty parent, which is_directory would not accept as a folder.
    const std::string folder = parent.empty() ? "." : parent.string();
    if (!fs::is_directory(folder, error))
        CannotWrite(output, "folder \"" + folder + "\" " + (fs::exists(folder, error) ? "is not a folder" : "does not exist"));
    // Opened for writing as it will be, without truncating: the system says
    // why when it cannot be. A file made here only for the check goes again.
    const bool existed = fs::exists(output, error);
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        CannotWrite(output, std::strerror(errno));
    close(fd);
    if (!existed)
        unlink(output.c_str());
}

void CheckOutputIsNoFileRead(const std::string& output, const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        if (SameFile(output, file))
            throw ViewerError(kExitUsage, "output \"" + output + "\" is " + file +
                                              ", which the model reads; name another with -o");
}

} // namespace viewer
