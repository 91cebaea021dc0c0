// Techniques generated for the common lighting models (constant, Lambert,
// Phong, Blinn): GLSL ES texts and a technique in the form a file's own
// technique has, so that they reach the library's technique materials like
// any other. The description knows nothing of where it came from, so that
// every material format with these lighting models can use it.
#pragma once

#include "gltf/Model.h"

#include <array>
#include <string>
#include <vector>

namespace techniques {

enum class Shading { Constant, Lambert, Phong, Blinn };

// The colours of a lighting model, each a value or a texture.
enum class ColourSlot { Ambient, Diffuse, Specular, Emission };
constexpr size_t kColourSlots = 4;

// Parameter name of a slot: "ambient", "diffuse", "specular", "emission".
const char* SlotName(ColourSlot slot);
// Whether the shading uses the slot (CONSTANT has no diffuse, only PHONG
// and BLINN a specular colour).
bool ShadingUses(Shading shading, ColourSlot slot);

struct Lighting {
    Shading shading = Shading::Lambert;
    std::array<bool, kColourSlots> textured{}; // by ColourSlot
    bool transparent = false;                  // alpha blended, no depth writes
    bool doubleSided = false;                  // no culling, back faces lit too
    int jointCount = 0;                        // skinned by this many joints
    bool vertexColours = false;                // COLOR_0 of every primitive tints it

    bool Textured(ColourSlot slot) const { return textured[static_cast<size_t>(slot)]; }
    // Tells apart the techniques that differ; usable in an id.
    std::string Key() const;
};

// One light as a technique sees it; `node` places a directional, point or
// spot light (its direction is the node's -Z axis).
struct SceneLight {
    enum class Type { Ambient, Directional, Point, Spot } type = Type::Ambient;
    std::array<double, 3> color{1, 1, 1};
    std::string node;
    double constantAttenuation = 0;
    double linearAttenuation = 1;
    double quadraticAttenuation = 1;
    double distance = 0; // 0: no limit
    double falloffAngle = 1.5707963267948966;
    double falloffExponent = 0;
};

// Placed lights a technique takes at most; each takes varyings, of which
// the smallest GPUs have eight four-vectors.
constexpr size_t kMostPlacedLights = 8;

// Shading with no placed directional, point or spot light has a white light
// from the viewer (a head light), as viewers of these files do.
struct GeneratedTechnique {
    gltf::Technique technique; // with `program` set
    gltf::Program program;     // with its shader ids set
    gltf::Shader vertexShader;
    gltf::Shader fragmentShader;
};

// `id` names the technique; its program and shaders get ids made from it.
// Placed lights beyond kMostPlacedLights are left out.
GeneratedTechnique GenerateTechnique(const std::string& id, const Lighting& lighting,
                                     const std::vector<SceneLight>& lights);

} // namespace techniques
