// How a technique's vertex attributes travel to the library: the position,
// normal and first texture coordinates in their own streams ("VXvertex",
// "VXnormal", "VXuv0"), every further attribute as an attribute array on
// texture-coordinate set 1, 2, ... ("VXuv1", "VXuv2", ...).
#pragma once

#include "gltf/Model.h"

#include <string>
#include <vector>

namespace prepare {

enum class Stream { Position, Normal, Uv0, Extra };

struct AttributeSlot {
    std::string glslName;
    std::string semantic; // the primitive attribute that feeds it
    Stream stream = Stream::Extra;
    int set = 0;          // texture-coordinate set of an extra attribute
    std::string vxName;   // the name the shader is given
};

struct AttributeLayout {
    std::vector<AttributeSlot> slots;
    std::vector<std::string> dropped; // GLSL names beyond the last set

    const AttributeSlot* Find(Stream stream) const;
    std::vector<const AttributeSlot*> Extras() const;
};

constexpr int kLastTextureSet = 7;

AttributeLayout LayoutAttributes(const gltf::Technique& technique);

} // namespace prepare
