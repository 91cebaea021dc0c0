/*
 * Decides who supplies each uniform of a technique. FeedOf combines two readings of the semantic's
 * name, glTF's own and the library's from LibrarySemantic, and takes the first source that fits in
 * a fixed order of tests. NeedsEntity runs it over a technique's uniforms to find out whether one
 * material can serve several entities.
 */
#include "UniformFeeds.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace prepare {

namespace {

using namespace GLTFUtils;
using gltf::UniformSemantic;

constexpr int kMat3 = 35675;
constexpr int kMat4 = 35676;

// The engine's constants are 4 x 4 matrices, and the normal matrix 3 x 3.
bool EngineGivesForm(UniformSemantic semantic, int type)
{
    return type == kMat4 || (semantic == UniformSemantic::ModelViewInverseTranspose && type == kMat3);
}

} // namespace

eQK_Semantic LibrarySemantic(const std::string& name)
{
    static const std::pair<const char*, eQK_Semantic> kWithoutString[] = {
        {"MODELVIEWINVERSE", SEM_MODELVIEWINVERSE},
        {"PROJECTIONINVERSE", SEM_PROJECTIONINVERSE},
        {"VIEW", SEM_VIEW},
        {"VIEWINVERSE", SEM_VIEWINVERSE},
        {"VIEWTRANSPOSE", SEM_VIEWTRANSPOSE},
        {"VIEWINVERSETRANSPOSE", SEM_VIEWINVERSETRANSPOSE},
        {"PROJECTIONTRANSPOSE", SEM_PROJECTIONTRANSPOSE},
        {"VIEWPORTWIDTH", SEM_VIEWPORTWIDTH},
        {"VIEWPORTHEIGHT", SEM_VIEWPORTHEIGHT},
        {"VIEWPORTSIZE", SEM_VIEWPORT},
    };
    // The library's own lookup comes first and sees the name as written; only the table below
    // ignores case.
    const eQK_Semantic named = SemanticToEnum(CString(name.c_str()));
    if (named != SEM_NONE)
        return named;
    std::string upper = name;
    // The parameter is an unsigned char because toupper is undefined for negative values other
    // than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const auto& [text, value] : kWithoutString)
        if (upper == text)
            return value;
    return SEM_NONE;
}

UniformFeed FeedOf(const gltf::TechniqueParameter& parameter)
{
    UniformFeed out;
    // Without a semantic the feed stays Value, so the uniform takes its number from the file.
    if (parameter.semantic.empty())
        return out;
    out.semantic = gltf::UniformSemanticOf(parameter.semantic);
    const eQK_Semantic library = LibrarySemantic(parameter.semantic);
    if (out.semantic == UniformSemantic::JointMatrix) {
        out.feed = Feed::Joints;
    } else if (!parameter.node.empty() && gltf::IsMatrixSemantic(out.semantic)) {
        // Tested before the engine's constants, because those follow the entity being drawn, while
        // this matrix belongs to the node the parameter names.
        out.feed = Feed::Scene;
    } else if (IsOgreSemantic(library)) {
        out.engine = library; // the library sets the record's value
    } else if (library != SEM_NONE && SemanticEnumToAutoConstantType(library, NumberToDataType(parameter.type)) >= 0 &&
               (!gltf::IsMatrixSemantic(out.semantic) || EngineGivesForm(out.semantic, parameter.type))) {
        // Reached only if the library has an automatic constant for this type and, for a matrix,
        // the engine gives that form. A mat3 MODELVIEW fails the second test and falls through to
        // the host's matrices below.
        out.feed = Feed::Engine;
        out.engine = library;
    } else if (gltf::IsMatrixSemantic(out.semantic)) {
        // A matrix without the model's transform is the same for every entity, so it is computed
        // once for the scene.
        out.feed = gltf::DependsOnModel(out.semantic) ? Feed::Entity : Feed::Scene;
    } else if (out.semantic == UniformSemantic::Viewport) {
        out.feed = Feed::Scene;
    } else {
        out.feed = Feed::Unknown;
    }
    return out;
}

bool NeedsEntity(const gltf::Technique& technique)
{
    // Each uniform must name a parameter the technique has, since the result of the lookup is
    // dereferenced unchecked.
    for (const auto& uniform : technique.uniforms) {
        const Feed feed = FeedOf(*technique.Parameter(uniform.second)).feed;
        if (feed == Feed::Entity || feed == Feed::Joints)
            return true;
    }
    return false;
}

} // namespace prepare
