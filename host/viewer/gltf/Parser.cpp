/*
 * Turns the JSON text of a glTF 1.0 document into a Model. ParseJsonText yields the tree, or a
 * LoadError that tells where the text is malformed; ParseDocument then walks the tree with a
 * DocumentParser, which fills the model's dictionaries one collection at a time. Buffers and their
 * views are read early, because images and shaders may be slices of them. Ids such as a node's
 * meshes are stored as text without a lookup. A model whose reading was ended by an exception is
 * only partly filled.
 */
#include "Parser.h"

#include "JsonBuilder.h"
#include "JsonFields.h"
#include "JsonTreeCost.h"
#include "Leniency.h"
#include "LoadError.h"
#include "Transforms.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace gltf {

namespace {

// The buffer with this id takes its bytes from the .glb body instead of a URI; ParseBuffer
// compares against it.
constexpr const char* kBinaryBufferId = "binary_glTF";

// Numbers per element of an accessor type, matched by exact spelling. 0 marks an unknown type,
// which ParseAccessor refuses, so a finished accessor has at least one component.
int ComponentsOf(const std::string& type)
{
    if (type == "SCALAR") return 1;
    if (type == "VEC2") return 2;
    if (type == "VEC3") return 3;
    if (type == "VEC4") return 4;
    if (type == "MAT2") return 4;
    if (type == "MAT3") return 9;
    if (type == "MAT4") return 16;
    return 0;
}

// A number outside this list, such as 5124 (INT), makes ParseAccessor fail.
bool IsComponentType(int type)
{
    return type == gl::BYTE || type == gl::UNSIGNED_BYTE || type == gl::SHORT || type == gl::UNSIGNED_SHORT ||
           type == gl::UNSIGNED_INT || type == gl::FLOAT;
}

// Holds borrowed references, so resolver, body and model must outlive it. Dictionary::Add returns
// a reference into a vector, which the next Add to the same dictionary may invalidate; a method
// that adds an item therefore fills it completely before another of its kind is added. Many checks
// call Fail and then go straight on to use the value, so they count on Fail not returning.
class DocumentParser {
public:
    DocumentParser(const ResourceResolver& resolver, std::vector<std::uint8_t>* body, Model& model)
        : m_resolver(resolver), m_body(body), m_model(model)
    {
    }

    // The order matters where one step uses another's result. The asset comes first, so that a
    // file of another version is refused before any URI is fetched. Buffers and bufferViews must
    // be complete before images and shaders, whose bytes BinarySlice may cut out of them.
    // References between the other collections are kept as ids, so an object may name one that is
    // read later.
    void Parse(const Json& document)
    {
        JsonFields top(m_model.path, "document", document);
        ParseAsset(top);
        ParseExtensionsUsed(top);
        Each(top, "buffers", [this](const std::string& id, const JsonFields& f) { ParseBuffer(id, f); });
        Each(top, "bufferViews", [this](const std::string& id, const JsonFields& f) { ParseBufferView(id, f); });
        Each(top, "accessors", [this](const std::string& id, const JsonFields& f) { ParseAccessor(id, f); });
        Each(top, "images", [this](const std::string& id, const JsonFields& f) { ParseImage(id, f); });
        Each(top, "samplers", [this](const std::string& id, const JsonFields& f) { ParseSampler(id, f); });
        Each(top, "textures", [this](const std::string& id, const JsonFields& f) { ParseTexture(id, f); });
        Each(top, "shaders", [this](const std::string& id, const JsonFields& f) { ParseShader(id, f); });
        Each(top, "programs", [this](const std::string& id, const JsonFields& f) { ParseProgram(id, f); });
        Each(top, "techniques", [this](const std::string& id, const JsonFields& f) { ParseTechnique(id, f); });
        Each(top, "materials", [this](const std::string& id, const JsonFields& f) { ParseMaterial(id, f); });
        Each(top, "meshes", [this](const std::string& id, const JsonFields& f) { ParseMesh(id, f); });
        Each(top, "nodes", [this](const std::string& id, const JsonFields& f) { ParseNode(id, f); });
        Each(top, "cameras", [this](const std::string& id, const JsonFields& f) { ParseCamera(id, f); });
        Each(top, "scenes", [this](const std::string& id, const JsonFields& f) { ParseScene(id, f); });
        Each(top, "skins", [this](const std::string& id, const JsonFields& f) { ParseSkin(id, f); });
        Each(top, "animations", [this](const std::string& id, const JsonFields& f) { ParseAnimation(id, f); });
        m_model.scene = top.String("scene");
        ParseRtc(top);
        ParseLights(top);
    }

private:
    // Calls `parse` once per entry, in file order because the JSON type is an ordered one. The key
    // becomes the object's id and also goes into the label that error messages carry.
    template <class F>
    void Each(const JsonFields& top, const char* collection, F parse)
    {
        const Json& items = top.Object(collection);
        // Dropping the last letter turns "buffers" into "buffer"; "meshes" would become "meshe",
        // hence the special case. A new collection with another irregular plural needs one too.
        std::string singular(collection);
        singular.pop_back();
        if (singular == "meshe")
            singular = "mesh";
        for (auto it = items.begin(); it != items.end(); ++it)
            parse(it.key(), JsonFields(m_model.path, singular + " " + Quote(it.key()), it.value()));
    }

