/*
 * Turns a path or a block of bytes into a Model. The first bytes tell a binary container from JSON
 * text, and version 2 input is handed to gltf2::LoadModel2. Version 1 input has its JSON checked
 * and parsed, older forms renamed or upgraded, and then goes through ReadVersion1, which both
 * entry points share. Reading from a file charges the budget before each large read and takes only
 * the declared part of a container's body; reading from memory copies the JSON and the body out of
 * the bytes it was given.
 */
#include "Loader.h"

#include "LegacyBodyBuffer.h"
#include "Leniency.h"
#include "LoadError.h"
#include "Parser.h"
#include "Resources.h"
#include "Upgrade08.h"
#include "Validate.h"

#include "gltf2/Loader2.h"
#include "techniques/CommonMaterials.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

namespace gltf {

namespace {

// Five 32-bit fields: the magic at byte 0, version at 4, total length at 8, content length at 12
// and content format at 16.
constexpr size_t kHeaderSize = 20;
constexpr std::uint32_t kContainerVersion = 1;
constexpr std::uint32_t kJsonContent = 0;
// Must stay equal to the final name RenameEarlyBodyBuffer writes, or the body length of a renamed
// buffer is not found.
constexpr const char* kBinaryBufferId = "binary_glTF";

// Reads little-endian whatever the host's byte order: 14 00 00 00 in hex gives 20. Each byte is
// widened before its shift, since a byte of 0x80 or more shifted by 24 would not fit an int. There
// is no bounds check, so the caller must have made sure of at + 4 bytes.
std::uint32_t ReadUint32(const std::vector<std::uint8_t>& bytes, size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

// A bare "a.gltf" has no parent path and gives ".", so relative URIs still have a folder to start
// from.
std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

void Report(const Progress& progress, const char* stage, double fraction)
{
    if (progress)
        progress(stage, fraction);
}

std::string Hex(unsigned char byte)
{
    const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[byte >> 4] + digits[byte & 15];
}

} // namespace

bool IsBinaryContainer(const std::vector<std::uint8_t>& bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "glTF", 4) == 0;
}

// `bytes` need hold no more than the header, while `fileSize` is the size of the whole file; that
// lets ReadContainer check the lengths before it reads anything they describe.
ContainerHeader ReadContainerHeader(const std::vector<std::uint8_t>& bytes, std::uint64_t fileSize,
                                    const std::string& file)
{
    if (bytes.size() < kHeaderSize)
        throw LoadError(file, "binary glTF header is cut short (" + std::to_string(bytes.size()) + " bytes)");
    const std::uint32_t version = ReadUint32(bytes, 4);
    if (version != kContainerVersion)
        throw LoadError(file, "binary glTF version " + std::to_string(version) + " is not 1 (glTF 1.0)");
    ContainerHeader header;
    header.length = ReadUint32(bytes, 8);
    header.contentLength = ReadUint32(bytes, 12);
    const std::uint32_t contentFormat = ReadUint32(bytes, 16);
    if (header.length > fileSize)
        throw LoadError(file, "binary glTF says " + std::to_string(header.length) + " bytes but the file has " +
                                  std::to_string(fileSize));
    // Must come before the next test, whose subtraction would wrap round for a length under 20.
    if (header.length < kHeaderSize)
        throw LoadError(file, "binary glTF says its length is " + std::to_string(header.length) +
                                  " bytes, less than its own 20-byte header");
    // Subtracting keeps the declared content length out of a sum that might overflow. With a
    // length of 100, content of 80 bytes fits and leaves an empty body; 81 is refused.
    if (header.contentLength > header.length - kHeaderSize)
        throw LoadError(file, "binary glTF JSON content of " + std::to_string(header.contentLength) +
                                  " bytes runs past the container's end: 20 header bytes and the content make " +
                                  std::to_string(std::uint64_t(kHeaderSize) + header.contentLength) +
                                  ", but the container has " + std::to_string(header.length));
    if (contentFormat != kJsonContent)
        throw LoadError(file, "binary glTF content format " + std::to_string(contentFormat) + " is not JSON (0)");
    return header;
}

// The header check guarantees that both ranges lie within `bytes`. Bytes beyond the declared
// length are left out of the body.
BinaryContainer SplitBinaryContainer(const std::vector<std::uint8_t>& bytes, const std::string& file)
{
    const ContainerHeader header = ReadContainerHeader(bytes, bytes.size(), file);
    BinaryContainer out;
    const auto content = bytes.begin() + kHeaderSize;
    out.json.assign(content, content + header.contentLength);
    out.body.assign(content + header.contentLength, bytes.begin() + header.length);
    return out;
}

void RequireJsonText(const char* text, size_t length, const std::string& file)
{
    // The mark is skipped but still counted, so the byte position in the message is an offset from
    // the start of `text`, which for a container is the start of its JSON content.
    size_t at = length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0; // a UTF-8 byte-order mark
    while (at < length && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    if (at == length)
        throw LoadError(file, length == 0 ? "is empty" : "holds nothing but white space, no glTF", LoadErrorKind::NotGltf);
    if (text[at] == '{')
        return;
    // A control byte is reported by its hex value because it cannot be shown as text; anything
    // else that is not '{', such as an array's '[', gets the plainer message.
    const unsigned char first = static_cast<unsigned char>(text[at]);
    const bool binary = first < 0x20 || first == 0x7F;
    throw LoadError(file, binary ? "is neither glTF JSON nor binary glTF: byte " + std::to_string(at) + " is " +
                                       Hex(first) + ", not text"
                                 : "is not glTF JSON: it must start with '{'",
                    LoadErrorKind::NotGltf);
}

namespace {

// The declared byteLength of the body's buffer, when the document says one.
std::optional<std::uint64_t> DeclaredBodyLength(const Json& document)
{
    // The glTF 1.0 layout keys buffers by id, so an array here counts as no declaration. So does a
    // byteLength written as 12.0 or as a negative number, which is not an unsigned integer to the
    // JSON library.
    const auto buffers = document.find("buffers");
    if (buffers == document.end() || !buffers->is_object())
        return std::nullopt;
    const auto body = buffers->find(kBinaryBufferId);
    if (body == buffers->end() || !body->is_object())
        return std::nullopt;
    const auto length = body->find("byteLength");
    if (length == body->end() || !length->is_number_unsigned())
        return std::nullopt;
    return length->get<std::uint64_t>();
}

// A .glb read as far as its model declares: the header, the JSON content,
// and of the body only the bytes its buffer declares.
Json ReadContainer(const std::string& path, std::uint64_t fileSize, ReadBudget* budget,
                   std::vector<std::uint8_t>& body)
{
    // A file shorter than the header is read whole, and ReadContainerHeader then reports it as cut
    // short.
    const std::vector<std::uint8_t> first = ReadFileRange(path, path, 0, std::min<std::uint64_t>(fileSize, kHeaderSize));
    const ContainerHeader header = ReadContainerHeader(first, fileSize, path);
    // Charged before the read, so content past the budget's limit is refused before it is loaded.
    if (budget)
        budget->Take(header.contentLength, path, "the JSON content");
    const std::vector<std::uint8_t> json = ReadFileRange(path, path, kHeaderSize, header.contentLength);
    const char* text = reinterpret_cast<const char*>(json.data());
    RequireJsonText(text, json.size(), path);
    Json document = ParseJsonText(path, text, json.size(), budget);
    // Has to run before DeclaredBodyLength, which looks the buffer up by its final name.
    RenameEarlyBodyBuffer(document, path);
    const std::uint64_t bodyStart = std::uint64_t(kHeaderSize) + header.contentLength;
    // The smaller of what the container has left and what the buffer declares. With a length of
    // 100 and content of 40 the body starts at 60 and has at most 40 bytes; a declared 16 reads
    // 16, and no declaration reads all 40.
    const std::uint64_t bodyLength =
        std::min<std::uint64_t>(header.length - bodyStart, DeclaredBodyLength(document).value_or(std::numeric_limits<std::uint64_t>::max()));
    if (budget)
        budget->Take(bodyLength, path, "the binary body");
    body = ReadFileRange(path, path, bodyStart, bodyLength);
    return document;
}

// The one version check of every glTF read, from a file or from memory:
// 2.0 says so in its container's version or in asset.version.
bool IsVersion2Container(const std::vector<std::uint8_t>& head)
{
    return head.size() >= 8 && IsBinaryContainer(head) && ReadUint32(head, 4) == 2;
}

bool SaysVersion2(const Json& document)
{
    const auto asset = document.find("asset");
    if (asset == document.end() || !asset->is_object())
        return false;
    const auto version = asset->find("version");
    // Compares the first character only, so "2.0" and "2.1" both match. An empty string or a
    // version given as a number does not.
    return version != asset->end() && version->is_string() && version->get<std::string>().compare(0, 1, "2") == 0;
}

Json ReadJsonFile(const std::string& path, std::uint64_t fileSize, ReadBudget* budget, std::vector<std::uint8_t>& bytes)
{
    if (budget)
        budget->Take(fileSize, path, "the file");
    bytes = ReadFileRange(path, path, 0, fileSize);
    const char* text = reinterpret_cast<const char*>(bytes.data());
    RequireJsonText(text, bytes.size(), path);
    return ParseJsonText(path, text, bytes.size(), budget);
}

// A glTF 1.0 document and, of a binary container, its body, made into the
// model every caller builds: parsed, validated, its common materials given
// techniques. Readings of older dialects plug in before the parse.
void ReadVersion1(const Json& document, std::vector<std::uint8_t>* body, const ResourceResolver& resolver,
                  const Progress& progress, Model& model)
{
    // The model is validated as parsed, before techniques are synthesized, so ValidateModel does
    // not see what that last step adds.
    Report(progress, "parsing", 0.3);
    ParseDocument(document, resolver, body, model);
    Report(progress, "checking", 0.7);
    ValidateModel(model);
    techniques::SynthesizeCommonMaterials(model);
    Report(progress, "loaded", 1.0);
}

} // namespace

Model LoadModel(const std::string& path, const Progress& progress, ReadBudget* budget, std::optional<double> moment,
                const std::string& variant)
{
    Model model;
    // Declared after the model because it holds a reference to the model's list; it is then
    // destroyed first. Notes made on this thread while it is in scope land in that list.
    const LenientReadings lenient(model.lenient);
    model.path = path;
    model.folder = FolderOf(path);
    Report(progress, "reading", 0.0);
    const std::uint64_t fileSize = RegularFileSize(path, path);
    // Eight bytes cover the magic and the version, enough to choose the reader before anything
    // larger is loaded. A shorter file gives fewer bytes, which both tests check for.
    const std::vector<std::uint8_t> head = ReadFileRange(path, path, 0, std::min<std::uint64_t>(fileSize, 8));
    model.binary = IsBinaryContainer(head);
    if (IsVersion2Container(head)) {
        if (budget)
            budget->Take(fileSize, path, "the file");
        return gltf2::LoadModel2(path, model.folder, ReadFileRange(path, path, 0, fileSize), progress, budget, moment,
                                 nullptr, variant);
    }
    std::vector<std::uint8_t> body; // of a container; of a text file, the text
    Json document =
        model.binary ? ReadContainer(path, fileSize, budget, body) : ReadJsonFile(path, fileSize, budget, body);
    UpgradeFrom08(document, path);
    // The text stays in `body` until this point because LoadModel2 is given both the bytes and the
    // parsed document.
    if (!model.binary && SaysVersion2(document)) // the file's bytes are already charged
        return gltf2::LoadModel2(path, model.folder, body, progress, budget, moment, &document, variant);
    // Swapping with an empty vector gives the text's memory back before the model is built;
    // clear() would keep the capacity.
    if (!model.binary)
        std::vector<std::uint8_t>().swap(body);
    // A null body tells the parser that there is no container body, which differs from a container
    // whose body is empty.
    ReadVersion1(document, model.binary ? &body : nullptr, ResourceResolver(path, model.folder, budget), progress, model);
    return model;
}

Model LoadModelFromBytes(const std::vector<std::uint8_t>& bytes, const std::string& name, const std::string& folder,
                         ReadBudget* budget, std::optional<double> moment, const std::string& variant)
{
    Model model;
    const LenientReadings lenient(model.lenient);
    model.path = name;
    model.folder = folder;
    model.binary = IsBinaryContainer(bytes);
    // Decided before SplitBinaryContainer, which accepts container version 1 only and would refuse
    // this input.
    if (IsVersion2Container(bytes))
        return gltf2::LoadModel2(name, folder, bytes, {}, budget, moment, nullptr, variant);
    // Declared outside the branch because ReadVersion1 is given a pointer to its body further
    // down.
    BinaryContainer container;
    Json document;
    if (model.binary) {
        // Unlike ReadContainer, this keeps the whole body up to the container's declared length,
        // whatever byteLength says.
        container = SplitBinaryContainer(bytes, name);
        RequireJsonText(container.json.data(), container.json.size(), name);
        document = ParseJsonText(name, container.json.data(), container.json.size(), budget);
        RenameEarlyBodyBuffer(document, name);
    } else {
        const char* text = reinterpret_cast<const char*>(bytes.data());
        RequireJsonText(text, bytes.size(), name);
        document = ParseJsonText(name, text, bytes.size(), budget);
        if (SaysVersion2(document))
            return gltf2::LoadModel2(name, folder, bytes, {}, budget, moment, &document, variant);
    }
    UpgradeFrom08(document, name);
    ReadVersion1(document, model.binary ? &container.body : nullptr, ResourceResolver(name, folder, budget), {}, model);
    return model;
}

} // namespace gltf
