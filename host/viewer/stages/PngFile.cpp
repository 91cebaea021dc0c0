/*
 * Encodes an RGB picture as a PNG in memory and writes it to a file in one go. EncodePng puts the
 * signature first, then the header, one chunk with the deflated rows and the end chunk, each
 * framed by PutChunk. WritePng opens the file only once the encoding has succeeded, so a failure
 * in zlib leaves an existing file untouched.
 */
#include "PngFile.h"

#include "ExitCodes.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>

namespace viewer {

namespace {

// Most significant byte first, as PNG stores its integers: 640 goes out as 00 00 02 80.
void PutUint32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk: its length, type, data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data, size_t length)
{
    PutUint32(out, static_cast<std::uint32_t>(length));
    // Kept as an index, not a pointer, because the inserts below may move the vector's storage.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    // The 4 added takes in the type; the length field in front is not part of the sum.
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(length + 4));
    PutUint32(out, static_cast<std::uint32_t>(crc));
}

// The rows, each after its filter byte (none), deflated at zlib's fastest
// level: a rendered picture of a few flat colours compresses well without
// more effort, and the encoding stays a small part of the run.
std::vector<std::uint8_t> Deflated(const std::vector<std::uint8_t>& rgb, int width, int height)
{
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<std::uint8_t> filtered;
    // One byte more for each row: a 2 x 2 picture has rows of 6 bytes and gives 14 in all. `rgb`
    // must hold at least width * height * 3 bytes, as the rows are copied without a check.
    filtered.reserve((row + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        filtered.push_back(0);
        const auto start = rgb.begin() + static_cast<long>(row * static_cast<size_t>(y));
        filtered.insert(filtered.end(), start, start + static_cast<long>(row));
    }
    // An upper bound to allocate by; compress2 puts the real size into `length`, and the resize
    // below cuts the unused tail off.
    uLongf length = compressBound(static_cast<uLong>(filtered.size()));
    std::vector<std::uint8_t> out(length);
    if (compress2(out.data(), &length, filtered.data(), static_cast<uLong>(filtered.size()), Z_BEST_SPEED) != Z_OK)
        throw ViewerError(kExitOutput, "cannot encode the picture as PNG: zlib refused it");
    out.resize(length);
    return out;
}

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgb, int width, int height)
{
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutUint32(header, static_cast<std::uint32_t>(width));
    PutUint32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, adaptive filters, no interlace
    const std::vector<std::uint8_t> pixels = Deflated(rgb, width, height);
    std::vector<std::uint8_t> out(kSignature, kSignature + sizeof kSignature);
    // The 64 covers what surrounds the pixels: 12 bytes of framing for each of three chunks and 13
    // of header make 49.
    out.reserve(out.size() + pixels.size() + 64);
    PutChunk(out, "IHDR", header.data(), header.size());
    PutChunk(out, "IDAT", pixels.data(), pixels.size());
    PutChunk(out, "IEND", nullptr, 0);
    return out;
}

} // namespace

void WritePng(const std::string& path, const std::vector<std::uint8_t>& rgb, int width, int height)
{
    const std::vector<std::uint8_t> bytes = EncodePng(rgb, width, height);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw ViewerError(kExitOutput, path + ": cannot write the picture");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // Checked after the close, since buffered bytes may fail to reach the disk only then. What was
    // written of the picture is removed, so no truncated file stays behind.
    if (!out) {
        std::remove(path.c_str());
        throw ViewerError(kExitOutput, path + ": cannot write the picture");
    }
}

} // namespace viewer