    // Settles the model's version and refuses one that does not begin with 1. A file without an
    // asset, or an asset without a version, counts as 1.0.
    void ParseAsset(const JsonFields& top)
    {
        const Json* asset = top.Find("asset");
        if (!asset) {
            m_model.version = "1.0";
            return;
        }
        JsonFields fields(m_model.path, "asset", *asset);
        const Json* version = fields.Find("version");
        // A version may be written as a number. std::to_string gives six decimals, so 1.0 becomes
        // "1.000000" and is cut to "1.0"; 2 becomes "2.0" and is refused below.
        if (version && version->is_number())
            m_model.version = std::to_string(version->get<double>()).substr(0, 3);
        else
            m_model.version = fields.String("version", "1.0");
        if (!m_model.version.empty() && m_model.version[0] != '1')
            throw LoadError(m_model.path, "is glTF " + m_model.version + "; this viewer reads glTF 1.0 and 2.0");
    }

    // An extension outside this list is noted, not refused, and reading goes on. Support for
    // another extension in this class needs its name added here, or the model would still report
    // it as unsupported.
    void ParseExtensionsUsed(const JsonFields& top)
    {
        for (const std::string& name : top.Strings("extensionsUsed")) {
            if (name == "KHR_binary_glTF" || name == "CESIUM_RTC" || name == "WEB3D_quantized_attributes" ||
                name == "KHR_materials_common")
                continue;
            m_model.NoteUnsupported("extension " + name);
        }
    }

    void ParseRtc(const JsonFields& top)
    {
        const Json& extensions = top.Object("extensions");
        const auto rtc = extensions.find("CESIUM_RTC");
        if (rtc == extensions.end())
            return;
        JsonFields fields(m_model.path, "extension CESIUM_RTC", *rtc);
        // A missing "center" reads as an empty list and so fails the size check: the extension may
        // be absent, but not present without its centre.
        const std::vector<double> center = fields.Numbers("center");
        if (center.size() != 3)
            fields.Fail("needs a \"center\" of three numbers");
        m_model.rtcCenter = std::array<double, 3>{center[0], center[1], center[2]};
    }

    // Lights are declared once, in the document's top-level extension; nodes then place them by id
    // through Node::light.
    void ParseLights(const JsonFields& top)
    {
        const Json& extensions = top.Object("extensions");
        const auto common = extensions.find("KHR_materials_common");
        if (common == extensions.end())
            return;
        JsonFields c(m_model.path, "extension KHR_materials_common", *common);
        const Json& lights = c.Object("lights");
        for (auto it = lights.begin(); it != lights.end(); ++it) {
            if (IsExtrasAmongLights(it.key(), it.value()))
                continue;
            ParseLight(it.key(), JsonFields(m_model.path, "light " + Quote(it.key()), it.value()));
        }
    }

    // Producers put the extension's "extras" inside its dictionary of
    // lights; without a type it cannot be one.
    bool IsExtrasAmongLights(const std::string& id, const Json& value) const
    {
        // A light that happens to be called "extras" is still read as a light when it has a type.
        // An "extras" that is not an object is not skipped either and goes on to ParseLight.
        if (id != "extras" || !value.is_object() || value.contains("type"))
            return false;
        LenientReadings::Note(m_model.path + ": lights of extension KHR_materials_common field \"extras\" read as extras, not a light");
        return true;
    }

    // The values sit in an object named after the light's type: a light of type "point" is read
    // from its "point" field. The type is therefore checked before it is used to pick that field.
    void ParseLight(const std::string& id, const JsonFields& f)
    {
        Light& light = m_model.lights.Add(id);
        light.type = f.RequiredString("type");
        if (light.type != "ambient" && light.type != "directional" && light.type != "point" && light.type != "spot")
            f.Fail("has unknown type " + Quote(light.type));
        JsonFields details(m_model.path, light.type + " of light " + Quote(id), f.Object(light.type.c_str()));
        const std::vector<double> color = details.Numbers("color");
        if (!color.empty() && color.size() != 3 && color.size() != 4)
            details.Fail("field \"color\" needs three or four numbers");
        // A fourth number is accepted but dropped, so [1, 0.5, 0, 1] gives 1, 0.5, 0. Without a
        // colour the light keeps its black default.
        for (size_t i = 0; i < 3 && i < color.size(); ++i)
            light.color[i] = color[i];
        // Each default is the field's own initial value, so the extension's defaults are written
        // in one place, struct Light.
        light.constantAttenuation = details.Number("constantAttenuation", light.constantAttenuation);
        light.linearAttenuation = details.Number("linearAttenuation", light.linearAttenuation);
        light.quadraticAttenuation = details.Number("quadraticAttenuation", light.quadraticAttenuation);
        light.distance = details.Number("distance", light.distance);
        light.falloffAngle = details.Number("falloffAngle", light.falloffAngle);
        light.falloffExponent = details.Number("falloffExponent", light.falloffExponent);
    }

