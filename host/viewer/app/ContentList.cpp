/*
 * Collects the whole listing in a string, through a scene given no scene manager, and prints it
 * only after Require has looked at the result.
 */
#include "ContentList.h"

#include "SceneOpening.h"

#include <VexaGltfScene/GltfScene.h>

#include <iostream>

namespace viewer {

int ListContent(const Options& options, Notes& notes)
{
    vexa::GltfScene scene(nullptr);
    scene.SendNotesTo([&notes](const std::string& line) { notes.Say(line); });
    std::string listing;
    Require(scene.List(options.input, PictureOpenOptionsOf(options), listing));
    std::cout << listing;
    return kExitOk;
}

} // namespace viewer
