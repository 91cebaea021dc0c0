#include "textures/TextureContainers.h"

#include "textures/ByteReading.h"
#include "textures/ImageLimits.h"

#include <OgrePixelFormat.h>

#include <algorithm>
#include <cstdint>

namespace {

using Count = std::uint64_t;

Count BytesFrom(std::size_t size, Count offset)
{
    return offset < size ? size - offset : 0;
}

// The bytes the codec gives one face and slice of a level, in the pixel
// format it decodes into; the size is within the limits, so nothing overflows.
Count LevelBytes(Count width, Count height, Ogre::PixelFormat format)
{
    return Ogre::PixelUtil::getMemorySize(static_cast<Ogre::uint32>(width), static_cast<Ogre::uint32>(height), 1,
                                          format);
}

// What every container shares: the size with its faces and slices, the
// mipmap levels (0 when the header declares none) and the top level's data.
const char* Measure(Count width, Count height, Count depth, Count faces, Count levels, Ogre::PixelFormat format,
                    Count present)
{
    if (const char* refusal = DeclaredVolumeRefusal(width, height, depth, faces))
        return refusal;
    if (levels > FullMipLevels(std::max({width, height, depth})))
        return kImageTooManyLevels;
    return faces * depth * LevelBytes(width, height, format) > present ? kImageCutShort : nullptr;
}

template <class Key>
struct Named {
    Key key;
    Ogre::PixelFormat format;
};

// The pixel format the codec takes for a key, or PF_UNKNOWN.
template <class Key, std::size_t N>
Ogre::PixelFormat Lookup(const Named<Key> (&table)[N], Key key)
{
    for (const Named<Key>& entry : table)
        if (entry.key == key)
            return entry.format;
    return Ogre::PF_UNKNOWN;
}

// --- DDS ---------------------------------------------------------------------
//
// The engine's DDS codec leaks its image description when it refuses a pixel
// format, so every format it does not decode is refused here instead. The
// tables hold what it decodes, as measured on the engine.

constexpr std::size_t kDdsHeaderEnd = 128; // magic and header
constexpr std::size_t kDdsExtendedHeaderEnd = 148;

constexpr std::uint32_t kDdsMipCountGiven = 0x20000; // header flags
constexpr std::uint32_t kDdsHasMipmaps = 0x400000;   // first caps word
constexpr std::uint32_t kDdsCubeMap = 0x200;         // second caps word
constexpr std::uint32_t kDdsVolume = 0x200000;
constexpr std::uint32_t kDdsHasAlpha = 0x1; // pixel format flags
constexpr std::uint32_t kDdsFourCC = 0x4;

constexpr std::uint32_t FourCC(const char (&code)[5])
{
    return std::uint32_t(std::uint8_t(code[0])) | std::uint32_t(std::uint8_t(code[1])) << 8 |
           std::uint32_t(std::uint8_t(code[2])) << 16 | std::uint32_t(std::uint8_t(code[3])) << 24;
}

// Codes, and Direct3D format numbers stored in their place.
const Named<std::uint32_t> kFourCCFormats[] = {
    {FourCC("DXT1"), Ogre::PF_DXT1},      {FourCC("DXT2"), Ogre::PF_DXT2},      {FourCC("DXT3"), Ogre::PF_DXT3},
    {FourCC("DXT4"), Ogre::PF_DXT4},      {FourCC("DXT5"), Ogre::PF_DXT5},      {FourCC("ATI1"), Ogre::PF_BC4_UNORM},
    {FourCC("BC4U"), Ogre::PF_BC4_UNORM}, {FourCC("BC4S"), Ogre::PF_BC4_SNORM}, {FourCC("ATI2"), Ogre::PF_BC5_UNORM},
    {FourCC("BC5U"), Ogre::PF_BC5_UNORM}, {FourCC("BC5S"), Ogre::PF_BC5_SNORM}, {111, Ogre::PF_FLOAT16_R},
    {112, Ogre::PF_FLOAT16_GR},           {113, Ogre::PF_FLOAT16_RGBA},         {114, Ogre::PF_FLOAT32_R},
    {115, Ogre::PF_FLOAT32_GR},           {116, Ogre::PF_FLOAT32_RGBA},
};

// DXGI format numbers of the DX10 extension header.
const Named<std::uint32_t> kDxgiFormats[] = {
    {2, Ogre::PF_FLOAT32_RGBA},       {3, Ogre::PF_R32G32B32A32_UINT},  {4, Ogre::PF_R32G32B32A32_SINT},
    {6, Ogre::PF_FLOAT32_RGB},        {7, Ogre::PF_R32G32B32_UINT},     {8, Ogre::PF_R32G32B32_SINT},
    {10, Ogre::PF_FLOAT16_RGBA},      {12, Ogre::PF_R16G16B16A16_UINT}, {13, Ogre::PF_R16G16B16A16_SNORM},
    {14, Ogre::PF_R16G16B16A16_SINT}, {16, Ogre::PF_FLOAT32_GR},        {17, Ogre::PF_R32G32_UINT},
    {18, Ogre::PF_R32G32_SINT},       {24, Ogre::PF_A2B10G10R10},       {25, Ogre::PF_A2B10G10R10},
    {26, Ogre::PF_R11G11B10_FLOAT},   {28, Ogre::PF_A8B8G8R8},          {29, Ogre::PF_A8B8G8R8},
    {30, Ogre::PF_R8G8B8A8_UINT},     {31, Ogre::PF_R8G8B8A8_SNORM},    {32, Ogre::PF_R8G8B8A8_SINT},
    {34, Ogre::PF_FLOAT16_GR},        {35, Ogre::PF_SHORT_GR},          {36, Ogre::PF_R16G16_UINT},
    {37, Ogre::PF_R16G16_SNORM},      {38, Ogre::PF_R16G16_SINT},       {41, Ogre::PF_FLOAT32_R},
    {42, Ogre::PF_R32_UINT},          {43, Ogre::PF_R32_SINT},          {49, Ogre::PF_R8G8_UINT},
    {50, Ogre::PF_R8G8_UINT},         {52, Ogre::PF_R8G8_SINT},         {54, Ogre::PF_FLOAT16_R},
    {56, Ogre::PF_L16},               {57, Ogre::PF_R16_UINT},          {58, Ogre::PF_R16_SNORM},
    {59, Ogre::PF_R16_SINT},          {61, Ogre::PF_R8},                {62, Ogre::PF_R8_UINT},
    {63, Ogre::PF_R8_SNORM},          {64, Ogre::PF_R8_SINT},           {65, Ogre::PF_A8},
    {80, Ogre::PF_BC4_UNORM},         {81, Ogre::PF_BC4_SNORM},         {83, Ogre::PF_BC5_UNORM},
    {84, Ogre::PF_BC5_SNORM},         {85, Ogre::PF_R5G6B5},            {86, Ogre::PF_A1R5G5B5},
    {87, Ogre::PF_A8R8G8B8},          {88, Ogre::PF_X8R8G8B8},          {95, Ogre::PF_BC6H_UF16},
    {96, Ogre::PF_BC6H_SF16},         {98, Ogre::PF_BC7_UNORM},         {99, Ogre::PF_BC7_UNORM},
};

// Uncompressed pixels: the first engine format of the bit count and channel
// masks, the alpha mask counting only where the flags say there is alpha
// (else a format without alpha bits matches), as the codec searches.
Ogre::PixelFormat MaskedFormat(const unsigned char* pixelFormat)
{
    const std::uint32_t flags = Little32(pixelFormat + 4);
    const unsigned bits = Little32(pixelFormat + 12);
    const Ogre::uint64 red = Little32(pixelFormat + 16), green = Little32(pixelFormat + 20),
                       blue = Little32(pixelFormat + 24);
    const Ogre::uint64 alpha = (flags & kDdsHasAlpha) ? Little32(pixelFormat + 28) : 0;
    for (int candidate = Ogre::PF_UNKNOWN + 1; candidate < Ogre::PF_COUNT; ++candidate) {
        const auto format = static_cast<Ogre::PixelFormat>(candidate);
        if (Ogre::PixelUtil::getNumElemBits(format) != bits)
            continue;
        Ogre::uint64 masks[4];
        int depths[4];
        Ogre::PixelUtil::getBitMasks(format, masks);
        Ogre::PixelUtil::getBitDepths(format, depths);
        if (masks[0] == red && masks[1] == green && masks[2] == blue &&
            (masks[3] == alpha || (alpha == 0 && depths[3] == 0)))
            return format;
    }
    return Ogre::PF_UNKNOWN;
}

} // namespace

