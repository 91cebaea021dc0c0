#include "textures/TextureContainers.h"

#include "textures/ByteReading.h"
#include "textures/ImageLimits.h"

#include <algorithm>
#include <cstdint>

namespace {

using Count = std::uint64_t;

// How a format stores pixels: blocks of blockWidth x blockHeight pixels in
// `bytes` bytes each (1 x 1 for uncompressed pixels). No bytes: a format the
// codec refuses by itself.
struct Layout {
    Count blockWidth;
    Count blockHeight;
    Count bytes;
};

constexpr Layout kUnknownLayout{1, 1, 0};

Layout Pixels(Count bytes)
{
    return {1, 1, bytes};
}

Layout Blocks(Count bytes)
{
    return {4, 4, bytes};
}

// The bytes of one face and slice of the top level; the size is within the
// limits, so nothing overflows.
Count TopLevelBytes(Count width, Count height, const Layout& layout)
{
    const Count across = (width + layout.blockWidth - 1) / layout.blockWidth;
    const Count down = (height + layout.blockHeight - 1) / layout.blockHeight;
    return across * down * layout.bytes;
}

Count BytesFrom(std::size_t size, Count offset)
{
    return offset < size ? size - offset : 0;
}

// What every container shares: the size with its faces and slices, the
// mipmap levels (0 when the header declares none) and the top level's data.
const char* Measure(Count width, Count height, Count depth, Count faces, Count levels, const Layout& layout,
                    Count present)
{
    if (const char* refusal = DeclaredVolumeRefusal(width, height, depth, faces))
        return refusal;
    if (levels > FullMipLevels(std::max({width, height, depth})))
        return kImageTooManyLevels;
    return faces * depth * TopLevelBytes(width, height, layout) > present ? kImageCutShort : nullptr;
}

// --- DDS ---------------------------------------------------------------------

constexpr std::size_t kDdsHeaderEnd = 128; // magic and header
constexpr std::size_t kDdsExtendedHeaderEnd = 148;

constexpr std::uint32_t kDdsMipCountGiven = 0x20000; // header flags
constexpr std::uint32_t kDdsHasMipmaps = 0x400000;   // first caps word
constexpr std::uint32_t kDdsCubeMap = 0x200;         // second caps word
constexpr std::uint32_t kDdsVolume = 0x200000;
constexpr std::uint32_t kDdsFourCC = 0x4; // pixel format flags

constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
           std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

// Pixel formats named by a DX10 extension header's DXGI number, by range.
struct DxgiRange {
    std::uint32_t first;
    std::uint32_t last;
    Layout layout;
};

const DxgiRange kDxgiLayouts[] = {
    {1, 4, {1, 1, 16}},   {5, 8, {1, 1, 12}},   {9, 22, {1, 1, 8}},   {23, 47, {1, 1, 4}},
    {48, 59, {1, 1, 2}},  {60, 65, {1, 1, 1}},  {67, 69, {1, 1, 4}},  {70, 72, {4, 4, 8}},
    {73, 78, {4, 4, 16}}, {79, 81, {4, 4, 8}},  {82, 84, {4, 4, 16}}, {85, 86, {1, 1, 2}},
    {87, 93, {1, 1, 4}},  {94, 99, {4, 4, 16}}, {115, 115, {1, 1, 2}},
};

Layout DxgiLayout(std::uint32_t format)
{
    for (const DxgiRange& range : kDxgiLayouts)
        if (format >= range.first && format <= range.last)
            return range.layout;
    return kUnknownLayout;
}

Layout FourCCLayout(std::uint32_t code)
{
    switch (code) {
    case FourCC("DXT1"): case FourCC("ATI1"): case FourCC("BC4U"): case FourCC("BC4S"):
        return Blocks(8);
    case FourCC("DXT2"): case FourCC("DXT3"): case FourCC("DXT4"): case FourCC("DXT5"):
    case FourCC("ATI2"): case FourCC("BC5U"): case FourCC("BC5S"):
        return Blocks(16);
    // Direct3D format numbers stored in place of a code.
    case 111:
        return Pixels(2);
    case 112: case 114:
        return Pixels(4);
    case 36: case 110: case 113: case 115:
        return Pixels(8);
    case 116:
        return Pixels(16);
    default:
        return kUnknownLayout;
    }
}

} // namespace

