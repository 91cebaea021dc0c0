/*
 * Turns a decoded point cloud into an in-memory glTF model, writing the shader text, technique,
 * material, buffer and scene itself. PointCloudModel drives it: it settles once whether colours
 * and normals exist, has AddTechnique build the matching shaders and bindings, then packs each
 * attribute with AddFloats into a single shared buffer. The parts refer to each other by string
 * ids, so an id changed in one place must change in all. Point sizes start at plain defaults and
 * are changed later through SetPointSizes, while PointSpacing works from the cloud alone.
 */
#include "PointCloudModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace tiles {

namespace {

constexpr int kVec3 = 35665, kVec4 = 35666, kFloatType = 5126, kMat3 = 35675, kMat4 = 35676;
constexpr int kDepthTest = 2929;

// Each flag adds both a declaration and the code that uses it, so the flags must match the
// attributes and uniforms AddTechnique binds.
std::string VertexText(bool colours, bool normals)
{
    std::string t = "precision highp float;\n"
                    "uniform mat4 u_modelViewMatrix;\n"
                    "uniform mat4 u_projectionMatrix;\n"
                    "uniform vec4 u_color;\n"
                    "uniform float u_pointAttenuation;\n"
                    "uniform float u_pointSize;\n"
                    "attribute vec3 a_position;\n"
                    "attribute float a_batchId;\n";
    if (colours)
        t += "attribute vec4 a_color;\n";
    if (normals)
        t += "uniform mat3 u_normalMatrix;\nuniform vec3 u_lightDirection;\nattribute vec3 a_normal;\n";
    t += "varying vec4 v_color;\n"
         "void main(void)\n{\n";
    t += colours ? "    vec4 colour = a_color;\n" : "    vec4 colour = u_color;\n";
    // The abs lights a point the same whichever way its normal faces. Brightness runs from 0.45
    // edge-on to 1.0 facing the light, so no point goes black.
    if (normals)
        t += "    float lambert = abs(dot(normalize(u_normalMatrix * a_normal), normalize(u_lightDirection)));\n"
             "    colour.rgb *= 0.45 + 0.55 * lambert;\n";
    // A point covers the spacing of its cloud at its depth, at most u_pointSize.
    t += "    v_color = colour;\n"
         "    vec4 positionEC = u_modelViewMatrix * vec4(a_position, 1.0);\n"
         "    gl_Position = u_projectionMatrix * positionEC;\n"
         "    gl_PointSize = u_pointAttenuation > 0.0\n"
         "        ? clamp(u_pointAttenuation / max(-positionEC.z, 1e-6), 1.0, u_pointSize) : u_pointSize;\n"
         "}\n";
    return t;
}

const char* kFragmentText = "precision highp float;\n"
                            "varying vec4 v_color;\n"
                            "void main(void)\n{\n    gl_FragColor = v_color;\n}\n";

gltf::TechniqueParameter Parameter(const std::string& name, int type, const std::string& semantic)
{
    gltf::TechniqueParameter p;
    p.name = name;
    p.type = type;
    p.semantic = semantic;
    return p;
}

// Floats appended to the model's one buffer as an accessor of its own view.
void AddFloats(gltf::Model& model, const std::string& id, const std::vector<float>& values, int components,
               const char* type)
{
    // Find is dereferenced unchecked, so the "points" buffer must be added before the first call.
    gltf::Buffer& buffer = *model.buffers.Find("points");
    gltf::BufferView& view = model.bufferViews.Add(id);
    view.buffer = "points";
    // The offset is the buffer's size before it grows. For 10 points, positions take bytes 0 to
    // 119, batch ids start at 120 and whatever follows starts at 160.
    view.byteOffset = buffer.data.size();
    view.byteLength = values.size() * sizeof(float);
    buffer.data.resize(buffer.data.size() + view.byteLength);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!values.empty())
        std::memcpy(buffer.data.data() + view.byteOffset, values.data(), view.byteLength);
    gltf::Accessor& accessor = model.accessors.Add(id);
    accessor.bufferView = id;
    accessor.componentType = gltf::gl::FLOAT;
    accessor.count = values.size() / static_cast<size_t>(components);
    accessor.type = type;
    accessor.components = components;
    // Only non-empty three-component data gets bounds; with no values the infinities would remain
    // as the result.
    if (components == 3 && accessor.count > 0) {
        accessor.min.assign(3, std::numeric_limits<double>::infinity());
        accessor.max.assign(3, -std::numeric_limits<double>::infinity());
        for (size_t i = 0; i < values.size(); ++i) {
            // The remainder picks the axis: value 4 is the y of the second point.
            accessor.min[i % 3] = std::min<double>(accessor.min[i % 3], values[i]);
            accessor.max[i % 3] = std::max<double>(accessor.max[i % 3], values[i]);
        }
    }
}