const char* DdsRefusal(const unsigned char* data, std::size_t size)
{
    if (size < kDdsHeaderEnd)
        return kImageCutShort;
    const std::uint32_t flags = Little32(data + 8);
    const Count height = Little32(data + 12);
    const Count width = Little32(data + 16);
    const unsigned char* pixelFormat = data + 76;
    const std::uint32_t caps = Little32(data + 108);
    const std::uint32_t caps2 = Little32(data + 112);
    // The codec reads the depth of volumes only and the level count only
    // where the header says it is given.
    const Count depth = (caps2 & kDdsVolume) ? Little32(data + 24) : 1;
    const Count faces = (caps2 & kDdsCubeMap) ? 6 : 1;
    const Count levels = ((flags & kDdsMipCountGiven) || (caps & kDdsHasMipmaps)) ? Little32(data + 28) : 0;

    std::size_t dataStart = kDdsHeaderEnd;
    Ogre::PixelFormat format = Ogre::PF_UNKNOWN;
    if (Little32(pixelFormat + 4) & kDdsFourCC) {
        const std::uint32_t code = Little32(pixelFormat + 8);
        if (code == FourCC("DX10")) {
            if (size < kDdsExtendedHeaderEnd)
                return kImageCutShort;
            format = Lookup(kDxgiFormats, Little32(data + 128));
            dataStart = kDdsExtendedHeaderEnd;
        } else {
            format = Lookup(kFourCCFormats, code);
        }
    } else {
        format = MaskedFormat(pixelFormat);
    }
    if (format == Ogre::PF_UNKNOWN)
        return kImagePixelFormatUnknown;
    // The codec decompresses DXT where the render system cannot draw it, and
    // refuses (leaking) other block formats the render system lacks; the
    // library refuses block-compressed pixels after decoding in any case.
    if (Ogre::PixelUtil::isCompressed(format) && (format < Ogre::PF_DXT1 || format > Ogre::PF_DXT5))
        return kImageBlockCompressed;
    return Measure(width, height, depth, faces, levels, format, BytesFrom(size, dataStart));
}

