// Uniform records that the effects hand to program generation.
#pragma once

#include "VexaOgreAppGLTF/Records.h"

#include <initializer_list>

using EffectUniformList = AcArray<GLTFUtils::UniformsData>;

// A uniform the engine supplies through its semantic; it carries no value.
GLTFUtils::UniformsData SemanticUniform(const char* name, GLTFUtils::eQK_Semantic semantic,
                                        GLTFUtils::eQK_DataType dataType);

// A uniform set once from the given doubles.
GLTFUtils::UniformsData ValueUniform(const char* name, GLTFUtils::eQK_DataType dataType,
                                     std::initializer_list<double> values);

// A sampler uniform naming a texture unit.
GLTFUtils::UniformsData SamplerUniform(const char* name, int textureUnit);

// The list every effect's vertex program receives: "u_worldViewProj" bound to
// the world-view-projection matrix (only the HLSL texts declare it).
EffectUniformList QuadVertexUniforms();
