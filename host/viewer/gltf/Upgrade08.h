// glTF 0.8, as the samples and tiles of its time still carry it, upgraded on
// reading into the 1.0 document it stands for. What changed between the two
// that matters for drawing: the version moved into `asset`; materials named
// their technique and values inside `instanceTechnique`; techniques held
// their program, attributes, uniforms and render states in a pass
// (`passes`, chosen by `pass`, the program in `instanceProgram`), the states
// as flags (`depthTestEnable`, `blendFunc`, ...); a parameter bound to a
// node said `source`; primitives said `primitive` for `mode`; accessors
// gave one GL type (FLOAT_VEC3 ...) for component type and element type;
// files were named by `path`; `allExtensions` listed the extensions; lights
// stood at the top and nodes named theirs directly; a node's skin was
// `instanceSkin`; rotations were an axis and an angle.
#pragma once

#include "Model.h"

#include <string>

namespace gltf {

// Upgrades `document` in place when it is glTF 0.8 (its version says so, or
// it has none and uses 0.8's forms), with one note naming `file`; anything
// else is left as it is.
void UpgradeFrom08(Json& document, const std::string& file);

} // namespace gltf
