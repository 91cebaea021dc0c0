// The stems a scene's models are named by (every engine name of a model
// starts with its stem), one per drawing of a file: the first drawing is
// named after the file, later ones file@2, file@3 ...; a stem once given
// stays taken, so that a model drawn again never meets the names of one
// still in the engine.
#pragma once

#include "stages/SceneModel.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tileview {

class ModelStems {
public:
    std::string Take(const std::string& file);

private:
    std::unordered_set<std::string> m_taken;
    std::unordered_map<std::string, unsigned> m_drawingsOf; // by file: drawings named so far
};

// Models named apart from the scene (a tile read on its own) given stems
// of the scene's: each keeps its own where the scene has not taken it.
void NameInScene(std::deque<viewer::SceneModel>& models, ModelStems& stems);

} // namespace tileview