    // The bytes behind a URI; a file read is remembered in the model.
    ResourceBytes Fetch(const std::string& uri, const std::string& what,
                        std::uint64_t maxLength = std::numeric_limits<std::uint64_t>::max())
    {
        ResourceBytes fetched = m_resolver.Fetch(uri, what, maxLength);
        // A data URI carries its own bytes, so it adds nothing to filesRead. compare stops at the
        // end of a URI shorter than five characters, which is then simply unequal.
        if (uri.compare(0, 5, "data:") != 0)
            m_model.filesRead.push_back(fetched.source);
        return fetched;
    }

    // Fills a buffer from the .glb body or from its URI and then brings it to its declared length.
    // The body is taken over, not copied, so the caller's vector is empty afterwards.
    void ParseBuffer(const std::string& id, const JsonFields& f)
    {
        Buffer& buffer = m_model.buffers.Add(id);
        const std::string what = "buffer " + Quote(id);
        if (id == kBinaryBufferId) {
            if (!m_body)
                f.Fail("is the body of a binary glTF, but this is not a .glb file");
            // The body moves into its buffer: a large body is held once.
            buffer.data = std::move(*m_body);
            m_body->clear();
        } else {
            // A file is read only as far as the buffer's declared length.
            const Json* length = f.Find("byteLength");
            // This only sets how much to fetch: a byteLength that is missing or not an unsigned
            // integer means no limit. The field itself is read through f.Size below.
            const std::uint64_t limit = length && length->is_number_unsigned() ? length->get<std::uint64_t>()
                                                                              : std::numeric_limits<std::uint64_t>::max();
            buffer.data = Fetch(f.RequiredString("uri"), what, limit).bytes;
        }
        // Without a byteLength the whole content counts. With 100 declared, 103 bytes are cut to
        // 100 and 99 are an error, so the resize below can only shrink the data and never pads it
        // with zeros. Afterwards data.size() is the declared length, which BinarySlice uses as its
        // bound.
        const size_t declared = f.Size("byteLength", buffer.data.size());
        if (declared > buffer.data.size())
            f.Fail("says byteLength " + std::to_string(declared) + " but holds " +
                   std::to_string(buffer.data.size()) + " bytes");
        buffer.data.resize(declared);
    }

    // Only records the view. Whether its buffer exists and whether the range fits are not decided
    // here; BinarySlice checks both before it cuts bytes out.
    void ParseBufferView(const std::string& id, const JsonFields& f)
    {
        BufferView& view = m_model.bufferViews.Add(id);
        view.buffer = f.RequiredString("buffer");
        view.byteOffset = f.Size("byteOffset", 0);
        view.byteLength = f.Size("byteLength", 0);
        view.byteStride = f.Size("byteStride", 0);
        view.target = f.Integer("target", 0);
    }

    void ParseAccessor(const std::string& id, const JsonFields& f)
    {
        Accessor& accessor = m_model.accessors.Add(id);
        accessor.bufferView = f.RequiredString("bufferView");
        accessor.byteOffset = f.Size("byteOffset", 0);
        accessor.byteStride = f.Size("byteStride", 0);
        accessor.componentType = f.ToInteger("componentType", f.RequiredNumber("componentType"));
        if (!IsComponentType(accessor.componentType))
            f.Fail("has unknown componentType " + std::to_string(accessor.componentType));
        accessor.count = f.RequiredSize("count");
        accessor.type = f.RequiredString("type");
        accessor.components = ComponentsOf(accessor.type);
        if (accessor.components == 0)
            f.Fail("has unknown type " + Quote(accessor.type));
        accessor.min = f.Numbers("min");
        accessor.max = f.Numbers("max");
        // Last, because it needs the accessor's id, type and component count.
        ParseQuantization(f, accessor);
    }

