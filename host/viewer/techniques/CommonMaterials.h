// KHR_materials_common materials turned into technique materials: for each
// distinct lighting model a generated technique, program and two shaders are
// added to the model, lit by the extension's lights where the scene places
// them, and each material names its technique with its values completed.
#pragma once

#include "gltf/Model.h"

namespace techniques {

// Runs on a checked model (Validate.h); throws LoadError for a common
// material that no reading makes sense of (an unknown lighting model, a
// colour that is neither numbers nor a texture, a texture that does not
// exist).
void SynthesizeCommonMaterials(gltf::Model& model);

} // namespace techniques
