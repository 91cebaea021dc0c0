/*
 * Packs feature tables, batch tables and glTF payloads into the byte layouts of 3D Tiles
 * containers, with gzip and normal-encoding helpers beside them. A writer starts with the 12
 * common header bytes, adds its own fields, then the sections, and patches the total length in
 * last, once the size is known. Header integers come out little-endian on any host, while table
 * values keep the host's byte order.
 */
#include "TileFiles.h"

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace examples {

namespace {

void Put32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// JSON padded with spaces, bodies with zeros, so that what follows starts
// on an 8-byte boundary.
Bytes PaddedJson(const TileJson& json, size_t start)
{
    if (json.empty())
        return {};
    const std::string text = json.dump();
    Bytes out(text.begin(), text.end());
    // The start offset counts because a 28-byte header is not itself a multiple of 8: 21 bytes of
    // JSON end at 49, so 7 spaces carry the next section to 56.
    while ((start + out.size()) % 8 != 0)
        out.push_back(' ');
    return out;
}

Bytes PaddedBody(const Bytes& body)
{
    Bytes out = body;
    while (out.size() % 8 != 0)
        out.push_back(0);
    return out;
}

struct Parts {
    Bytes featureJson, featureBody, batchJson, batchBody;
};

// The batch JSON's padding depends on the sizes of the padded feature sections, so those come
// first. headerSize has to equal the bytes the caller writes ahead of the first section.
Parts Lay(const Table& features, const Table& batch, size_t headerSize)
{
    Parts p;
    p.featureJson = PaddedJson(features.json, headerSize);
    p.featureBody = PaddedBody(features.body);
    p.batchJson = PaddedJson(batch.json, headerSize + p.featureJson.size() + p.featureBody.size());
    p.batchBody = PaddedBody(batch.body);
    return p;
}

void Append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// Overwrites bytes 8 to 11, so the tile must already hold its 12 common bytes, and anything
// appended later needs another call.
void SetLength(Bytes& tile)
{
    const std::uint32_t length = static_cast<std::uint32_t>(tile.size());
    for (int i = 0; i < 4; ++i)
        tile[8 + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

Bytes Start(const char* magic)
{
    Bytes out(magic, magic + 4);
    Put32(out, 1); // version
    Put32(out, 0); // byte length, set at the end
    return out;
}

} // namespace

// The offset is taken after the padding and before the append: with 5 bytes present and an
// alignment of 4, three zeros go in and the entry says 8. The alignment must not be zero. A
// repeated name replaces the JSON entry but leaves the earlier bytes in the body.
void Table::AddBinary(const std::string& name, const void* data, size_t size, size_t alignment,
                      const TileJson& extra)
{
    while (body.size() % alignment != 0)
        body.push_back(0);
    TileJson entry = {{"byteOffset", body.size()}};
    entry.update(extra);
    json[name] = entry;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    body.insert(body.end(), bytes, bytes + size);
}

Bytes B3dm(const Table& features, const Table& batch, const Bytes& glb, B3dmHeader header,
           std::uint32_t legacyBatchLength)
{
    Bytes out = Start("b3dm");
    if (header == B3dmHeader::Current) {
        const Parts p = Lay(features, batch, 28);
        for (const Bytes* b : {&p.featureJson, &p.featureBody, &p.batchJson, &p.batchBody})
            Put32(out, static_cast<std::uint32_t>(b->size()));
        for (const Bytes* b : {&p.featureJson, &p.featureBody, &p.batchJson, &p.batchBody})
            Append(out, *b);
    } else {
        // Early files: no feature table, the batch length in the header.
        const size_t headerSize = header == B3dmHeader::Legacy20 ? 20 : 24;
        const Bytes batchJson = PaddedJson(batch.json, headerSize);
        // Two fields after the 12 common bytes give 20, three give 24. This must agree with
        // headerSize, or the JSON padding ends off the boundary.
        if (header == B3dmHeader::Legacy20) {
            Put32(out, legacyBatchLength);
            Put32(out, static_cast<std::uint32_t>(batchJson.size()));
        } else {
            Put32(out, static_cast<std::uint32_t>(batchJson.size()));
            Put32(out, 0);
            Put32(out, legacyBatchLength);
        }
        Append(out, batchJson);
    }
    Append(out, glb);
    SetLength(out);
    return out;
}

Bytes I3dm(const Table& features, const Table& batch, const Bytes& payload, std::uint32_t gltfFormat)
{
    Bytes out = Start("i3dm");
    const Parts p = Lay(features, batch, 32);
    for (const Bytes* b : {&p.featureJson, &p.featureBody, &p.batchJson, &p.batchBody})
        Put32(out, static_cast<std::uint32_t>(b->size()));
    Put32(out, gltfFormat);
    for (const Bytes* b : {&p.featureJson, &p.featureBody, &p.batchJson, &p.batchBody})
        Append(out, *b);
    Append(out, payload);
    SetLength(out);
    return out;
}

Bytes Pnts(const Table& features, const Table& batch)
{
    Bytes out = Start("pnts");
    const Parts p = Lay(features, batch, 28);
    for (const Bytes* b : {&p.featureJson, &p.featureBody, &p.batchJson, &p.batchBody})
        Put32(out, static_cast<std::uint32_t>(b->size()));
    for (const Bytes* b : {&p.featureJson, &p.featureBody, &p.batchJson, &p.batchBody})
        Append(out, *b);
    SetLength(out);
    return out;
}

Bytes Cmpt(const std::vector<Bytes>& tiles)
{
    Bytes out = Start("cmpt");
    Put32(out, static_cast<std::uint32_t>(tiles.size()));
    // Each inner tile padded to 8 bytes, the padding counted in its length.
    for (const Bytes& tile : tiles) {
        Bytes padded = tile;
        while (padded.size() % 8 != 0)
            padded.push_back(0);
        SetLength(padded);
        Append(out, padded);
    }
    SetLength(out);
    return out;
}

Bytes Gzip(const Bytes& bytes)
{
    z_stream stream{};
    // Adding 16 to the window bits selects the gzip wrapper instead of zlib's own.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib did not start");
    Bytes out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    // Released before the status test so that the throw leaks nothing; total_out stays readable
    // afterwards.
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        throw std::runtime_error("gzip failed");
    out.resize(stream.total_out);
    return out;
}

std::array<std::uint32_t, 2> OctEncode(float x, float y, float z, std::uint32_t range)
{
    const float sum = std::fabs(x) + std::fabs(y) + std::fabs(z);
    float u = x / sum, v = y / sum;
    if (z < 0) {
        // Both folded values need the unfolded pair, hence the copy. Straight down, (0, 0, -1),
        // gives u = v = 1 and so {range, range}; straight up gives the middle, 32768 for a range
        // of 65535.
        const float oldU = u;
        u = (1 - std::fabs(v)) * (oldU < 0 ? -1.0f : 1.0f);
        v = (1 - std::fabs(oldU)) * (v < 0 ? -1.0f : 1.0f);
    }
    auto map = [range](float c) { return static_cast<std::uint32_t>(std::lround((c * 0.5f + 0.5f) * float(range))); };
    return {map(u), map(v)};
}

} // namespace examples