// --- KTX ---------------------------------------------------------------------

namespace {

constexpr std::size_t kKtxHeaderEnd = 64;
constexpr std::uint32_t kGlAstcFirst = 0x93B0; // GL_COMPRESSED_RGBA_ASTC_4x4, then 5x4 ... 12x12

// The ASTC formats in the order of their GL numbers and of the engine's.
const Ogre::PixelFormat kAstcFormats[] = {
    Ogre::PF_ASTC_RGBA_4X4_LDR,   Ogre::PF_ASTC_RGBA_5X4_LDR,   Ogre::PF_ASTC_RGBA_5X5_LDR,
    Ogre::PF_ASTC_RGBA_6X5_LDR,   Ogre::PF_ASTC_RGBA_6X6_LDR,   Ogre::PF_ASTC_RGBA_8X5_LDR,
    Ogre::PF_ASTC_RGBA_8X6_LDR,   Ogre::PF_ASTC_RGBA_8X8_LDR,   Ogre::PF_ASTC_RGBA_10X5_LDR,
    Ogre::PF_ASTC_RGBA_10X6_LDR,  Ogre::PF_ASTC_RGBA_10X8_LDR,  Ogre::PF_ASTC_RGBA_10X10_LDR,
    Ogre::PF_ASTC_RGBA_12X10_LDR, Ogre::PF_ASTC_RGBA_12X12_LDR,
};
constexpr std::uint32_t kAstcFormatCount = sizeof(kAstcFormats) / sizeof(kAstcFormats[0]);

// GL internal formats the codec names; it takes every other as ETC1.
const Named<std::uint32_t> kGlFormats[] = {
    {0x83F1, Ogre::PF_DXT1},        {0x83F2, Ogre::PF_DXT3},
    {0x83F3, Ogre::PF_DXT5},        {0x87EE, Ogre::PF_ATC_RGBA_INTERPOLATED_ALPHA},
    {0x8C92, Ogre::PF_ATC_RGB},     {0x8C93, Ogre::PF_ATC_RGBA_EXPLICIT_ALPHA},
    {0x8C00, Ogre::PF_PVRTC_RGB4},  {0x8C01, Ogre::PF_PVRTC_RGB2},
    {0x8C02, Ogre::PF_PVRTC_RGBA4}, {0x8C03, Ogre::PF_PVRTC_RGBA2},
    {0x9274, Ogre::PF_ETC2_RGB8},   {0x9276, Ogre::PF_ETC2_RGB8A1},
    {0x9278, Ogre::PF_ETC2_RGBA8},
};

Ogre::PixelFormat KtxFormat(std::uint32_t glFormat)
{
    if (glFormat >= kGlAstcFirst && glFormat < kGlAstcFirst + kAstcFormatCount)
        return kAstcFormats[glFormat - kGlAstcFirst];
    const Ogre::PixelFormat named = Lookup(kGlFormats, glFormat);
    return named == Ogre::PF_UNKNOWN ? Ogre::PF_ETC1_RGB8 : named;
}

// Each level starts with its size, and the codec copies that many bytes for
// each face into the level's place, whatever the place holds: a size beyond
// the level's would write past the image.
const char* LevelSizeRefusal(const unsigned char* data, std::size_t size, Count at, Count width, Count height,
                             Count faces, Count levels, Ogre::PixelFormat format)
{
    for (Count level = 0; level < std::max<Count>(levels, 1) && at + 4 <= size; ++level) {
        const Count stated = Little32(data + at);
        if (stated > LevelBytes(std::max<Count>(width >> level, 1), std::max<Count>(height >> level, 1), format))
            return kImageLevelOverlong;
        at += 4 + faces * stated;
    }
    return nullptr;
}

} // namespace

