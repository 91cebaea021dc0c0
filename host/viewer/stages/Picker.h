// What lies under a pixel, as a host asks it: the scene drawn once more from
// the same camera into an off-screen target of the viewport's size, each
// entity (and manual object) in a value of its own and each feature by its
// batch id, read back once. Exact to the pixel and independent of what the
// materials' fragment shaders do: each material's own vertex program places
// the geometry (instances, skins, points), only its fragment program is
// replaced.
#pragma once

#include "HostEngine.h"
#include "Options.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace Ogre {
class Camera;
class SceneManager;
} // namespace Ogre

namespace viewer {

struct PickHit {
    bool hit = false;
    std::string entity;
    std::string node;  // the object node the entity hangs on
    std::string layer; // its layer path ('/' between parts); empty on the root
    long feature = -1; // batch id, where the material passes one on
};

// The answers for `pixels` (x from the left, y from the top row) of a
// `width` x `height` view taken by `camera`.
std::vector<PickHit> Pick(Ogre::SceneManager* scene, Ogre::Camera* camera, int width, int height,
                          const std::vector<std::pair<int, int>>& pixels);

// What a hit's feature says about itself (a batch table's row), or null.
using PropertiesOf = std::function<nlohmann::ordered_json(const PickHit&)>;

// One line of JSON: {"x":…,"y":…,"hit":…,"entity":…,"node":…,"layer":…,"feature":…},
// with "properties":{…} after the feature where it has some.
std::string PickLine(int x, int y, const PickHit& hit, const nlohmann::ordered_json& properties = nullptr);

// --pick: one line for each pixel asked, on `out`, for the engine's view.
void PrintPicks(const Options& options, HostEngine& engine, std::ostream& out, const PropertiesOf& propertiesOf = {});

} // namespace viewer
