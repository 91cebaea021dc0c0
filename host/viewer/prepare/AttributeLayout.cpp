/*
 * Walks a technique's attributes in order and gives each a stream and a shader name, or puts it on
 * the dropped list when the texture sets run out.
 */
#include "AttributeLayout.h"

namespace prepare {

// The pointer leads into `slots`, so adding a slot may invalidate it; the same holds for Extras.
const AttributeSlot* AttributeLayout::Find(Stream stream) const
{
    for (const AttributeSlot& slot : slots)
        if (slot.stream == stream)
            return &slot;
    return nullptr;
}

std::vector<const AttributeSlot*> AttributeLayout::Extras() const
{
    std::vector<const AttributeSlot*> out;
    for (const AttributeSlot& slot : slots)
        if (slot.stream == Stream::Extra)
            out.push_back(&slot);
    return out;
}

AttributeLayout LayoutAttributes(const gltf::Technique& technique)
{
    AttributeLayout layout;
    int nextSet = 1;
    for (const auto& [glslName, parameterName] : technique.attributes) {
        AttributeSlot slot;
        slot.glslName = glslName;
        // Every attribute must name a parameter the technique has, as the result is dereferenced
        // unchecked.
        const gltf::TechniqueParameter& parameter = *technique.Parameter(parameterName);
        slot.semantic = parameter.semantic;
        // An oct-encoded normal is two numbers for the shader to decode, not a direction.
        const bool octNormal = slot.semantic == "NORMAL" && parameter.type == gltf::gl::FLOAT_VEC2;
        // The first attribute of a semantic takes the dedicated stream; a second POSITION falls
        // through to the extras.
        if (slot.semantic == "POSITION" && !layout.Find(Stream::Position)) {
            slot.stream = Stream::Position;
            slot.vxName = "VXvertex";
        } else if (slot.semantic == "NORMAL" && !octNormal && !layout.Find(Stream::Normal)) {
            slot.stream = Stream::Normal;
            slot.vxName = "VXnormal";
        } else if (slot.semantic == "TEXCOORD_0" && !layout.Find(Stream::Uv0)) {
            slot.stream = Stream::Uv0;
            slot.vxName = "VXuv0";
        } else if (nextSet <= kLastTextureSet) {
            // Only extras use up sets: they take 1 to 7 in order of appearance, and an eighth
            // extra is dropped.
            slot.stream = Stream::Extra;
            slot.set = nextSet++;
            slot.vxName = "VXuv" + std::to_string(slot.set);
        } else {
            layout.dropped.push_back(glslName);
            continue;
        }
        layout.slots.push_back(slot);
    }
    return layout;
}

} // namespace prepare
