// The viewer's exit codes and the error that carries one to main().
#pragma once

#include "gltf/LoadError.h"

#include <stdexcept>
#include <string>

namespace viewer {

enum ExitCode {
    kExitOk = 0,
    kExitUsage = 1,  // the command line is wrong
    kExitInput = 2,  // the model file is missing, broken or refers to broken data
    kExitEngine = 3, // the engine could not start or failed while building or rendering
    kExitOutput = 4, // the PNG could not be written
};

class ViewerError : public std::runtime_error {
public:
    ViewerError(ExitCode code, const std::string& message)
        : std::runtime_error(gltf::PrintableMessage(message)), m_code(code)
    {
    }
    ExitCode Code() const { return m_code; }

private:
    ExitCode m_code;
};

} // namespace viewer
