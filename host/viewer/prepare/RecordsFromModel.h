// The library's records filled from glTF 1.0 objects: render states,
// samplers, material colours and uniform values.
#pragma once

#include "gltf/Accessors.h"
#include "gltf/Model.h"

#include "VexaOgreAppGLTF/VexaOgreAppGLTF.h"

namespace prepare {

GLTFUtils::QKTechniqueData TechniqueRecord(const gltf::TechniqueStates& states);
// Filled in place: these two records are copied by assignment only.
void FillSamplerRecord(const gltf::Sampler& sampler, GLTFUtils::QKTextureData& record);
// Colours beyond single precision and a shininess beyond a 32-bit integer
// are clamped to what the record holds.
void FillMaterialRecord(const gltf::Material& material, GLTFUtils::QKMaterialData& record);

// A uniform for `glslName` of the parameter's type. A value of the wrong
// shape is ignored (the uniform keeps zeros; the loader's checks refuse such
// models); a boolean is 1 for any number but 0, an integer is clamped to the
// record's range; matrices arrive column by column from glTF and go to the
// record row by row.
GLTFUtils::UniformsData UniformRecord(const std::string& glslName, const gltf::TechniqueParameter& parameter,
                                      const gltf::Json* value);
// The same for a uniform of `type` whose record carries `semantic` (an
// engine constant, or SEM_NONE for a value the host computed).
// An extra attribute as records of up to four floats on texture set `set`,
// one for each of `vertices`; zeros for a stream without components (a
// primitive without the attribute), so that every set a technique declares
// is present.
VertexElementArray AttributeRecords(const gltf::AttributeStream& s, const std::vector<std::uint32_t>& vertices,
                                    int set);

GLTFUtils::UniformsData UniformRecord(const std::string& glslName, int type, GLTFUtils::eQK_Semantic semantic,
                                      const gltf::Json* value);

// The host's row-major matrix of a glTF column-major one.
AcGeMatrix3d ToAcGe(const gltf::Matrix& m);

} // namespace prepare
