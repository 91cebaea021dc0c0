/*
 * Builds the GLSL ES 1.00 text of a lighting technique by string concatenation. The vertex shader
 * takes positions, normals and light vectors into eye space, and the fragment shader sums
 * emission, ambient, diffuse and specular shares there. Both builders need the same light list,
 * the one LightsDrawn returns, because a light's index in it becomes part of its uniform and
 * varying names. The conditions for a varying (lit, textured, vertex colours, placed, spot) stand
 * in both builders and have to change together, or the program will not link.
 */
#include "LightingShaders.h"

namespace techniques {

namespace {

using Type = SceneLight::Type;

// One textured slot is enough to need texture coordinates, and a single set serves every slot.
// Both shaders ask this same question, so v_texcoord0 is declared in both or in neither.
bool AnyTexture(const Lighting& lighting)
{
    for (bool textured : lighting.textured)
        if (textured)
            return true;
    return false;
}

// Constant shading does without normals and light vectors, so each text that needs them is guarded
// by this test.
bool Lit(const Lighting& lighting)
{
    return lighting.shading != Shading::Constant;
}

bool HasPlacedLight(const std::vector<SceneLight>& drawn)
{
    for (const SceneLight& light : drawn)
        if (IsPlaced(light))
            return true;
    return false;
}

// Matrix-from-matrix constructors (mat3(m)) do not exist in GLSL ES 1.00:
// directions are taken through a vec4 with w = 0 instead.
std::string VertexLight(size_t i, const SceneLight& light)
{
    // The matrix has to lead from the light's node to eye space, since its fourth column is
    // compared with the eye-space position below. A directional light shines along its local -Z,
    // so +Z is the way towards it.
    const std::string transform = LightUniform(i, "Transform");
    const std::string direction = "v_light" + std::to_string(i) + "Direction";
    std::string text;
    if (light.type == Type::Directional)
        text += "    " + direction + " = (" + transform + " * vec4(0.0, 0.0, 1.0, 0.0)).xyz;\n";
    else
        text += "    " + direction + " = " + transform + "[3].xyz - eye.xyz;\n";
    // The axis is the way the spot shines (local -Z), the opposite sense to the Direction varying,
    // which leads from the surface to the light.
    if (light.type == Type::Spot)
        text += "    v_light" + std::to_string(i) + "Axis = (" + transform + " * vec4(0.0, 0.0, -1.0, 0.0)).xyz;\n";
    return text;
}

std::string Skinning()
{
    // The first weighted matrix initialises the sum and the loop adds the other three. Attributes
    // in GLSL ES 1.00 cannot be integers, hence the int() around each joint number. The weights
    // are used as given, not normalised.
    std::string text = "    mat4 skin = a_weight.x * u_jointMatrix[int(a_joint.x)];\n";
    for (const char* c : {"y", "z", "w"})
        text += std::string("    skin += a_weight.") + c + " * u_jointMatrix[int(a_joint." + c + ")];\n";
    return text;
}

// The local variable is named after the slot whether it comes from a texture or a uniform, so the
// rest of main can say "diffuse" without knowing which.
std::string SlotColour(const Lighting& lighting, ColourSlot slot)
{
    const std::string name = SlotName(slot);
    if (lighting.Textured(slot))
        return "    vec4 " + name + " = texture2D(u_" + name + ", v_texcoord0);\n";
    return "    vec4 " + name + " = u_" + name + ";\n";
}

// Adds one light's share to diffuseLight and specularLight; `l` is the unit
// vector towards the light, `attenuation` its strength here.
std::string LightTerms(const Lighting& lighting, const std::string& colour)
{
    std::string text = "        float facing = max(dot(normal, l), 0.0);\n";
    text += "        diffuseLight += " + colour + " * facing * attenuation;\n";
    // Phong compares the mirrored light vector with the view direction, Blinn the normal with the
    // half vector. Other shadings return with the diffuse share alone and never mention
    // u_shininess, which is declared for these two only.
    if (lighting.shading == Shading::Phong)
        text += "        float highlight = max(dot(reflect(-l, normal), viewDirection), 0.0);\n";
    else if (lighting.shading == Shading::Blinn)
        text += "        float highlight = max(dot(normal, normalize(l + viewDirection)), 0.0);\n";
    else
        return text;
    // Without this test a surface turned away from the light could still show a highlight. The
    // floor of 1e-6 is there because pow(0, 0) is undefined in GLSL.
    text += "        if (facing > 0.0)\n";
    text += "            specularLight += " + colour + " * pow(max(highlight, 1e-6), u_shininess) * attenuation;\n";
    return text;
}

std::string FragmentLight(const Lighting& lighting, size_t i, const SceneLight& light)
{
    const std::string colour = LightUniform(i, "Color");
    if (light.type == Type::Ambient)
        return "    ambientLight += " + colour + ";\n";
    const std::string direction = "v_light" + std::to_string(i) + "Direction";
    // Each light gets its own block, so that l, d, attenuation, facing and highlight can be
    // declared again for the next one.
    std::string text = "    {\n";
    if (light.type == Type::Directional) {
        text += "        vec3 l = normalize(" + direction + ");\n        float attenuation = 1.0;\n";
    } else {
        text += "        float d = length(" + direction + ");\n";
        // At the light's own position d is 0; the floor then gives a zero vector instead of a
        // division by zero.
        text += "        vec3 l = " + direction + " / max(d, 1e-6);\n";
        // Constant 1, linear 0 and quadratic 0.25 at d = 2 give 1 / (1 + 0 + 1) = 0.5. With all
        // three at 0 the floor keeps the result finite.
        text += "        float attenuation = 1.0 / max(" + LightUniform(i, "ConstantAttenuation") + " + " +
                LightUniform(i, "LinearAttenuation") + " * d + " + LightUniform(i, "QuadraticAttenuation") +
                " * d * d, 1e-6);\n";
        // A distance of 0 or less sets no limit; a positive one cuts the light off sharply beyond
        // it.
        const std::string distance = LightUniform(i, "Distance");
        text += "        if (" + distance + " > 0.0 && d > " + distance + ")\n            attenuation = 0.0;\n";
    }
    if (light.type == Type::Spot) {
        // Here -l runs from the light to the surface, so cosine is 1 on the axis. With a
        // FalloffCosine of 0.5 and an exponent of 2, a cosine of 0.8 scales the light by 0.64 and
        // one of 0.4 puts it out.
        text += "        float cosine = dot(-l, normalize(v_light" + std::to_string(i) + "Axis));\n";
        text += "        attenuation *= cosine >= " + LightUniform(i, "FalloffCosine") + " ? pow(max(cosine, 1e-6), " +
                LightUniform(i, "FalloffExponent") + ") : 0.0;\n";
    }
    return text + LightTerms(lighting, colour) + "    }\n";
}

std::string HeadLight(const Lighting& lighting)
{
    // The camera looks along -Z in eye space, so this white light falls straight from the viewer's
    // side and needs no uniform.
    return "    {\n        vec3 l = vec3(0.0, 0.0, 1.0);\n        float attenuation = 1.0;\n" +
           LightTerms(lighting, "vec3(1.0)") + "    }\n";
}

std::string FragmentDeclarations(const Lighting& lighting, const std::vector<SceneLight>& drawn)
{
    // GLSL ES 1.00 gives floats no default precision in a fragment shader, so the text has to set
    // one before it declares any.
    std::string text = "precision highp float;\n";
    for (size_t s = 0; s < kColourSlots; ++s) {
        const ColourSlot slot = static_cast<ColourSlot>(s);
        if (ShadingUses(lighting.shading, slot))
            text += std::string("uniform ") + (lighting.Textured(slot) ? "sampler2D" : "vec4") + " u_" +
                    SlotName(slot) + ";\n";
    }
    if (lighting.shading == Shading::Phong || lighting.shading == Shading::Blinn)
        text += "uniform float u_shininess;\n";
    text += "uniform float u_transparency;\n";
    if (AnyTexture(lighting))
        text += "varying vec2 v_texcoord0;\n";
    if (Lit(lighting))
        text += "varying vec3 v_normal;\nvarying vec3 v_position;\n";
    for (size_t i = 0; i < drawn.size(); ++i) {
        const SceneLight& light = drawn[i];
        // The colour is declared for every drawn light, even a placed one that constant shading
        // then leaves unread.
        text += "uniform vec3 " + LightUniform(i, "Color") + ";\n";
        if (!IsPlaced(light) || !Lit(lighting))
            continue;
        text += "varying vec3 v_light" + std::to_string(i) + "Direction;\n";
        if (light.type == Type::Directional)
            continue;
        for (const char* what : {"ConstantAttenuation", "LinearAttenuation", "QuadraticAttenuation", "Distance"})
            text += "uniform float " + LightUniform(i, what) + ";\n";
        if (light.type == Type::Spot)
            text += "varying vec3 v_light" + std::to_string(i) + "Axis;\nuniform float " +
                    LightUniform(i, "FalloffCosine") + ";\nuniform float " + LightUniform(i, "FalloffExponent") + ";\n";
    }
    return text;
}

} // namespace

bool IsPlaced(const SceneLight& light)
{
    // A light that is neither ambient nor on a node has no position or direction to draw with;
    // LightsDrawn leaves it out.
    return light.type != Type::Ambient && !light.node.empty();
}

std::vector<SceneLight> LightsDrawn(const std::vector<SceneLight>& lights)
{
    std::vector<SceneLight> drawn;
    for (const SceneLight& light : lights)
        if (light.type == Type::Ambient)
            drawn.push_back(light);
    size_t placed = 0;
    // Ambient lights do not count towards the limit, and placed++ runs only for lights that are
    // placed. From a point light without a node, a spot on a node and an ambient light, the result
    // is the ambient as 0 and the spot as 1.
    for (const SceneLight& light : lights)
        if (IsPlaced(light) && placed++ < kMostPlacedLights)
            drawn.push_back(light);
    return drawn;
}

std::string LightUniform(size_t light, const char* what)
{
    return "u_light" + std::to_string(light) + what;
}

std::string LightParameter(size_t light, const char* what)
{
    return "light" + std::to_string(light) + what;
}

std::string LightingVertexShader(const Lighting& lighting, const std::vector<SceneLight>& drawn)
{
    const bool lit = Lit(lighting);
    // With no joints the array must not be declared at all, as GLSL does not allow one of size 0.
    const bool skinned = lighting.jointCount > 0;
    std::string text = "precision highp float;\nuniform mat4 u_modelViewMatrix;\nuniform mat4 u_projectionMatrix;\n"
                       "attribute vec3 a_position;\n";
    if (lit)
        text += "uniform mat3 u_normalMatrix;\nattribute vec3 a_normal;\nvarying vec3 v_normal;\nvarying vec3 v_position;\n";
    if (AnyTexture(lighting))
        text += "attribute vec2 a_texcoord0;\nvarying vec2 v_texcoord0;\n";
    if (lighting.vertexColours)
        text += "attribute vec4 a_color;\nvarying vec4 v_color;\n";
    if (skinned)
        text += "attribute vec4 a_joint;\nattribute vec4 a_weight;\nuniform mat4 u_jointMatrix[" +
                std::to_string(lighting.jointCount) + "];\n";
    // The index counts ambient lights too, though they add nothing here; skipping them in the
    // numbering would part these names from the fragment shader's.
    for (size_t i = 0; lit && i < drawn.size(); ++i) {
        if (!IsPlaced(drawn[i]))
            continue;
        text += "uniform mat4 " + LightUniform(i, "Transform") + ";\nvarying vec3 v_light" + std::to_string(i) +
                "Direction;\n";
        if (drawn[i].type == Type::Spot)
            text += "varying vec3 v_light" + std::to_string(i) + "Axis;\n";
    }
    text += "void main(void)\n{\n    vec4 position = vec4(a_position, 1.0);\n";
    // With w = 0 the translation in the skin matrix leaves the normal alone.
    if (lit)
        text += "    vec4 normal = vec4(a_normal, 0.0);\n";
    // Skinning comes before the model-view matrix, so that everything derived from eye below
    // follows the posed vertex.
    if (skinned) {
        text += Skinning() + "    position = skin * position;\n";
        if (lit)
            text += "    normal = skin * normal;\n";
    }
    text += "    vec4 eye = u_modelViewMatrix * position;\n";
    if (lit)
        text += "    v_position = eye.xyz;\n    v_normal = u_normalMatrix * normal.xyz;\n";
    if (AnyTexture(lighting))
        text += "    v_texcoord0 = a_texcoord0;\n";
    if (lighting.vertexColours)
        text += "    v_color = a_color;\n";
    for (size_t i = 0; lit && i < drawn.size(); ++i)
        if (IsPlaced(drawn[i]))
            text += VertexLight(i, drawn[i]);
    return text + "    gl_Position = u_projectionMatrix * eye;\n}\n";
}

std::string LightingFragmentShader(const Lighting& lighting, const std::vector<SceneLight>& drawn)
{
    const bool lit = Lit(lighting);
    std::string text = FragmentDeclarations(lighting, drawn) + (lighting.vertexColours ? "varying vec4 v_color;\n" : "") +
                       "void main(void)\n{\n";
    if (lit) {
        // Interpolation between vertices shortens a normal, so it is made unit length again for
        // each fragment.
        text += "    vec3 normal = normalize(v_normal);\n";
        if (lighting.doubleSided)
            text += "    if (!gl_FrontFacing)\n        normal = -normal;\n";
        // The eye is the origin of this space, so the way to the viewer is the negated position.
        text += "    vec3 viewDirection = -normalize(v_position);\n";
    }
    // ShadingUses has to admit emission and ambient for every shading, and diffuse for the lit
    // ones, because the sums below name those variables without asking again.
    for (size_t s = 0; s < kColourSlots; ++s)
        if (ShadingUses(lighting.shading, static_cast<ColourSlot>(s)))
            text += SlotColour(lighting, static_cast<ColourSlot>(s));
    // Vertex colours tint the colour the surface reflects (the emission of a constant one).
    if (lighting.vertexColours)
        text += lit ? "    diffuse *= v_color;\n" : "    emission *= v_color;\n";
    text += "    vec3 ambientLight = vec3(0.0);\n    vec3 diffuseLight = vec3(0.0);\n    vec3 specularLight = vec3(0.0);\n";
    for (size_t i = 0; i < drawn.size(); ++i)
        if (drawn[i].type == Type::Ambient || lit)
            text += FragmentLight(lighting, i, drawn[i]);
    // Ambient light alone would show a lit shape as a flat silhouette, so the viewer's light
    // stands in whenever no placed light is drawn.
    if (lit && !HasPlacedLight(drawn))
        text += HeadLight(lighting);
    text += "    vec3 colour = emission.rgb + ambient.rgb * ambientLight;\n";
    if (lit)
        text += "    colour += diffuse.rgb * diffuseLight;\n";
    if (ShadingUses(lighting.shading, ColourSlot::Specular))
        text += "    colour += specular.rgb * specularLight;\n";
    // Opacity comes from the alpha of the surface's main colour, after any vertex colour has been
    // multiplied in.
    const char* opacity = lit ? "diffuse.a" : "emission.a";
    // Premultiplied, as the transparent technique blends (ONE, ONE_MINUS_SRC_ALPHA).
    if (lighting.transparent)
        text += std::string("    float alpha = ") + opacity + " * u_transparency;\n" +
                "    gl_FragColor = vec4(colour * alpha, alpha);\n";
    else
        text += "    gl_FragColor = vec4(colour, 1.0);\n";
    return text + "}\n";
}

} // namespace techniques
