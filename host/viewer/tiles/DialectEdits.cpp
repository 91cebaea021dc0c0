/*
 * Rewrites a glTF model in place so that its shaders declare the client built-ins they use, and
 * marks which techniques need the sun's light. DeclareProducerDialect walks the techniques, edits
 * both shaders of each one's program, and binds the light when either shader reads it. A map of
 * shaders already edited is shared across the whole walk, so techniques with a common shader get
 * the same answer without a second edit.
 */
#include "DialectEdits.h"

#include "ProducerBuiltins.h"

#include "gltf/LoadError.h"
#include "prepare/TechniqueAttributes.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace tiles {

namespace {

constexpr int kVec4 = 35666;
constexpr const char* kSunLightParameter = "vxSunLight";

// Edits the shader once, however many techniques share it; says whether it reads the sun's uniform.
bool DeclareInShader(gltf::Model& model, const std::string& shaderId, const std::string& file,
                     const gltf::Technique& technique, std::map<std::string, bool>& done)
{
    const auto known = done.find(shaderId);
    if (known != done.end())
        return known->second;
    gltf::Shader* shader = model.shaders.Find(shaderId);
    // A missing shader is passed over as one that does not read the sun, and is not remembered in
    // `done`.
    if (!shader)
        return false;
    const DialectText edited = DeclareProducerBuiltins(shader->text);
    if (!edited.unknown.empty())
        throw gltf::LoadError(file, std::string("the ") +
                                        (shader->type == gltf::gl::VERTEX_SHADER ? "vertex" : "fragment") +
                                        " shader of technique " + gltf::Quote(technique.id) + " uses " +
                                        edited.unknown + ", a built-in of the tiles' client that this host does not provide");
    shader->text = edited.text;
    // Remembers the answer as well as the edit: a later technique sharing this shader still has to
    // bind the light for itself.
    return done[shaderId] = edited.sunLight;
}

void BindSunLight(gltf::Technique& technique)
{
    // A technique that already has a parameter of this name keeps it, and no second one is added.
    if (technique.Parameter(kSunLightParameter))
        return;
    prepare::AddUniform(technique, kSunLightUniform, kSunLightParameter, kSunLightSemantic, kVec4);
}

} // namespace

bool IsTilesDiffuse(const std::string& semantic)
{
    std::string upper = semantic;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper == kTilesDiffuseSemantic;
}

std::string TilesDiffuseUniform(const gltf::Technique& technique)
{
    return prepare::UniformFor(technique, IsTilesDiffuse);
}

void DeclareProducerDialect(gltf::Model& model, const std::string& file)
{
    std::map<std::string, bool> done;
    for (gltf::Technique& technique : model.techniques) {
        const gltf::Program* program = model.programs.Find(technique.program);
        if (!program)
            continue;
        // Both results are stored before they are combined; calling inside the || would skip the
        // fragment shader's edit whenever the vertex shader reads the sun.
        const bool vertexSun = DeclareInShader(model, program->vertexShader, file, technique, done);
        const bool fragmentSun = DeclareInShader(model, program->fragmentShader, file, technique, done);
        if (vertexSun || fragmentSun)
            BindSunLight(technique);
        // After this no parameter matches IsTilesDiffuse, so a caller that wants
        // TilesDiffuseUniform must ask before this runs.
        for (gltf::TechniqueParameter& p : technique.parameters)
            if (IsTilesDiffuse(p.semantic))
                p.semantic.clear();
    }
}

} // namespace tiles
