/*
 * Recognises gzip data by its first two bytes and inflates it with zlib in 64 KiB chunks. Gunzip
 * checks the size before each chunk is appended, so the output never grows past the smaller of the
 * limit and what the budget has left. The budget is charged once, after the whole stream has
 * ended.
 */
#include "Gzip.h"

#include <zlib.h>

#include <algorithm>

namespace tiles {

namespace {

constexpr int kGzipWindow = 15 + 16; // largest window, gzip header expected

} // namespace

bool IsGzip(ByteView bytes)
{
    return bytes.size >= 2 && bytes.data[0] == 0x1f && bytes.data[1] == 0x8b;
}

Bytes Gunzip(ByteView bytes, const std::string& file, size_t limit, gltf::ReadBudget* budget)
{
    // Remembers which bound is the tighter, since that decides who reports the excess. With 1 MiB
    // left in the budget and a limit of 512 MiB, inflating stops at 1 MiB and the budget is named.
    const bool budgetFirst = budget && budget->Left() < limit;
    if (budgetFirst)
        limit = static_cast<size_t>(budget->Left());
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindow) != Z_OK)
        throw gltf::LoadError(file, "gzip data cannot be inflated (zlib did not start)");
    Bytes out;
    std::uint8_t chunk[64 * 1024];
    size_t consumed = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // zlib counts in 32-bit lengths: feed the input in pieces.
        if (stream.avail_in == 0 && consumed < bytes.size) {
            const size_t piece = std::min<size_t>(bytes.size - consumed, 1u << 30);
            stream.next_in = const_cast<Bytef*>(bytes.data + consumed);
            stream.avail_in = static_cast<uInt>(piece);
            consumed += piece;
        }
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - stream.avail_out;
        if (status != Z_OK && status != Z_STREAM_END) {
            // The stream has no destructor to free zlib's state, so each throw after inflateInit2
            // must be preceded by inflateEnd.
            inflateEnd(&stream);
            throw gltf::LoadError(file, status == Z_BUF_ERROR ? "gzip data is cut short" : "gzip data is broken");
        }
        if (out.size() + produced > limit) {
            inflateEnd(&stream);
            if (budgetFirst)
                budget->Take(out.size() + produced, file, "the inflated gzip data");
            throw gltf::LoadError(file, "inflates to more than " + std::to_string(limit >> 20) + " MiB");
        }
        out.insert(out.end(), chunk, chunk + produced);
        // No output, no input waiting and none left to feed means that the end marker can no
        // longer come.
        if (status == Z_OK && produced == 0 && stream.avail_in == 0 && consumed >= bytes.size) {
            inflateEnd(&stream);
            throw gltf::LoadError(file, "gzip data is cut short");
        }
    }
    inflateEnd(&stream);
    if (budget)
        budget->Take(out.size(), file, "the inflated gzip data");
    return out;
}

Bytes InflateIfGzip(Bytes bytes, const std::string& file, size_t limit, gltf::ReadBudget* budget)
{
    if (!IsGzip(ByteView(bytes)))
        return bytes;
    return Gunzip(ByteView(bytes), file, limit, budget);
}

} // namespace tiles