    // The optional is filled only when the extension is present, so its presence alone says that
    // the stored numbers must be decoded.
    void ParseQuantization(const JsonFields& f, Accessor& accessor)
    {
        const Json& extensions = f.Object("extensions");
        const auto quantized = extensions.find("WEB3D_quantized_attributes");
        if (quantized == extensions.end())
            return;
        JsonFields q(m_model.path, "WEB3D_quantized_attributes of accessor " + Quote(accessor.id), *quantized);
        Quantization& out = accessor.quantization.emplace();
        out.decodeMatrix = q.Numbers("decodeMatrix");
        out.decodedMin = q.Numbers("decodedMin");
        out.decodedMax = q.Numbers("decodedMax");
        // For n components the matrix has n + 1 rows and columns, the extra ones for the
        // translation: SCALAR needs 4 numbers, VEC3 needs 16. More than 4 components are refused
        // first, so a MAT3 is reported as the wrong type rather than asked for 100 numbers.
        const size_t n = static_cast<size_t>(accessor.components);
        if (accessor.components > 4)
            q.Fail("is for vectors and scalars; accessor type " + accessor.type + " cannot be decoded");
        if (out.decodeMatrix.size() != (n + 1) * (n + 1))
            q.Fail("needs a \"decodeMatrix\" of " + std::to_string((n + 1) * (n + 1)) + " numbers for " +
                   accessor.type);
        // Either range may be left out, but one that is given needs a number for each component.
        for (const auto* range : {&out.decodedMin, &out.decodedMax})
            if (!range->empty() && range->size() != n)
                q.Fail("needs \"decodedMin\" and \"decodedMax\" of " + std::to_string(n) + " numbers");
    }

    // Bytes of an object stored in the .glb body through a buffer view.
    std::vector<std::uint8_t> BinarySlice(const JsonFields& f, const Json& binary)
    {
        // Follows the extension to its view and the view to its buffer, so both dictionaries must
        // already be filled. Failures are reported on `f`, the image or shader being read, since
        // that is the object the user has to look at.
        JsonFields ext(m_model.path, "extension KHR_binary_glTF", binary);
        const std::string viewId = ext.RequiredString("bufferView");
        const BufferView* view = m_model.bufferViews.Find(viewId);
        if (!view)
            f.Fail("names bufferView " + Quote(viewId) + ", which does not exist");
        const Buffer* buffer = m_model.buffers.Find(view->buffer);
        if (!buffer)
            f.Fail("reads bufferView " + Quote(viewId) + " of missing buffer " + Quote(view->buffer));
        // Compared by subtraction because byteOffset + byteLength could wrap around; the first
        // test keeps the subtraction from going below zero. In a buffer of 100 bytes, offset 90
        // with length 20 fails because 20 > 10, while offset 100 with length 0 passes and gives an
        // empty slice.
        if (view->byteOffset > buffer->data.size() || view->byteLength > buffer->data.size() - view->byteOffset)
            f.Fail("reads bufferView " + Quote(viewId) + ", which lies outside its buffer");
        const auto start = buffer->data.begin() + static_cast<std::ptrdiff_t>(view->byteOffset);
        return std::vector<std::uint8_t>(start, start + static_cast<std::ptrdiff_t>(view->byteLength));
    }

    // Null means that the object keeps its bytes behind a URI. Otherwise the result points to the
    // extension's JSON without copying it, so it must not outlive the document.
    const Json* BinaryExtension(const JsonFields& f)
    {
        const Json& extensions = f.Object("extensions");
        const auto binary = extensions.find("KHR_binary_glTF");
        return binary == extensions.end() ? nullptr : &*binary;
    }

    void ParseImage(const std::string& id, const JsonFields& f)
    {
        Image& image = m_model.images.Add(id);
        image.name = f.String("name", id);
        // The extension wins over `uri`, which is required only without it. The bytes are kept in
        // their encoded form, and the name falls back to the id.
        if (const Json* binary = BinaryExtension(f)) {
            image.bytes = BinarySlice(f, *binary);
            image.source = "binary body";
        } else {
            ResourceBytes fetched = Fetch(f.RequiredString("uri"), "image " + Quote(id));
            image.bytes = std::move(fetched.bytes);
            image.source = fetched.source;
        }
    }

    void ParseSampler(const std::string& id, const JsonFields& f)
    {
        // The numbers are taken as written, without a check against the known filters and wrap
        // modes. The defaults repeat those of struct Sampler, so the two must change together.
        Sampler& sampler = m_model.samplers.Add(id);
        sampler.magFilter = f.Integer("magFilter", gl::LINEAR);
        sampler.minFilter = f.Integer("minFilter", gl::NEAREST_MIPMAP_LINEAR);
        sampler.wrapS = f.Integer("wrapS", gl::REPEAT);
        sampler.wrapT = f.Integer("wrapT", gl::REPEAT);
    }

    void ParseTexture(const std::string& id, const JsonFields& f)
    {
        Texture& texture = m_model.textures.Add(id);
        // A texture must name its image, but its sampler may stay empty. Neither id is looked up
        // here.
        texture.source = f.RequiredString("source");
        texture.sampler = f.String("sampler");
    }