void AddTechnique(gltf::Model& model, const PointCloud& cloud, bool colours, bool normals)
{
    gltf::Shader& vs = model.shaders.Add("pointsVS");
    vs.type = gltf::gl::VERTEX_SHADER;
    vs.source = "generated";
    vs.text = VertexText(colours, normals);
    gltf::Shader& fs = model.shaders.Add("pointsFS");
    fs.type = gltf::gl::FRAGMENT_SHADER;
    fs.source = "generated";
    fs.text = kFragmentText;
    gltf::Program& program = model.programs.Add("points");
    program.vertexShader = "pointsVS";
    program.fragmentShader = "pointsFS";

    // Parameters tie the two sides together: a semantic such as "POSITION" matches a primitive's
    // attribute, and the name is what the shader variable maps to.
    gltf::Technique& t = model.techniques.Add("points");
    t.program = "points";
    t.parameters = {Parameter("position", kVec3, "POSITION"), Parameter("batchId", kFloatType, "_BATCHID"),
                    Parameter("modelViewMatrix", kMat4, "MODELVIEW"), Parameter("projectionMatrix", kMat4, "PROJECTION")};
    t.attributes = {{"a_position", "position"}, {"a_batchId", "batchId"}};
    t.uniforms = {{"u_modelViewMatrix", "modelViewMatrix"}, {"u_projectionMatrix", "projectionMatrix"}, {"u_color", "color"}};
    gltf::TechniqueParameter colour = Parameter("color", kVec4, "");
    // Without a constant colour the points are opaque white. The parameter is set even when points
    // have their own colours, as u_color is declared in both shader variants.
    const std::array<std::uint8_t, 4> c = cloud.constantRgba.value_or(std::array<std::uint8_t, 4>{255, 255, 255, 255});
    colour.value = gltf::Json::array({c[0] / 255.0, c[1] / 255.0, c[2] / 255.0, c[3] / 255.0});
    t.parameters.push_back(colour);
    for (const char* size : {"pointAttenuation", "pointSize"}) {
        gltf::TechniqueParameter p = Parameter(size, kFloatType, "");
        // Until SetPointSizes is called, attenuation 0 selects the fixed size, so points draw one
        // pixel wide.
        p.value = std::string(size) == "pointSize" ? 1.0 : 0.0;
        t.parameters.push_back(p);
        t.uniforms.emplace_back(std::string("u_") + size, size);
    }
    if (colours) {
        t.parameters.push_back(Parameter("colorAttribute", kVec4, "COLOR_0"));
        t.attributes.emplace_back("a_color", "colorAttribute");
    }
    if (normals) {
        t.parameters.push_back(Parameter("normal", kVec3, "NORMAL"));
        t.attributes.emplace_back("a_normal", "normal");
        t.parameters.push_back(Parameter("normalMatrix", kMat3, "MODELVIEWINVERSETRANSPOSE"));
        gltf::TechniqueParameter light = Parameter("lightDirection", kVec3, "");
        light.value = gltf::Json::array({0.35, 0.6, 0.72});
        t.parameters.push_back(light);
        t.uniforms.emplace_back("u_normalMatrix", "normalMatrix");
        t.uniforms.emplace_back("u_lightDirection", "lightDirection");
    }
    t.states.enable = {kDepthTest};
    gltf::Material& material = model.materials.Add(kPointMaterialId);
    material.technique = "points";
}

