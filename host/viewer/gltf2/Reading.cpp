#include "Reading.h"

#include "ContainerChunks.h"
#include "Draco.h"
#include "Meshopt.h"

#include "gltf/JsonBuilder.h"
#include "gltf/JsonTreeCost.h"
#include "gltf/LoadError.h"


#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace gltf2 {

namespace {

using gltf::LoadError;

// What tinygltf's file callbacks work with: the resolver, the bytes of the
// files already fetched, and the first refusal, reported in place of
// tinygltf's own words.
struct FileContext {
    const gltf::ResourceResolver* resolver = nullptr;
    std::map<std::string, std::vector<std::uint8_t>> fetched;
    std::string firstRefusal;
};

// tinygltf asks for "URI" and then "./URI" (the base folder is left empty,
// so that the resolver sees the file's own relative path).
std::string Unprefixed(const std::string& path)
{
    return path.compare(0, 2, "./") == 0 ? path.substr(2) : path;
}

bool FileExists(const std::string& path, void* user)
{
    FileContext& context = *static_cast<FileContext*>(user);
    const std::string relative = Unprefixed(path);
    if (context.fetched.count(relative))
        return true;
    try {
        context.fetched[relative] = context.resolver->FetchDecodedFile(relative, "buffer or image").bytes;
        return true;
    } catch (const LoadError& e) {
        if (context.firstRefusal.empty())
            context.firstRefusal = e.what();
        return false;
    }
}

std::string SamePath(const std::string& path, void*)
{
    return path;
}

bool ReadFile(std::vector<unsigned char>* out, std::string* err, const std::string& path, void* user)
{
    FileContext& context = *static_cast<FileContext*>(user);
    if (!FileExists(path, user)) {
        if (err)
            *err += context.firstRefusal;
        return false;
    }
    *out = context.fetched[Unprefixed(path)];
    return true;
}

bool RefuseWrite(std::string* err, const std::string&, const std::vector<unsigned char>&, void*)
{
    if (err)
        *err += "the viewer writes no model files";
    return false;
}

// Images stay encoded; the engine's codecs decode them later. Images in a
// buffer view are copied by the converter, which checks the view first.
bool KeepEncodedImage(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                      const unsigned char* bytes, int size, void*)
{
    if (image->bufferView < 0 && bytes && size > 0)
        image->image.assign(bytes, bytes + size);
    image->as_is = true;
    return true;
}

std::string FirstLine(const std::string& text)
{
    std::string line = text.substr(0, text.find('\n'));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

std::uint32_t Uint32At(const std::vector<std::uint8_t>& bytes, size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

void PutUint32(std::vector<std::uint8_t>& bytes, size_t at, std::uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(value >> (8 * i));
}

bool Mentions(const std::vector<std::uint8_t>& bytes, const std::string& name)
{
    return std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) != bytes.end();
}

// The JSON of a text file or of a container's JSON chunk, when it reads;
// else why not, in `failure` when given.
std::optional<gltf::Json> ParsedJson(const std::vector<std::uint8_t>& bytes, bool binary,
                                     gltf::JsonFailure* failure = nullptr)
{
    size_t start = 0, length = bytes.size();
    if (binary) {
        if (bytes.size() < 20 || Uint32At(bytes, 16) != 0x4E4F534Au)
            return std::nullopt; // no JSON chunk: tinygltf says what is wrong
        start = 20;
        length = std::min<size_t>(Uint32At(bytes, 12), bytes.size() - 20);
    }
    gltf::Json document;
    gltf::JsonFailure unused;
    if (!gltf::ParseOrderedJson(reinterpret_cast<const char*>(bytes.data()) + start, length, document,
                                failure ? *failure : unused))
        return std::nullopt;
    return document;
}

// The document with what tinygltf refuses of compressed geometry stood in
// for (see Meshopt.h and Draco.h); the bytes unchanged when it has none, or
// when its JSON is broken (tinygltf then says what is wrong).
std::vector<std::uint8_t> WithStandIns(const std::vector<std::uint8_t>& bytes, bool binary)
{
    const bool meshopt = Mentions(bytes, "EXT_meshopt_compression");
    const bool draco = Mentions(bytes, "KHR_draco_mesh_compression");
    if (!meshopt && !draco)
        return bytes;
    size_t jsonStart = 0, jsonLength = bytes.size();
    if (binary) {
        if (bytes.size() < 20 || Uint32At(bytes, 16) != 0x4E4F534Au)
            return bytes;
        jsonStart = 20;
        jsonLength = Uint32At(bytes, 12);
        if (jsonLength > bytes.size() - jsonStart)
            return bytes;
    }
    std::optional<gltf::Json> parsed = ParsedJson(bytes, binary);
    if (!parsed || !parsed->is_object())
        return bytes;
    gltf::Json& document = *parsed;
    const size_t standIns = (meshopt ? StandInForFallbackBuffers(document) : 0) +
                            (draco ? StandInForDracoIndices(document) : 0);
    if (standIns == 0)
        return bytes;
    std::string text = document.dump();
    if (!binary)
        return std::vector<std::uint8_t>(text.begin(), text.end());
    text.append((4 - text.size() % 4) % 4, ' ');
    std::vector<std::uint8_t> out(bytes.begin(), bytes.begin() + 20);
    out.insert(out.end(), text.begin(), text.end());
    out.insert(out.end(), bytes.begin() + long(jsonStart + jsonLength), bytes.end());
    PutUint32(out, 8, std::uint32_t(out.size()));
    PutUint32(out, 12, std::uint32_t(text.size()));
    return out;
}

// A container's JSON is parsed here and by tinygltf, a tree at a time; a
// text file's was parsed and charged before it came here.
void ChargeJsonChunk(const std::string& path, const std::vector<std::uint8_t>& bytes, gltf::ReadBudget* budget)
{
    CheckContainerChunks(path, bytes);
    if (bytes.size() >= 20)
        gltf::ChargeJsonTree(budget, path, reinterpret_cast<const char*>(bytes.data()) + 20, Uint32At(bytes, 12));
}

// tinygltf passes over collections of the wrong shape; a glTF 1.0 document
// relabelled 2.0 would load as an empty scene.
void CheckCollections(const std::string& path, const std::vector<std::uint8_t>& bytes, bool binary,
                      const gltf::Json* json)
{
    std::optional<gltf::Json> parsed;
    if (!json) {
        gltf::JsonFailure failure;
        parsed = ParsedJson(bytes, binary, &failure);
        // tinygltf converts extras and extensions by recursion, once per
        // level: a container's JSON nested without end overflowed the stack.
        if (failure.tooDeep)
            throw LoadError(path, "malformed JSON: " + failure.reason);
        json = parsed ? &*parsed : nullptr;
    }
    if (!json || !json->is_object())
        return;
    const gltf::Json& document = *json;
    for (const char* name : {"accessors", "animations", "buffers", "bufferViews", "cameras", "images", "materials",
                             "meshes", "nodes", "samplers", "scenes", "skins", "textures"}) {
        const auto found = document.find(name);
        if (found != document.end() && !found->is_array())
            throw LoadError(path, std::string("is glTF 2.0, whose \"") + name + "\" must be an array");
    }
}

} // namespace

tinygltf::Model ReadDocument(const std::string& path, const std::string& folder,
                             const std::vector<std::uint8_t>& fileBytes, gltf::ReadBudget* budget,
                             const gltf::Json* json)
{
    const gltf::ResourceResolver resolver(path, folder, budget);
    FileContext context;
    context.resolver = &resolver;
    tinygltf::TinyGLTF reader;
    reader.SetFsCallbacks(tinygltf::FsCallbacks{&FileExists, &SamePath, &ReadFile, &RefuseWrite, &context});
    reader.SetImageLoader(&KeepEncodedImage, nullptr);
    tinygltf::Model document;
    std::string error, warning;
    const bool binary = fileBytes.size() >= 4 && std::memcmp(fileBytes.data(), "glTF", 4) == 0;
    if (binary)
        ChargeJsonChunk(path, fileBytes, budget);
    CheckCollections(path, fileBytes, binary, json);
    const std::vector<std::uint8_t> bytes = WithStandIns(fileBytes, binary);
    if (bytes.size() > 0x7fffffffu)
        throw LoadError(path, "is larger than 2 GiB");
    const bool read = binary ? reader.LoadBinaryFromMemory(&document, &error, &warning, bytes.data(),
                                                           static_cast<unsigned>(bytes.size()), "")
                             : reader.LoadASCIIFromString(&document, &error, &warning,
                                                          reinterpret_cast<const char*>(bytes.data()),
                                                          static_cast<unsigned>(bytes.size()), "");
    if (!context.firstRefusal.empty())
        throw LoadError(path, context.firstRefusal.substr(std::min(context.firstRefusal.size(), path.size() + 2)));
    if (!read)
        throw LoadError(path, error.empty() ? "is not a glTF 2.0 file tinygltf can read"
                                            : "glTF 2.0: " + FirstLine(error));
    return document;
}

} // namespace gltf2