    void ParseShader(const std::string& id, const JsonFields& f)
    {
        Shader& shader = m_model.shaders.Add(id);
        // A missing type reads as 0 and fails the check that follows, so in effect the field is
        // required.
        shader.type = f.Integer("type", 0);
        if (shader.type != gl::VERTEX_SHADER && shader.type != gl::FRAGMENT_SHADER)
            f.Fail("has type " + std::to_string(shader.type) + ", neither 35633 (vertex) nor 35632 (fragment)");
        std::vector<std::uint8_t> bytes;
        if (const Json* binary = BinaryExtension(f)) {
            bytes = BinarySlice(f, *binary);
            shader.source = "binary body";
        } else {
            ResourceBytes fetched = Fetch(f.RequiredString("uri"), "shader " + Quote(id));
            bytes = std::move(fetched.bytes);
            shader.source = fetched.source;
        }
        // The bytes become the text one for one, with no conversion of encoding or line ends.
        shader.text.assign(bytes.begin(), bytes.end());
    }

    void ParseProgram(const std::string& id, const JsonFields& f)
    {
        Program& program = m_model.programs.Add(id);
        program.attributes = f.Strings("attributes");
        program.vertexShader = f.RequiredString("vertexShader");
        program.fragmentShader = f.RequiredString("fragmentShader");
    }

    // The parameters are read before the attribute and uniform maps, because ReadNameMap checks
    // each entry against them.
    void ParseTechnique(const std::string& id, const JsonFields& f)
    {
        Technique& technique = m_model.techniques.Add(id);
        technique.program = f.RequiredString("program");
        const Json& parameters = f.Object("parameters");
        for (auto it = parameters.begin(); it != parameters.end(); ++it) {
            JsonFields p(m_model.path, "parameter " + Quote(it.key()) + " of technique " + Quote(id), it.value());
            TechniqueParameter parameter;
            parameter.name = it.key();
            parameter.type = p.ToInteger("type", p.RequiredNumber("type"));
            parameter.semantic = p.String("semantic");
            parameter.node = p.String("node");
            parameter.count = p.Integer("count", 0);
            // The value is copied, so the model does not depend on the document tree afterwards.
            // An empty optional means that the technique gives no default.
            if (const Json* value = p.Find("value"))
                parameter.value = *value;
            technique.parameters.push_back(std::move(parameter));
        }
        ReadNameMap(f, "attributes", technique, technique.attributes);
        ReadNameMap(f, "uniforms", technique, technique.uniforms);
        ParseStates(JsonFields(m_model.path, "states of technique " + Quote(id), f.Object("states")), id,
                    technique.states);
    }

    // Reads a map from GLSL name to parameter name: "u_color": "diffuse" is stored as the pair
    // (u_color, diffuse). An entry that names an unknown parameter is an error, so Parameter()
    // finds something for every name stored here.
    void ReadNameMap(const JsonFields& f, const char* key, const Technique& technique,
                     std::vector<std::pair<std::string, std::string>>& out)
    {
        const Json& map = f.Object(key);
        for (auto it = map.begin(); it != map.end(); ++it) {
            if (!it.value().is_string())
                f.Fail(std::string(key) + " entry " + Quote(it.key()) + " must name a parameter");
            const std::string parameter = it.value().get<std::string>();
            if (!technique.Parameter(parameter))
                f.Fail(std::string(key) + " entry " + Quote(it.key()) + " names parameter " + Quote(parameter) +
                       ", which the technique does not have");
            out.emplace_back(it.key(), parameter);
        }
    }

    // Reads one entry of the states' "functions", where values are written as arrays. An absent or
    // empty entry leaves `out` at its default; otherwise the number of values must equal the
    // array's size. For blendFuncSeparate, [770, 771, 1, 771] replaces the default 1, 0, 1, 0,
    // while [770, 771] fails because 4 values are needed.
    template <size_t N, class T>
    void ReadFunction(const JsonFields& functions, const char* name, std::array<T, N>& out)
    {
        const std::vector<double> values = functions.Numbers(name);
        if (values.empty())
            return;
        if (values.size() != N)
            functions.Fail(std::string("function \"") + name + "\" needs " + std::to_string(N) + " values");
        // The array's element type picks the conversion at compile time: enums and the scissor box
        // go through ToInteger, colours and ranges through ToSingle, which keeps fractions such as
        // 0.5.
        for (size_t i = 0; i < N; ++i)
            if constexpr (std::is_integral_v<T>)
                out[i] = functions.ToInteger(name, values[i]);
            else
                out[i] = functions.ToSingle(name, values[i]);
    }

    // For a state with one value, still written as an array, such as "cullFace": [1029]. Starting
    // from the current value keeps the default when the entry is absent.
    void ReadSingle(const JsonFields& functions, const char* name, int& out)
    {
        std::array<int, 1> value{out};
        ReadFunction(functions, name, value);
        out = value[0];
    }

