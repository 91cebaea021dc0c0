// Typed views of accessor data: where each element lies in its buffer, and
// its components read as floats or as unsigned indices.
#pragma once

#include "Model.h"

#include <cstdint>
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

} // namespace gltf
