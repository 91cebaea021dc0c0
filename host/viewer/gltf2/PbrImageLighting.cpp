/*
 * Switches the image-lit branch on in the techniques a model already has, by editing their
 * fragment shader text and adding the uniforms that branch reads. WantsImageLighting and
 * AddImageLighting both choose techniques through TakingShader, so with the same flag the first is
 * true exactly when the second has something to change. The model is changed in place, and the
 * uniform names, types and coefficient order have to agree with the IMAGE_LIGHTING blocks of
 * kPbrFragment.
 */
#include "PbrImageLighting.h"

#include "PbrTechnique.h"

namespace gltf2 {

namespace {

// GL type enums, the form in which a glTF 1.0 technique declares the type of a parameter.
constexpr int kFloat = 5126, kVec3 = 35665, kMat4 = 35676, kSampler2D = 35678;

// The newline at the end matters: the text goes directly before the shader's existing first line,
// which would otherwise become part of the macro.
constexpr const char* kDefine = "#define IMAGE_LIGHTING\n";

// Returns the fragment shader to be changed, or null when the technique must stay as it is; a null
// from LitPbrFragmentShader is passed on.
gltf::Shader* TakingShader(gltf::Model& model, const gltf::Technique& technique, bool besideFileLights)
{
    gltf::Shader* fragment = LitPbrFragmentShader(model, technique);
    // The search is for the #define, because the shared shader text holds "#ifdef PUNCTUAL_LIGHTS"
    // in each variant, with or without lights of the file.
    if (fragment && !besideFileLights && fragment->text.find("#define PUNCTUAL_LIGHTS") != std::string::npos)
        return nullptr;
    return fragment;
}

} // namespace

bool WantsImageLighting(gltf::Model& model, bool besideFileLights)
{
    for (const gltf::Technique& technique : model.techniques)
        if (TakingShader(model, technique, besideFileLights))
            return true;
    return false;
}

void AddImageLighting(gltf::Model& model, const ImageLighting& lighting)
{
    for (gltf::Technique& technique : model.techniques) {
        gltf::Shader* fragment = TakingShader(model, technique, lighting.besideFileLights);
        if (!fragment)
            continue;
        // The define must stand before the first #ifdef IMAGE_LIGHTING of the text, so it goes to
        // the very front.
        fragment->text = kDefine + fragment->text;
        AddUniform(technique, "u_environment", kSampler2D, lighting.texture);
        AddUniform(technique, "u_environmentLevels", kFloat, double(lighting.levels));
        // Half a row, measured in one level's own 0 to 1 range: 64 rows give 0.0078125. The shader
        // clamps v by this much at both ends so that linear filtering does not mix in the level
        // stacked next to it.
        AddUniform(technique, "u_environmentHalfTexel", kFloat, 0.5 / lighting.levelHeight);
        // This one has no value but a semantic, which makes it follow the camera. The shader
        // shades in view space and needs the matrix to look up the surroundings in world
        // directions.
        AddUniform(technique, "u_viewInverse", kMat4, nullptr, "VIEWINVERSE");
        // The index becomes part of the name, u_irradiance0 to u_irradiance8, and the shader ties
        // each name to one basis function (1 to y, 2 to z, 3 to x), so reordering the array would
        // turn the light around.
        for (size_t k = 0; k < lighting.irradiance.size(); ++k) {
            const std::array<float, 3>& c = lighting.irradiance[k];
            AddUniform(technique, "u_irradiance" + std::to_string(k), kVec3, gltf::Json::array({c[0], c[1], c[2]}));
        }
    }
}

} // namespace gltf2
