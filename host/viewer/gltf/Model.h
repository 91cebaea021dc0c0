// A glTF 1.0 model as read from a .gltf or .glb file, before any engine
// resource exists: every external file and data URI is already resolved into
// bytes and every cross reference has been checked, so the builder that turns
// it into engine resources never has to validate anything itself.
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace gltf {

using Json = nlohmann::ordered_json;

// glTF 1.0 keeps its objects in dictionaries keyed by id; the file's order is
// kept so that listings and generated names follow the file.
template <class T>
class Dictionary {
public:
    T& Add(const std::string& id)
    {
        m_index[id] = m_items.size();
        m_items.emplace_back();
        m_items.back().id = id;
        return m_items.back();
    }
    const T* Find(const std::string& id) const
    {
        const auto at = m_index.find(id);
        return at == m_index.end() ? nullptr : &m_items[at->second];
    }
    T* Find(const std::string& id)
    {
        const auto at = m_index.find(id);
        return at == m_index.end() ? nullptr : &m_items[at->second];
    }
    bool Contains(const std::string& id) const { return m_index.count(id) != 0; }
    size_t Size() const { return m_items.size(); }
    bool Empty() const { return m_items.empty(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }

private:
    std::vector<T> m_items;
    std::unordered_map<std::string, size_t> m_index;
};

// OpenGL numbers that glTF 1.0 writes.
namespace gl {
constexpr int BYTE = 5120;
constexpr int UNSIGNED_BYTE = 5121;
constexpr int SHORT = 5122;
constexpr int UNSIGNED_SHORT = 5123;
constexpr int UNSIGNED_INT = 5125;
constexpr int FLOAT = 5126;

constexpr int POINTS = 0;
constexpr int LINES = 1;
constexpr int LINE_LOOP = 2;
constexpr int LINE_STRIP = 3;
constexpr int TRIANGLES = 4;
constexpr int TRIANGLE_STRIP = 5;
constexpr int TRIANGLE_FAN = 6;

constexpr int FLOAT_VEC2 = 35664;

constexpr int FRAGMENT_SHADER = 35632;
constexpr int VERTEX_SHADER = 35633;

constexpr int NEAREST = 9728;
constexpr int LINEAR = 9729;
constexpr int NEAREST_MIPMAP_NEAREST = 9984;
constexpr int LINEAR_MIPMAP_NEAREST = 9985;
constexpr int NEAREST_MIPMAP_LINEAR = 9986;
constexpr int LINEAR_MIPMAP_LINEAR = 9987;
constexpr int REPEAT = 10497;
constexpr int CLAMP_TO_EDGE = 33071;
constexpr int MIRRORED_REPEAT = 33648;

constexpr int CULL_FACE = 2884;
constexpr int BACK = 1029;
constexpr int LESS = 513;
constexpr int CCW = 2305;
constexpr int FUNC_ADD = 32774;
constexpr int BLEND = 3042;
constexpr int ONE = 1;
constexpr int SRC_ALPHA = 770;
constexpr int ONE_MINUS_SRC_ALPHA = 771;
} // namespace gl

struct Buffer {
    std::string id;
    std::vector<std::uint8_t> data;
};

struct BufferView {
    std::string id;
    std::string buffer;
    size_t byteOffset = 0;
    size_t byteLength = 0;
    size_t byteStride = 0; // 0: tightly packed; accessors may say otherwise
    int target = 0;
};

// WEB3D_quantized_attributes: integer data that stands for floats, decoded
// as decodeMatrix * (q, 1) with the (n + 1) x (n + 1) matrix column-major.
struct Quantization {
    std::vector<double> decodeMatrix;
    std::vector<double> decodedMin; // may be empty
    std::vector<double> decodedMax;
};

struct Accessor {
    std::string id;
    std::string bufferView;
    size_t byteOffset = 0;
    size_t byteStride = 0; // 0: tightly packed
    int componentType = gl::FLOAT;
    size_t count = 0;
    std::string type; // "SCALAR", "VEC2" ... "MAT4"
    int components = 1;
    std::vector<double> min;
    std::vector<double> max;
    std::optional<Quantization> quantization;
};

struct Image {
    std::string id;
    std::string name;
    std::string source; // where the bytes came from, for messages
    std::vector<std::uint8_t> bytes;
    // An image the viewer computes itself (its lighting environment) instead
    // of encoded bytes: the pixels go to the engine as they are, once, as the
    // one texture `name` of every model that shows them.
    struct Pixels {
        std::string name;
        int width = 0;
        int height = 0;
        int format = 0;  // an engine pixel format
        int mipmaps = 0; // halved levels after the top one, back to back
        std::shared_ptr<const std::vector<std::uint8_t>> data;
    } computed;
};

struct Sampler {
    std::string id;
    int magFilter = gl::LINEAR;
    int minFilter = gl::NEAREST_MIPMAP_LINEAR;
    int wrapS = gl::REPEAT;
    int wrapT = gl::REPEAT;
};

struct Texture {
    std::string id;
    std::string source;  // image id
    std::string sampler; // sampler id
};

struct Shader {
    std::string id;
    int type = 0;
    std::string source; // where the text came from, for messages
    std::string text;
};

struct Program {
    std::string id;
    std::vector<std::string> attributes;
    std::string vertexShader;
    std::string fragmentShader;
};

struct TechniqueParameter {
    std::string name;
    int type = 0;
    std::string semantic;
    std::string node;
    int count = 0;
    std::optional<Json> value;
};

// The render states of a technique with glTF 1.0's defaults filled in.
struct TechniqueStates {
    std::vector<int> enable;
    std::vector<int> disable;
    std::array<float, 4> blendColor{0, 0, 0, 0};
    std::array<int, 2> blendEquationSeparate{gl::FUNC_ADD, gl::FUNC_ADD};
    std::array<int, 4> blendFuncSeparate{1, 0, 1, 0};
    int cullFace = gl::BACK;
    int depthFunc = gl::LESS;
    bool depthMask = true;
    std::array<float, 2> depthRange{0, 1};
    int frontFace = gl::CCW;
    float lineWidth = 1;
    std::array<float, 2> polygonOffset{0, 0};
    std::array<int, 4> scissor{0, 0, 0, 0};

    // Blended over what lies behind by the fragment's alpha (colours not
    // premultiplied), as glTF 2.0 draws a BLEND material.
    void BlendBySourceAlpha()
    {
        enable.push_back(gl::BLEND);
        blendFuncSeparate = {gl::SRC_ALPHA, gl::ONE_MINUS_SRC_ALPHA, gl::ONE, gl::ONE_MINUS_SRC_ALPHA};
    }
};

struct Technique {
    std::string id;
    std::string program;
    std::vector<TechniqueParameter> parameters;
    // GLSL name -> parameter name, in the file's order.
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<std::pair<std::string, std::string>> uniforms;
    TechniqueStates states;

    const TechniqueParameter* Parameter(const std::string& name) const
    {
        for (const TechniqueParameter& p : parameters)
            if (p.name == name)
                return &p;
        return nullptr;
    }
};

// What KHR_materials_common says of a material besides its values.
struct CommonMaterial {
    std::string technique; // "CONSTANT", "LAMBERT", "PHONG" or "BLINN"
    bool transparent = false;
    bool doubleSided = false;
    int jointCount = 0;
};

struct Material {
    std::string id;
    std::string name;
    std::string technique; // empty: glTF's default technique
    std::vector<std::pair<std::string, Json>> values;
    bool commonMaterial = false; // described by KHR_materials_common
    CommonMaterial common;       // read when commonMaterial
    bool translucent = false;    // blended over what lies behind (glTF 2.0 BLEND): drawn after opaque objects

    const Json* Value(const std::string& parameter) const
    {
        for (const auto& v : values)
            if (v.first == parameter)
                return &v.second;
        return nullptr;
    }
};

struct Primitive {
    std::vector<std::pair<std::string, std::string>> attributes; // semantic -> accessor
    std::string indices;                                          // accessor id or empty
    std::string material;
    int mode = gl::TRIANGLES;

    const std::string* Attribute(const std::string& semantic) const
    {
        for (const auto& a : attributes)
            if (a.first == semantic)
                return &a.second;
        return nullptr;
    }
};

struct Mesh {
    std::string id;
    std::string name;
    std::vector<Primitive> primitives;
};

// Column-major 4 x 4 matrix, as glTF writes it.
using Matrix = std::array<double, 16>;
constexpr Matrix kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A light of KHR_materials_common, with the extension's defaults.
struct Light {
    std::string id;
    std::string type; // "ambient", "directional", "point" or "spot"
    std::array<double, 3> color{0, 0, 0};
    double constantAttenuation = 0;
    double linearAttenuation = 1;
    double quadraticAttenuation = 1;
    double distance = 0; // 0: no limit
    double falloffAngle = 1.5707963267948966; // radians from the axis
    double falloffExponent = 0;
};

struct Node {
    std::string id;
    std::string name;
    std::vector<std::string> children;
    std::vector<std::string> meshes;
    std::string camera;
    std::string light; // a KHR_materials_common light placed here
    Matrix local = kIdentity; // from `matrix`, or composed from T * R * S
    // The parts of `local`; decomposed from `matrix` when the file gives one,
    // so that an animation can replace one part and keep the others.
    std::array<double, 3> translation{0, 0, 0};
    std::array<double, 4> rotation{0, 0, 0, 1}; // quaternion x, y, z, w
    std::array<double, 3> scale{1, 1, 1};
    std::string skin;                   // a skin id: the node's meshes are skinned
    std::vector<std::string> skeletons; // roots of the joint hierarchies the skin's joints are found under
    std::string jointName;              // the name by which skins find this node as a joint
    // Hardware instances of the node's meshes (EXT_mesh_gpu_instancing):
    // each instance's transform in the node's frame; empty: drawn once.
    std::vector<Matrix> instances;
};

struct Skin {
    std::string id;
    Matrix bindShapeMatrix = kIdentity;
    std::string inverseBindMatrices; // accessor of MAT4, one per joint
    std::vector<std::string> jointNames;
};

// One animated property of a node: key times and values from two accessors.
struct AnimationChannel {
    std::string node;
    std::string path;   // "translation", "rotation" or "scale"
    std::string input;  // accessor of key times in seconds
    std::string output; // accessor of values, one per key
    bool step = false;  // STEP interpolation; else LINEAR
};

struct Animation {
    std::string id;
    std::string name;
    std::vector<AnimationChannel> channels;
};

struct Camera {
    std::string id;
    std::string type; // "perspective" or "orthographic"
    double yfov = 0.8;
    double aspectRatio = 0;
    double xmag = 1, ymag = 1;
    double znear = 0.1, zfar = 1000;
};

struct Scene {
    std::string id;
    std::vector<std::string> nodes;
};

struct Model {
    std::string path;       // as the caller named it
    std::string folder;     // where relative URIs are resolved
    std::string version;    // asset.version
    bool binary = false;    // read from a .glb container

    Dictionary<Buffer> buffers;
    Dictionary<BufferView> bufferViews;
    Dictionary<Accessor> accessors;
    Dictionary<Image> images;
    Dictionary<Sampler> samplers;
    Dictionary<Texture> textures;
    Dictionary<Shader> shaders;
    Dictionary<Program> programs;
    Dictionary<Technique> techniques;
    Dictionary<Material> materials;
    Dictionary<Mesh> meshes;
    Dictionary<Node> nodes;
    Dictionary<Camera> cameras;
    Dictionary<Scene> scenes;
    Dictionary<Light> lights; // KHR_materials_common
    Dictionary<Skin> skins;
    Dictionary<Animation> animations;
    std::string scene; // the default scene, or empty

    std::optional<std::array<double, 3>> rtcCenter; // CESIUM_RTC

    // The files beside the model that it reads (not data URIs).
    std::vector<std::string> filesRead;

    // The file's extensionsUsed and extensionsRequired (read for glTF 2.0).
    std::vector<std::string> extensionsUsed;
    std::vector<std::string> extensionsRequired;

    // Morph weights that animations move: they are sampled into the meshes
    // as the model is read, so another moment needs another reading.
    bool morphWeightsAnimated = false;
    double morphWeightsEnd = 0; // seconds: the latest key of those animations


    // KHR_materials_variants: the names of the file's material variants.
    std::vector<std::string> variants;

    // Content the viewer cannot show, each named once, in the order found.
    std::vector<std::string> unsupported;
    // Values read in a producer's non-conforming form, one line each.
    std::vector<std::string> lenient;
    void NoteUnsupported(const std::string& what);
};

} // namespace gltf
