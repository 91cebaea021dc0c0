/*
 * Builds the uniform records that effects pass to program generation. The three public builders
 * start from ClearedUniform and then fill in what their kind needs: a semantic, a list of doubles
 * or a texture unit. QuadVertexUniforms combines one such record into the list for the vertex
 * program.
 */
#include "postprocess/EffectUniforms.h"

#include <cstring>

namespace {

// The record's constructor leaves its fields as they come.
GLTFUtils::UniformsData ClearedUniform(const char* name)
{
    GLTFUtils::UniformsData uniform;
    uniform.semantic = GLTFUtils::SEM_NONE;
    uniform.dataType = GLTFUtils::DT_NONE;
    // Clears all sixteen doubles, so the parts a builder does not write read as zero.
    std::memset(&uniform.value, 0, sizeof uniform.value);
    uniform.name = name;
    return uniform;
}

} // namespace

GLTFUtils::UniformsData SemanticUniform(const char* name, GLTFUtils::eQK_Semantic semantic,
                                        GLTFUtils::eQK_DataType dataType)
{
    GLTFUtils::UniformsData uniform = ClearedUniform(name);
    uniform.semantic = semantic;
    uniform.dataType = dataType;
    return uniform;
}

GLTFUtils::UniformsData ValueUniform(const char* name, GLTFUtils::eQK_DataType dataType,
                                     std::initializer_list<double> values)
{
    // The semantic stays SEM_NONE, marking a uniform whose numbers come from the record itself.
    GLTFUtils::UniformsData uniform = ClearedUniform(name);
    uniform.dataType = dataType;
    int at = 0;
    for (double value : values)
        if (at < 16)
            uniform.value.d[at++] = value;
    return uniform;
}

GLTFUtils::UniformsData SamplerUniform(const char* name, int textureUnit)
{
    GLTFUtils::UniformsData uniform = ClearedUniform(name);
    uniform.dataType = GLTFUtils::DT_SAMPLER_2D;
    uniform.value.i = textureUnit;
    return uniform;
}

EffectUniformList QuadVertexUniforms()
{
    EffectUniformList uniforms(0, 8);
    uniforms.append(SemanticUniform("u_worldViewProj", GLTFUtils::SEM_MODELVIEWPROJECTION, GLTFUtils::DT_FLOAT_MAT4));
    return uniforms;
}