const char* KtxRefusal(const unsigned char* data, std::size_t size)
{
    if (size < kKtxHeaderEnd)
        return kImageCutShort;
    // The codec reads every field little-endian, whatever the file's byte
    // order, and makes a 2D image of the first slice and array element;
    // every face it reads.
    const Count width = Little32(data + 36);
    const Count height = Little32(data + 40);
    const Count faces = Little32(data + 52);
    const Count levels = Little32(data + 56);
    const Ogre::PixelFormat format = KtxFormat(Little32(data + 28));
    // Key and value data, then each level's size ahead of its data.
    const Count levelsStart = kKtxHeaderEnd + Count(Little32(data + 60));
    if (levelsStart + 4 > size)
        return kImageCutShort;
    if (const char* refusal = Measure(width, height, 1, faces, levels, format, BytesFrom(size, levelsStart + 4)))
        return refusal;
    return LevelSizeRefusal(data, size, levelsStart, width, height, faces, levels, format);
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

// The block sizes, in the order of kAstcFormats.
const unsigned char kAstcBlocks[][2] = {
    {4, 4}, {5, 4}, {5, 5}, {6, 5}, {6, 6}, {8, 5}, {8, 6}, {8, 8}, {10, 5}, {10, 6}, {10, 8}, {10, 10}, {12, 10}, {12, 12},
};

Count Little24(const unsigned char* at)
{
    return at[0] | Count(at[1]) << 8 | Count(at[2]) << 16;
}

} // namespace

const char* AstcRefusal(const unsigned char* data, std::size_t size)
{
    if (size < kAstcHeaderEnd)
        return kImageCutShort;
    // Any other block size, and every 3D one, the codec decodes into an
    // image with no pixel format and no data but the declared size.
    Ogre::PixelFormat format = Ogre::PF_UNKNOWN;
    for (std::uint32_t i = 0; i < kAstcFormatCount; ++i)
        if (kAstcBlocks[i][0] == data[4] && kAstcBlocks[i][1] == data[5] && data[6] == 1)
            format = kAstcFormats[i];
    if (format == Ogre::PF_UNKNOWN)
        return kImageUnsafeLayout;
    return Measure(Little24(data + 7), Little24(data + 10), Little24(data + 13), 1, 0, format,
                   BytesFrom(size, kAstcHeaderEnd));
}