const char* DdsRefusal(const unsigned char* data, std::size_t size)
{
    if (size < kDdsHeaderEnd)
        return kImageCutShort;
    const std::uint32_t flags = Little32(data + 8);
    const Count height = Little32(data + 12);
    const Count width = Little32(data + 16);
    const std::uint32_t caps = Little32(data + 108);
    const std::uint32_t caps2 = Little32(data + 112);
    // The codec reads the depth of volumes only and the level count only
    // where the header says it is given.
    const Count depth = (caps2 & kDdsVolume) ? Little32(data + 24) : 1;
    const Count faces = (caps2 & kDdsCubeMap) ? 6 : 1;
    const Count levels = ((flags & kDdsMipCountGiven) || (caps & kDdsHasMipmaps)) ? Little32(data + 28) : 0;

    std::size_t dataStart = kDdsHeaderEnd;
    Layout layout = kUnknownLayout;
    if (Little32(data + 80) & kDdsFourCC) {
        const std::uint32_t code = Little32(data + 84);
        if (code == FourCC("DX10")) {
            if (size < kDdsExtendedHeaderEnd)
                return kImageCutShort;
            layout = DxgiLayout(Little32(data + 128));
            dataStart = kDdsExtendedHeaderEnd;
        } else {
            layout = FourCCLayout(code);
        }
    } else {
        // Uncompressed pixels of the given bit count, whatever their masks.
        layout = Pixels((Count(Little32(data + 88)) + 7) / 8);
    }
    return Measure(width, height, depth, faces, levels, layout, BytesFrom(size, dataStart));
}

// --- KTX ---------------------------------------------------------------------

namespace {

constexpr std::size_t kKtxHeaderEnd = 64;
constexpr std::uint32_t kKtxByteOrder = 0x04030201;

// The codec reads KTX files of either byte order.
struct KtxFields {
    const unsigned char* data;
    bool bigEndian;

    Count operator[](std::size_t offset) const
    {
        return bigEndian ? Big32(data + offset) : Little32(data + offset);
    }
};

// The ASTC block sizes, in the order of their GL format numbers.
const Layout kAstcLayouts[] = {
    {4, 4, 16},  {5, 4, 16},  {5, 5, 16},  {6, 5, 16},   {6, 6, 16},   {8, 5, 16},    {8, 6, 16},
    {8, 8, 16},  {10, 5, 16}, {10, 6, 16}, {10, 8, 16},  {10, 10, 16}, {12, 10, 16}, {12, 12, 16},
};
constexpr std::uint32_t kAstcFormatCount = sizeof(kAstcLayouts) / sizeof(kAstcLayouts[0]);

// By the GL internal format; the codec takes every format it does not name
// as ETC1 (eight bytes a block of 4 x 4), as it does the ETC family.
Layout KtxLayout(Count format)
{
    switch (format) {
    case 0x83F2: case 0x83F3: case 0x8C4E: case 0x8C4F: // DXT3, DXT5 and their sRGB forms
        return Blocks(16);
    default:
        break;
    }
    for (Count first : {Count(0x93B0), Count(0x93D0)}) // linear and sRGB ASTC
        if (format >= first && format < first + kAstcFormatCount)
            return kAstcLayouts[format - first];
    return Blocks(8);
}

} // namespace

const char* KtxRefusal(const unsigned char* data, std::size_t size)
{
    if (size < kKtxHeaderEnd)
        return kImageCutShort;
    const KtxFields field{data, Big32(data + 12) == kKtxByteOrder};
    // The codec makes a 2D image of the first slice and array element;
    // every face it reads.
    const Count width = field[36];
    const Count height = field[40];
    const Count faces = field[52];
    const Count levels = field[56];
    // Key and value data, then each level's size ahead of its data.
    const Count dataStart = kKtxHeaderEnd + field[60] + 4;
    if (dataStart > size)
        return kImageCutShort;
    return Measure(width, height, 1, faces, levels, KtxLayout(field[28]), BytesFrom(size, dataStart));
}

const char* PkmRefusal(const unsigned char*, std::size_t)
{
    // The engine's ETC codec stops the process on every PKM file, valid ones
    // included: it faults in the engine's decoding step that follows it.
    return kImageFormatUnsafe;
}

// --- ASTC --------------------------------------------------------------------

namespace {

constexpr std::size_t kAstcHeaderEnd = 16;

Count Little24(const unsigned char* at)
{
    return at[0] | Count(at[1]) << 8 | Count(at[2]) << 16;
}

} // namespace

const char* AstcRefusal(const unsigned char* data, std::size_t size)
{
    if (size < kAstcHeaderEnd)
        return kImageCutShort;
    const Layout* layout = nullptr;
    for (const Layout& known : kAstcLayouts)
        if (known.blockWidth == data[4] && known.blockHeight == data[5])
            layout = &known;
    // Any other block size, and every 3D one, the codec decodes into an
    // image with no pixel format and no data but the declared size.
    if (!layout || data[6] != 1)
        return kImageUnsafeLayout;
    return Measure(Little24(data + 7), Little24(data + 10), Little24(data + 13), 1, 0, *layout,
                   BytesFrom(size, kAstcHeaderEnd));
}
