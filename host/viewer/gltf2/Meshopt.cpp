/*
 * Handles compressed buffer views in two steps: first on the raw JSON, where fallback buffers get
 * a tiny substitute so that the document can be parsed, then on the parsed document, where the
 * compressed views are decoded. Decode checks the extension's numbers, charges the budget, runs
 * the decoder for the mode and then the filter. The result is appended as a new buffer and the
 * view is pointed at it, so later readers see ordinary bytes.
 */
#include "Meshopt.h"

#include "AccessorData.h"
#include "ValueJson.h"

#include "gltf/LoadError.h"

#include <meshoptimizer.h>

namespace gltf2 {

namespace {

using gltf::LoadError;

const char* const kExtension = "EXT_meshopt_compression";
// Bounds the decoded size of one view to 2 GiB, which also keeps count * stride from overflowing.
constexpr size_t kLargestDecoded = size_t(1) << 31;

// Gives the fallback only for a missing key. A negative or non-integer value throws with the key
// as its message, which Decode turns into a LoadError naming that key.
size_t Number(const gltf::Json& object, const char* key, size_t fallback)
{
    const auto found = object.find(key);
    if (found == object.end())
        return fallback;
    if (!found->is_number_integer() || found->get<std::int64_t>() < 0)
        throw std::invalid_argument(key);
    return found->get<size_t>();
}

std::string Text(const gltf::Json& object, const char* key, const char* fallback)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : fallback;
}

std::vector<std::uint8_t> Decode(const tinygltf::Model& document, const gltf::Json& ext, const std::string& file,
                                 const std::string& who, gltf::ReadBudget* budget)
{
    size_t buffer = 0, offset = 0, length = 0, stride = 0, count = 0;
    try {
        // SIZE_MAX marks a required number as missing; byteOffset alone is optional and starts at
        // 0. A missing buffer needs no test of its own, since SIZE_MAX fails the range test below.
        buffer = Number(ext, "buffer", SIZE_MAX);
        offset = Number(ext, "byteOffset", 0);
        length = Number(ext, "byteLength", SIZE_MAX);
        stride = Number(ext, "byteStride", SIZE_MAX);
        count = Number(ext, "count", SIZE_MAX);
    } catch (const std::invalid_argument& e) {
        throw LoadError(file, who + ": " + kExtension + " has a broken " + e.what());
    }
    if (buffer >= document.buffers.size() || length == SIZE_MAX || stride == SIZE_MAX || count == SIZE_MAX)
        throw LoadError(file, who + ": " + kExtension + " needs buffer, byteLength, byteStride and count");
    const std::vector<unsigned char>& data = document.buffers[buffer].data;
    // Written as a subtraction so that a huge offset plus length cannot wrap round and pass: in a
    // buffer of 100 bytes, offset 60 leaves room for at most 40.
    if (offset > data.size() || length > data.size() - offset)
        throw LoadError(file, who + ": the compressed bytes lie beyond buffer " + std::to_string(buffer));
    // Zero is refused before the division. With stride 16 the count may go up to 134217728.
    if (stride == 0 || stride > 256 || count > kLargestDecoded / stride)
        throw LoadError(file, who + ": " + kExtension + " stride " + std::to_string(stride) + " or count " +
                                  std::to_string(count) + " is out of range");
    const std::string mode = Text(ext, "mode", "");
    const std::string filter = Text(ext, "filter", "NONE");
    // Views may all name the same stream; each decodes to bytes of its own.
    if (budget)
        budget->Take(std::uint64_t(count) * stride, file, who + " (" + kExtension + ", decoded)");
    std::vector<std::uint8_t> out(count * stride);
    const unsigned char* source = data.data() + offset;
    int result = -1;
    // The decoders expect these strides and counts from their caller, so they are tested here.
    // ATTRIBUTES with stride 6 fails since 6 % 4 is 2, and TRIANGLES with 7 indices fails since
    // they make no whole triangles; both end in the throw.
    if (mode == "ATTRIBUTES" && stride % 4 == 0)
        result = meshopt_decodeVertexBuffer(out.data(), count, stride, source, length);
    else if (mode == "TRIANGLES" && (stride == 2 || stride == 4) && count % 3 == 0)
        result = meshopt_decodeIndexBuffer(out.data(), count, stride, source, length);
    else if (mode == "INDICES" && (stride == 2 || stride == 4))
        result = meshopt_decodeIndexSequence(out.data(), count, stride, source, length);
    else
        throw LoadError(file, who + ": " + kExtension + " mode " + gltf::Quote(mode) + " with stride " +
                                  std::to_string(stride) + " is not known");
    if (result != 0)
        throw LoadError(file, who + ": the meshopt data does not decode");
    // The filters rewrite the decoded elements in place, keeping count and stride, so they come
    // after the decoder has succeeded.
    if (filter == "OCTAHEDRAL" && (stride == 4 || stride == 8))
        meshopt_decodeFilterOct(out.data(), count, stride);
    else if (filter == "QUATERNION" && stride == 8)
        meshopt_decodeFilterQuat(out.data(), count, stride);
    else if (filter == "EXPONENTIAL")
        meshopt_decodeFilterExp(out.data(), count, stride);
    else if (filter != "NONE")
        throw LoadError(file, who + ": meshopt filter " + gltf::Quote(filter) + " with stride " +
                                  std::to_string(stride) + " is not known");
    return out;
}

bool IsStoodInFallback(const gltf::Json& buffer)
{
    if (!buffer.is_object() || buffer.contains("uri"))
        return false;
    const auto extensions = buffer.find("extensions");
    if (extensions == buffer.end() || !extensions->is_object() || !extensions->contains(kExtension))
        return false;
    const gltf::Json& ext = (*extensions)[kExtension];
    return ext.is_object() && ext.value("fallback", false) == true;
}

} // namespace

size_t StandInForFallbackBuffers(gltf::Json& document)
{
    size_t fallbacks = 0;
    auto buffers = document.find("buffers");
    if (buffers == document.end() || !buffers->is_array())
        return fallbacks;
    for (size_t i = 0; i < buffers->size(); ++i) {
        gltf::Json& buffer = (*buffers)[i];
        if (!IsStoodInFallback(buffer))
            continue;
        ++fallbacks;
        // tinygltf takes no empty data URI: four zero bytes.
        buffer["uri"] = "data:application/octet-stream;base64,AAAAAA==";
        buffer["byteLength"] = 4;
    }
    return fallbacks;
}

void DecodeMeshoptViews(tinygltf::Model& document, const std::string& file, gltf::ReadBudget* budget)
{
    for (size_t v = 0; v < document.bufferViews.size(); ++v) {
        const gltf::Json ext = Extension(document.bufferViews[v].extensions, kExtension);
        if (!ext.is_object())
            continue;
        const std::string who = "buffer view " + std::to_string(v);
        // Decode reads from a buffer inside document.buffers, so it has to finish before the
        // push_back below, which may move those buffers. Appending leaves the existing buffer
        // indices valid for the views still to come.
        std::vector<std::uint8_t> decoded = Decode(document, ext, file, who, budget);
        tinygltf::Buffer buffer;
        buffer.name = "decoded " + who;
        buffer.data = std::move(decoded);
        document.buffers.push_back(std::move(buffer));
        tinygltf::BufferView& view = document.bufferViews[v];
        view.buffer = int(document.buffers.size() - 1);
        // Offset and length are reset too, since they described a place in the old buffer.
        view.byteOffset = 0;
        view.byteLength = document.buffers.back().data.size();
    }
}

} // namespace gltf2
