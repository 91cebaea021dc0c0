// Small glTF 1.0 documents made by the tests themselves: a valid triangle
// model that each case mutates into the fault it checks, and a scratch folder
// to write files into.
#pragma once

#include "gltf/Model.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace viewertest {

using gltf::Json;

// Each whole group of three bytes becomes four characters, and the one or two bytes left over are
// padded with '=' to four. The bytes 4D 61 6E make the 24 bits that split into 19, 22, 5 and 46,
// which is "TWFu". Empty input gives an empty string.
inline std::string EncodeBase64(const std::vector<std::uint8_t>& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Written as i + 2 < size() because size() - 2 would wrap around for fewer than two bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
        for (int s = 18; s >= 0; s -= 6)
            out += alphabet[(v >> s) & 63];
    }
    // Here i is a multiple of three with zero, one or two bytes left. One byte fills two
    // characters, the second with four zero bits at its end: 01 becomes "AQ==".
    if (i + 1 == bytes.size()) {
        const std::uint32_t v = bytes[i] << 16;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const std::uint32_t v = bytes[i] << 16 | bytes[i + 1] << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

inline std::string DataUri(const std::vector<std::uint8_t>& bytes, const char* mime = "application/octet-stream")
{
    return std::string("data:") + mime + ";base64," + EncodeBase64(bytes);
}

// The bytes come from the string's own range, so no terminating zero gets into the URI.
inline std::string TextUri(const std::string& text)
{
    return DataUri(std::vector<std::uint8_t>(text.begin(), text.end()), "text/plain");
}

// Copies the values' memory as it stands, so T must be trivially copyable and the bytes come out
// in the host's order. glTF wants little-endian data, which this gives on a little-endian machine.
template <class T>
void Append(std::vector<std::uint8_t>& out, const std::vector<T>& values)
{
    // The old size marks where the new bytes start, so it is taken before the resize; data() is
    // asked for afterwards because the resize may move the storage.
    const size_t at = out.size();
    out.resize(at + values.size() * sizeof(T));
    std::memcpy(out.data() + at, values.data(), values.size() * sizeof(T));
}

// Bytes of the triangle: 3 float positions (36 bytes) then 3 ushort indices.
inline std::vector<std::uint8_t> TriangleBytes()
{
    std::vector<std::uint8_t> bytes;
    // Positions come first so that both parts are aligned for their components: floats at offset
    // 0, shorts at 36. TriangleModel repeats these offsets and the total of 42 as literals, so a
    // change here needs one there.
    Append(bytes, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});
    Append(bytes, std::vector<std::uint16_t>{0, 1, 2});
    return bytes;
}

// The uniform and attribute names must match the keys of the technique's "uniforms" and
// "attributes" in TriangleModel.
inline const char* kVertexShader =
    "precision highp float;\n"
    "uniform mat4 u_modelViewMatrix;\n"
    "uniform mat4 u_projectionMatrix;\n"
    "attribute vec3 a_position;\n"
    "void main() { gl_Position = u_projectionMatrix * u_modelViewMatrix * vec4(a_position, 1.0); }\n";

// The colour comes from one uniform. The technique's default for it is blue and the material's
// value is red, so a picture shows which of them was used.
inline const char* kFragmentShader =
    "precision highp float;\n"
    "uniform vec4 u_colour;\n"
    "void main() { gl_FragColor = u_colour; }\n";

// A complete, valid single-triangle model with its buffer and shaders in
// data URIs.
inline Json TriangleModel()
{
    const std::vector<std::uint8_t> bytes = TriangleBytes();
    Json j = Json::parse(R"({
      "asset": {"version": "1.0"},
      "scene": "scene0",
      "scenes": {"scene0": {"nodes": ["root"]}},
      "nodes": {"root": {"name": "Root", "meshes": ["tri"], "children": []}},
      "meshes": {"tri": {"primitives": [{"attributes": {"POSITION": "pos"}, "indices": "idx",
                                          "material": "red", "mode": 4}]}},
      "accessors": {
        "pos": {"bufferView": "vertices", "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3",
                "min": [0, 0, 0], "max": [1, 1, 0]},
        "idx": {"bufferView": "indices", "byteOffset": 0, "componentType": 5123, "count": 3, "type": "SCALAR"}
      },
      "bufferViews": {
        "vertices": {"buffer": "buf", "byteOffset": 0, "byteLength": 36, "target": 34962},
        "indices": {"buffer": "buf", "byteOffset": 36, "byteLength": 6, "target": 34963}
      },
      "buffers": {"buf": {"byteLength": 42}},
      "materials": {"red": {"technique": "flat", "values": {"colour": [1, 0, 0, 1]}}},
      "techniques": {"flat": {
        "program": "prog",
        "parameters": {
          "position": {"type": 35665, "semantic": "POSITION"},
          "modelView": {"type": 35676, "semantic": "MODELVIEW"},
          "projection": {"type": 35676, "semantic": "PROJECTION"},
          "colour": {"type": 35666, "value": [0, 0, 1, 1]}
        },
        "attributes": {"a_position": "position"},
        "uniforms": {"u_modelViewMatrix": "modelView", "u_projectionMatrix": "projection", "u_colour": "colour"},
        "states": {"enable": [2929, 2884]}
      }},
      "programs": {"prog": {"attributes": ["a_position"], "vertexShader": "vs", "fragmentShader": "fs"}},
      "shaders": {"vs": {"type": 35633}, "fs": {"type": 35632}}
    })");
    // The URIs are added after parsing because they are encoded at run time. The declared
    // byteLength stays the literal 42 and does not follow the bytes.
    j["buffers"]["buf"]["uri"] = DataUri(bytes);
    j["shaders"]["vs"]["uri"] = TextUri(kVertexShader);
    j["shaders"]["fs"]["uri"] = TextUri(kFragmentShader);
    return j;
}

// A fresh folder under the system's temporary folder, removed afterwards.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
    {
        // The object's address keeps apart folders of the same name that are alive together in one
        // process.
        m_path = std::filesystem::temp_directory_path() /
                 ("vexa-viewer-" + name + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        // A run that ended without its destructor may have left a folder of this very name, so it
        // is emptied first.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    // Paths handed out by the methods below are good only while this object lives.
    ~ScratchFolder() { std::filesystem::remove_all(m_path); }

    // Only joins the names and creates nothing; an absolute `name` would replace the folder
    // altogether.
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& Root() const { return m_path; }

    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path file = m_path / name;
        // Lets `name` hold subfolders, such as "a/b.json".
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        // Built from a range, the string keeps zero bytes inside the data.
        return Write(name, std::string(bytes.begin(), bytes.end()));
    }
    std::string WriteJson(const std::string& name, const Json& document) const { return Write(name, document.dump(2)); }

private:
    std::filesystem::path m_path;
};

// A binary glTF 1.0 container around the JSON content and body.
inline std::vector<std::uint8_t> BinaryContainer(const std::string& json, const std::vector<std::uint8_t>& body,
                                                 std::uint32_t version = 1)
{
    // The header is 20 bytes: the magic and four 32-bit words. With 100 bytes of JSON and a body
    // of 42 the length is 162 and the body starts at 120.
    const std::uint32_t length = static_cast<std::uint32_t>(20 + json.size() + body.size());
    std::vector<std::uint8_t> out{'g', 'l', 'T', 'F'};
    Append(out, std::vector<std::uint32_t>{version, length, static_cast<std::uint32_t>(json.size()), 0});
    out.insert(out.end(), json.begin(), json.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

} // namespace viewertest