// The smallest box about the points.
void PointBounds(const PointCloud& cloud, std::array<double, 3>& low, std::array<double, 3>& high)
{
    // Inverted infinities let the first point set both corners; with no points they stay inverted,
    // so callers must rule that out.
    low.fill(std::numeric_limits<double>::infinity());
    high.fill(-std::numeric_limits<double>::infinity());
    for (size_t i = 0; i + 2 < cloud.positions.size(); i += 3)
        for (size_t c = 0; c < 3; ++c) {
            low[c] = std::min<double>(low[c], cloud.positions[i + c]);
            high[c] = std::max<double>(high[c], cloud.positions[i + c]);
        }
}

} // namespace

// Takes half the box's diagonal as the sphere's radius. For 8 points filling a box of side 2, the
// radius is about 1.73, the volume 21.8, each share 2.72 and the spacing about 1.40. Points that
// all coincide give 0.
double PointSpacing(const PointCloud& cloud)
{
    if (cloud.count == 0)
        return 0;
    std::array<double, 3> low, high;
    PointBounds(cloud, low, high);
    double diagonal = 0;
    for (size_t c = 0; c < 3; ++c)
        diagonal += (high[c] - low[c]) * (high[c] - low[c]);
    const double radius = std::sqrt(diagonal) / 2;
    return std::cbrt(4.0 / 3.0 * M_PI * radius * radius * radius / double(cloud.count));
}

// Finds the parameters by the names AddTechnique gave them, and leaves a model without a "points"
// technique untouched. With attenuation 500 and size 4, a point at depth 250 is 2 pixels wide and
// one at depth 100 is held to 4. Size should be at least 1 when attenuation is positive, since 1
// is the clamp's lower bound.
void SetPointSizes(gltf::Model& model, double attenuation, double size)
{
    gltf::Technique* technique = model.techniques.Find("points");
    if (!technique)
        return;
    for (gltf::TechniqueParameter& p : technique->parameters) {
        if (p.name == "pointAttenuation")
            p.value = attenuation;
        if (p.name == "pointSize")
            p.value = size;
    }
}

gltf::Model PointCloudModel(const PointCloud& cloud, const std::string& name)
{
    gltf::Model model;
    model.path = name;
    model.folder = ".";
    model.version = "1.0";
    model.buffers.Add("points");
    const bool colours = !cloud.rgba.empty(), normals = !cloud.normals.empty();
    AddTechnique(model, cloud, colours, normals);

    gltf::Primitive primitive;
    primitive.mode = gltf::gl::POINTS;
    primitive.material = kPointMaterialId;
    AddFloats(model, "positions", cloud.positions, 3, "VEC3");
    primitive.attributes.emplace_back("POSITION", "positions");
    // One id per point, as floats to suit the shader's attribute. Batch ids, when present, must
    // number at least cloud.count.
    std::vector<float> ids(cloud.count);
    for (size_t i = 0; i < cloud.count; ++i)
        ids[i] = float(cloud.batchIds.empty() ? i : cloud.batchIds[i]);
    AddFloats(model, "batchIds", ids, 1, "SCALAR");
    primitive.attributes.emplace_back("_BATCHID", "batchIds");
    if (colours) {
        std::vector<float> rgba(cloud.rgba.size());
        // Bytes become the 0 to 1 range the shader expects, so 51 becomes 0.2.
        for (size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = cloud.rgba[i] / 255.0f;
        AddFloats(model, "colours", rgba, 4, "VEC4");
        primitive.attributes.emplace_back("COLOR_0", "colours");
    }
    if (normals) {
        AddFloats(model, "normals", cloud.normals, 3, "VEC3");
        primitive.attributes.emplace_back("NORMAL", "normals");
    }
    gltf::Mesh& mesh = model.meshes.Add("points");
    mesh.primitives.push_back(primitive);
    gltf::Node& node = model.nodes.Add("points");
    node.meshes = {"points"};
    gltf::Scene& scene = model.scenes.Add("points");
    scene.nodes = {"points"};
    model.scene = "points";
    return model;
}

} // namespace tiles