    // `out` arrives holding glTF's defaults, and only the states that the file gives are changed.
    void ParseStates(const JsonFields& states, const std::string& technique, TechniqueStates& out)
    {
        for (double v : states.Numbers("enable"))
            out.enable.push_back(states.ToInteger("enable", v));
        for (double v : states.Numbers("disable"))
            out.disable.push_back(states.ToInteger("disable", v));
        JsonFields functions(m_model.path, "functions of technique " + Quote(technique), states.Object("functions"));
        ReadFunction(functions, "blendColor", out.blendColor);
        ReadFunction(functions, "blendEquationSeparate", out.blendEquationSeparate);
        ReadFunction(functions, "blendFuncSeparate", out.blendFuncSeparate);
        ReadSingle(functions, "cullFace", out.cullFace);
        ReadSingle(functions, "depthFunc", out.depthFunc);
        ReadSingle(functions, "frontFace", out.frontFace);
        ReadFunction(functions, "depthRange", out.depthRange);
        ReadFunction(functions, "polygonOffset", out.polygonOffset);
        ReadFunction(functions, "scissor", out.scissor);
        // Done by hand because ReadSingle takes an int, and a line width may be fractional.
        std::array<float, 1> lineWidth{out.lineWidth};
        ReadFunction(functions, "lineWidth", lineWidth);
        out.lineWidth = lineWidth[0];
        // A boolean, so it cannot go through ReadFunction, which reads numbers.
        if (const Json* mask = functions.Find("depthMask"))
            out.depthMask = ReadDepthMask(functions, *mask);
    }

    // The schema has [false]; a widely used converter writes a bare false.
    static bool ReadDepthMask(const JsonFields& functions, const Json& mask)
    {
        // Accepts a boolean or a number, bare or as the only element of an array. A bare false is
        // noted as lenient, in the form "[false]", and gives false; [1] gives true; [true, false]
        // leaves `value` null and fails.
        const bool single = mask.is_boolean() || mask.is_number();
        if (single)
            functions.Lenient("depthMask", std::string("[") + (Truthy(mask) ? "true" : "false") + "]");
        const Json* value = single ? &mask : nullptr;
        if (mask.is_array() && mask.size() == 1 && (mask.at(0).is_boolean() || mask.at(0).is_number()))
            value = &mask.at(0);
        if (!value)
            functions.Fail("function \"depthMask\" needs one boolean");
        return Truthy(*value);
    }

    // Call it only with a boolean or a number, as ReadDepthMask makes sure; get<double> throws on
    // any other kind of JSON value. A number is true unless it is 0.
    static bool Truthy(const Json& value) { return value.is_boolean() ? value.get<bool>() : value.get<double>() != 0; }

    void ParseMaterial(const std::string& id, const JsonFields& f)
    {
        Material& material = m_model.materials.Add(id);
        material.name = f.String("name", id);
        material.technique = f.String("technique");
        const Json* values = &f.Object("values");
        const Json& extensions = f.Object("extensions");
        const auto common = extensions.find("KHR_materials_common");
        if (common != extensions.end()) {
            // The extension brings its own values, so those of the material itself are not stored,
            // and the early return keeps the two sets from mixing.
            ParseCommonMaterial(JsonFields(m_model.path, "KHR_materials_common of material " + Quote(id), *common),
                                material);
            return;
        }
        for (auto it = values->begin(); it != values->end(); ++it)
            material.values.emplace_back(it.key(), it.value());
    }

    // The technique the extension names replaces the material's own. Some
    // writers put `transparent`, `doubleSided` and `jointCount` among the
    // values, where the extension's table lists them too.
    void ParseCommonMaterial(const JsonFields& c, Material& material)
    {
        // The extension's technique goes into `common`, while material.technique stays as the file
        // wrote it; readers tell by this flag which description holds.
        material.commonMaterial = true;
        CommonMaterial& common = material.common;
        common.technique = c.RequiredString("technique");
        const JsonFields values(m_model.path, "values of KHR_materials_common of material " + Quote(material.id),
                                c.Object("values"));
        // A field of the extension itself wins over the same field among its values. With
        // jointCount 4 only among the values the result is 4; if the extension also says 2, it is
        // 2. With neither, the defaults are false and 0.
        common.transparent = c.Bool("transparent", values.Bool("transparent", false));
        common.doubleSided = c.Bool("doubleSided", values.Bool("doubleSided", false));
        common.jointCount = c.Integer("jointCount", values.Integer("jointCount", 0));
        if (common.jointCount < 0)
            c.Fail("has a negative jointCount");
        // The fields taken above are left out here, so that they do not also show up as material
        // values. The rest keep the file's order.
        const Json& object = c.Object("values");
        for (auto it = object.begin(); it != object.end(); ++it)
            if (it.key() != "transparent" && it.key() != "doubleSided" && it.key() != "jointCount")
                material.values.emplace_back(it.key(), it.value());
    }

