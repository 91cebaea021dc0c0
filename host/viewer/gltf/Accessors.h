// Typed views of accessor data: where each element lies in its buffer, and
// its components read as floats or as unsigned indices.
#pragma once

#include "Model.h"

#include <cstdint>
#include <string>
#include <vector>

namespace gltf {

size_t ComponentSize(int componentType);

// Bytes between the starts of two elements.
size_t ElementStride(const Accessor& accessor, const BufferView& view);

// Throws LoadError when any element of the accessor lies outside its buffer
// view or the view outside its buffer.
void CheckAccessorBounds(const Model& model, const Accessor& accessor);

// All components of all elements, `components` values per element. Integer
// components keep their value (glTF 1.0 has no normalised integers), unless
// the accessor is quantized: then every element is decoded.
std::vector<float> ReadFloats(const Model& model, const Accessor& accessor);

// Scalar unsigned integers (indices).
std::vector<std::uint32_t> ReadIndices(const Model& model, const Accessor& accessor);

// One attribute of a primitive read as floats, `components` per vertex; no
// components when the primitive lacks the attribute.
struct AttributeStream {
    std::vector<float> values;
    size_t components = 0;

    bool Present() const { return components > 0; }

    // Component c of a vertex; 0 beyond the attribute's components.
    float At(std::uint32_t vertex, size_t c) const { return c < components ? values[vertex * components + c] : 0.0f; }
};

AttributeStream ReadAttribute(const Model& model, const Primitive& primitive, const std::string& semantic);

} // namespace gltf
