/*
 * Without a window, hands the options straight to RenderPicture; with one, gives RenderScene a
 * function that loads the file as a one-model scene.
 */
#include "FileRun.h"

#include "Render.h"
#include "ScenePicture.h"

#include "stages/ExitCodes.h"
#include "stages/ModelFile.h"

#include "gltf/LoadError.h"

#include <filesystem>
#include <iostream>

namespace viewer {

namespace {

// Drops the folder and the last extension: "a/duck.glb" becomes "duck".
std::string StemOf(const std::string& path)
{
    return std::filesystem::path(path).stem().string();
}

} // namespace

int RunFile(const Options& options, Notes& notes, Timings::Clock::time_point runStart)
{
    gltf::ReadBudget budget(options.maxBytes);
    if (!options.window)
        return RenderPicture(options, notes, runStart);
    // The function captures this call's budget by reference, so it must not be run after RunFile
    // returns.
    return RenderScene(options, notes, budget,
                       [&options, &notes, &budget] {
                           Scene scene;
                           scene.models.emplace_back(LoadModelFile(options, notes, budget), StemOf(options.input));
                           return scene;
                       },
                       runStart);
}

} // namespace viewer