    void ParseMesh(const std::string& id, const JsonFields& f)
    {
        Mesh& mesh = m_model.meshes.Add(id);
        mesh.name = f.String("name", id);
        const Json* primitives = f.Find("primitives");
        // A mesh without primitives is kept as an empty one, so nodes that name it still find it.
        if (!primitives)
            return;
        if (!primitives->is_array())
            f.Fail("field \"primitives\" must be an array");
        for (size_t i = 0; i < primitives->size(); ++i) {
            JsonFields p(m_model.path, "primitive " + std::to_string(i) + " of mesh " + Quote(id), primitives->at(i));
            Primitive primitive;
            const Json& attributes = p.Object("attributes");
            for (auto it = attributes.begin(); it != attributes.end(); ++it) {
                if (!it.value().is_string())
                    p.Fail("attribute " + Quote(it.key()) + " must name an accessor");
                primitive.attributes.emplace_back(it.key(), it.value().get<std::string>());
            }
            // Indices and material may be missing and are then empty; empty indices mean that the
            // vertices are drawn in their stored order.
            primitive.indices = p.String("indices");
            primitive.material = p.String("material");
            primitive.mode = p.Integer("mode", gl::TRIANGLES);
            mesh.primitives.push_back(std::move(primitive));
        }
    }

    void ParseNode(const std::string& id, const JsonFields& f)
    {
        Node& node = m_model.nodes.Add(id);
        node.name = f.String("name", id);
        node.children = f.Strings("children");
        node.meshes = f.Strings("meshes");
        node.camera = f.String("camera");
        const Json& extensions = f.Object("extensions");
        const auto common = extensions.find("KHR_materials_common");
        // Here the extension only names a light; the light itself is read later by ParseLights, so
        // the id cannot be checked yet.
        if (common != extensions.end())
            node.light = JsonFields(m_model.path, "KHR_materials_common of node " + Quote(id), *common).String("light");
        node.skin = f.String("skin");
        node.skeletons = f.Strings("skeletons");
        node.jointName = f.String("jointName");
        // A matrix takes precedence: translation, rotation and scale fields beside it are not
        // read. It is split into its parts so that `local` and the parts are both filled,
        // whichever form the file uses.
        if (f.Has("matrix")) {
            const std::vector<double> m = f.Numbers("matrix");
            if (m.size() != 16)
                f.Fail("field \"matrix\" needs 16 numbers");
            std::copy(m.begin(), m.end(), node.local.begin());
            DecomposeTrs(node.local, node.translation, node.rotation, node.scale);
            return;
        }
        std::vector<double> t = f.Numbers("translation");
        std::vector<double> r = f.Numbers("rotation");
        std::vector<double> s = f.Numbers("scale");
        // Each part may be left out, but one that is given must be complete. This check and the
        // defaults below guarantee the sizes that the indexing afterwards relies on.
        if ((!t.empty() && t.size() != 3) || (!r.empty() && r.size() != 4) || (!s.empty() && s.size() != 3))
            f.Fail("needs translation of 3, rotation of 4 and scale of 3 numbers");
        // The parts that change nothing: no shift, the identity quaternion and unit scale. A node
        // with only a translation thus becomes a pure shift.
        if (t.empty()) t = {0, 0, 0};
        if (r.empty()) r = {0, 0, 0, 1};
        if (s.empty()) s = {1, 1, 1};
        node.translation = {t[0], t[1], t[2]};
        node.rotation = {r[0], r[1], r[2], r[3]};
        node.scale = {s[0], s[1], s[2]};
        node.local = ComposeTrs(node.translation, node.rotation, node.scale);
    }

    // Without a bindShapeMatrix the identity stays in place. Joints are given by name, to be
    // matched with Node::jointName rather than with node ids.
    void ParseSkin(const std::string& id, const JsonFields& f)
    {
        Skin& skin = m_model.skins.Add(id);
        if (f.Has("bindShapeMatrix")) {
            const std::vector<double> m = f.Numbers("bindShapeMatrix");
            if (m.size() != 16)
                f.Fail("field \"bindShapeMatrix\" needs 16 numbers");
            std::copy(m.begin(), m.end(), skin.bindShapeMatrix.begin());
        }
        skin.inverseBindMatrices = f.RequiredString("inverseBindMatrices");
        skin.jointNames = f.Strings("jointNames");
    }

