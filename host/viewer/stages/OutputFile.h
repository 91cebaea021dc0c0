// The one file the viewer writes, checked before any work is done: a .png
// name, a folder that takes it, and never the input or a file the model
// reads, so that a slip of the command line cannot overwrite a model.
#pragma once

#include <string>
#include <vector>

namespace viewer {

// Before loading: the name ends in .png and is not the input (exit 1), and
// the folder exists and can be written (exit 4, with the system's reason).
void CheckOutputBeforeWork(const std::string& output, const std::string& input);

// After loading: the output is none of the files the scene's content reads
// (exit 1).
void CheckOutputIsNoFileRead(const std::string& output, const std::vector<std::string>& files);

} // namespace viewer
