/*
 * Finds a primitive's technique through its material, and recognises techniques whose normals have
 * two components.
 */
#include "OctNormals.h"

namespace gltf {

bool DecodesOctNormals(const Technique& technique)
{
    for (const TechniqueParameter& parameter : technique.parameters)
        if (parameter.semantic == "NORMAL" && parameter.type == gl::FLOAT_VEC2)
            return true;
    return false;
}

const Technique* TechniqueOf(const Model& model, const Primitive& primitive)
{
    const Material* material = model.materials.Find(primitive.material);
    // An unknown material or technique id gives null.
    return material ? model.techniques.Find(material->technique) : nullptr;
}

} // namespace gltf