    // glTF 1.0 samplers name the animation's parameters, which name the
    // accessors; each channel is stored with its accessors resolved.
    void ParseAnimation(const std::string& id, const JsonFields& f)
    {
        Animation& animation = m_model.animations.Add(id);
        animation.name = f.String("name", id);
        JsonFields parameters(m_model.path, "parameters of animation " + Quote(id), f.Object("parameters"));
        const Json& samplers = f.Object("samplers");
        const Json* channels = f.Find("channels");
        // An animation without channels is kept with an empty list.
        if (!channels)
            return;
        if (!channels->is_array())
            f.Fail("field \"channels\" must be an array");
        for (size_t i = 0; i < channels->size(); ++i) {
            const std::string what = "channel " + std::to_string(i) + " of animation " + Quote(id);
            JsonFields c(m_model.path, what, channels->at(i));
            AnimationChannel channel;
            const std::string samplerId = c.RequiredString("sampler");
            const auto sampler = samplers.find(samplerId);
            if (sampler == samplers.end())
                c.Fail("names sampler " + Quote(samplerId) + ", which the animation does not have");
            JsonFields s(m_model.path, "sampler " + Quote(samplerId) + " of animation " + Quote(id), *sampler);
            // Two steps lead to the accessor: if the sampler's input is "TIME" and the animation's
            // parameters hold "TIME": "accessor_7", the channel stores "accessor_7". A parameter
            // name that is missing there is an error at this point.
            channel.input = parameters.RequiredString(s.RequiredString("input").c_str());
            channel.output = parameters.RequiredString(s.RequiredString("output").c_str());
            const std::string interpolation = s.String("interpolation", "LINEAR");
            if (interpolation != "LINEAR" && interpolation != "STEP")
                s.Fail("has interpolation " + Quote(interpolation) + "; LINEAR and STEP are known");
            channel.step = interpolation == "STEP";
            // The target's node id is stored without a lookup, while the path is checked, so a
            // finished channel moves one of the three parts that Node keeps beside its matrix.
            JsonFields target(m_model.path, "target of " + what, c.Object("target"));
            channel.node = target.RequiredString("id");
            channel.path = target.RequiredString("path");
            if (channel.path != "translation" && channel.path != "rotation" && channel.path != "scale")
                target.Fail("has path " + Quote(channel.path) + "; translation, rotation and scale are known");
            animation.channels.push_back(std::move(channel));
        }
    }

    // Like a light, a camera keeps its values in an object named after its type. Missing ones fall
    // back to the defaults, and a perspective camera without an aspectRatio gets 0, which marks it
    // as not given.
    void ParseCamera(const std::string& id, const JsonFields& f)
    {
        Camera& camera = m_model.cameras.Add(id);
        camera.type = f.RequiredString("type");
        if (camera.type == "perspective") {
            JsonFields p(m_model.path, "perspective of camera " + Quote(id), f.Object("perspective"));
            camera.yfov = p.SingleNumber("yfov", camera.yfov);
            camera.aspectRatio = p.SingleNumber("aspectRatio", 0);
            camera.znear = p.SingleNumber("znear", camera.znear);
            camera.zfar = p.SingleNumber("zfar", camera.zfar);
        } else if (camera.type == "orthographic") {
            JsonFields o(m_model.path, "orthographic of camera " + Quote(id), f.Object("orthographic"));
            camera.xmag = o.SingleNumber("xmag", 1);
            camera.ymag = o.SingleNumber("ymag", 1);
            camera.znear = o.SingleNumber("znear", camera.znear);
            camera.zfar = o.SingleNumber("zfar", camera.zfar);
        } else {
            f.Fail("has unknown type " + Quote(camera.type));
        }
    }

    void ParseScene(const std::string& id, const JsonFields& f)
    {
        m_model.scenes.Add(id).nodes = f.Strings("nodes");
    }

    const ResourceResolver& m_resolver;
    // The .glb body, or null when the file has none. ParseBuffer empties it once the body has
    // become a buffer.
    std::vector<std::uint8_t>* m_body;
    Model& m_model;
};

} // namespace

// `model.path` must be set before the call, since the error messages are built from it. Pass null
// as `binaryBody` for a plain .gltf; otherwise the vector may come back empty, its bytes then held
// by the model.
void ParseDocument(const Json& document, const ResourceResolver& resolver, std::vector<std::uint8_t>* binaryBody,
                   Model& model)
{
    DocumentParser(resolver, binaryBody, model).Parse(document);
}

Json ParseJsonText(const std::string& file, const char* text, size_t length, ReadBudget* budget)
{
    // Charged before parsing, so that the cost of the tree is counted against the budget before
    // its memory is taken.
    ChargeJsonTree(budget, file, text, length);
    Json document;
    JsonFailure failure;
    if (ParseOrderedJson(text, length, document, failure))
        return document;
    std::string reason = failure.reason;
    if (failure.byte == 0) {
        // Numbers beyond the range of a double (1e400) and nesting too deep
        // are refused without a position.
        const size_t bracket = reason.find("] ");
        // The library's messages begin with a tag in brackets, such as
        // "[json.exception.out_of_range.406] ", which is cut off for the user.
        if (bracket != std::string::npos)
            reason = reason.substr(bracket + 2);
        throw LoadError(file, "malformed JSON: " + reason);
    }
    // The library counts bytes from 1 up to the offending one.
    const size_t at = std::min(failure.byte - 1, length);
    size_t line = 1, column = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    const size_t colon = reason.rfind(": ");
    if (colon != std::string::npos)
        reason = reason.substr(colon + 2);
    throw LoadError(file, "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
                              ": " + reason);
}

// Searches the list before adding, so a repeated name keeps its first place. The search is linear,
// which suits a short list.
void Model::NoteUnsupported(const std::string& what)
{
    if (std::find(unsupported.begin(), unsupported.end(), what) == unsupported.end())
        unsupported.push_back(what);
}

} // namespace gltf
