#!/usr/bin/env python3
"""Writes the image files of tests/fuzzfindings/test_image_limits.cpp.

valid*: small images of every format the library's signature table knows
(but PKM, which the engine cannot decode at all), which must still decode. The rest are headers and data that a codec would
trust: sizes beyond the library's limits, pixel data shorter than its header
declares, compressed data that does not end or inflates too far, and JPEG
Huffman tables no conforming decoder accepts. Each is a few dozen to a few
hundred bytes; run this script from anywhere to write them anew.
bmp-v5-wide-masks.bmp and bmp-v3-wide-masks.bmp are fuzzers' finds (a V5
header, 61 bits a pixel, masks of more than 8 bits; a 56-byte header whose
bit-field masks, read after the header, are wider than 8 bits), as is
hdr-zero-byte-line.hdr (a header line that starts with a zero byte, which the
codec takes for the header's end, then scanline packets of no pixels that it
reads for ever once the data ends) and bmp-unknown-compression.bmp (a
compression value the codec does not know, whose 55 bytes it read as
4096 x 4096 raw pixels); they are not written here.
"""
import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
JPEG = os.path.join(HERE, "..", "textures", "quadrants-300x200.jpg")


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def magick(name, *options):
    """A 16 x 8 gradient written by ImageMagick in the format of `name`."""
    subprocess.run(["convert", "-size", "16x8", "gradient:red-blue", "-depth", "8", *options, os.path.join(HERE, name)], check=True)


# --- TGA -------------------------------------------------------------------
def tga(image_type, width, height, bits, body=b"", map_type=0, map_length=0, map_bits=0):
    header = struct.pack("<BBBHHBHHHHBB", 0, map_type, image_type, 0, map_length, map_bits, 0, 0, width, height,
                         bits, 0)
    return header + body


# --- BMP -------------------------------------------------------------------
def bmp(width, height, bits, body=b"", compression=0):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, 0, 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(body), 0, 0, 14 + len(info)) + info + body


def bmp_v4(width, height, bits, compression, masks, body=b""):
    """A bitmap with the version 4 header (108 bytes), which always carries channel masks."""
    info = struct.pack("<IiiHHIIiiII", 108, width, height, 1, bits, compression, 0, 2835, 2835, 0, 0)
    info += struct.pack("<IIII", *masks) + b"sRGB" + b"\0" * 48
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(body), 0, 0, 14 + len(info)) + info + body


# --- PSD -------------------------------------------------------------------
def psd(width, height, channels, compression, body=b""):
    header = b"8BPS" + struct.pack(">H6xHIIHH", 1, channels, height, width, 8, 3)
    return header + struct.pack(">III", 0, 0, 0) + struct.pack(">H", compression) + body


# --- PIC -------------------------------------------------------------------
def pic(width, height, packet_type, body=b""):
    header = b"\x53\x80\xf6\x34" + struct.pack(">f", 3.71) + b"\0" * 80 + b"PICT"
    header += struct.pack(">HHfHH", width, height, 1.0, 3, 0)
    return header + bytes([0, 8, packet_type, 0xE0]) + body


# --- HDR -------------------------------------------------------------------
def hdr(width, height, body=b""):
    return b"#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n" + b"-Y %d +X %d\n" % (height, width) + body


def hdr_rle_scanline(width):
    """One scanline of run-length packets: each channel one run."""
    line = bytes([2, 2, width >> 8, width & 0xFF])
    for value in (128, 64, 32, 129):
        line += bytes([128 + width, value])
    return line


# --- PNG -------------------------------------------------------------------
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def png(width, height, stream, colour_type=6, interlace=0, extra=b""):
    ihdr = struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, interlace)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", stream) + chunk(b"IEND", b"")


def rgba_rows(width, height):
    return b"".join(b"\0" + bytes([200, 40, 40, 255]) * width for _ in range(height))


def adam7_rows(width, height):
    """Filtered rows of the seven passes, grey pixels."""
    out = b""
    for x0, y0, dx, dy in ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
                           (0, 1, 1, 2)):
        w = (width - x0 + dx - 1) // dx
        h = (height - y0 + dy - 1) // dy
        if w and h:
            out += (b"\0" + b"\x80" * w) * h
    return out


# --- JPEG ------------------------------------------------------------------
def jpeg_segments(data):
    """The segments before the first scan, as (marker, payload), and the rest."""
    at, segments = 2, []
    while True:
        marker = data[at + 1]
        length = struct.unpack(">H", data[at + 2:at + 4])[0]
        if marker == 0xDA:
            return segments, data[at:]
        segments.append((marker, data[at + 4:at + 2 + length]))
        at += 2 + length


def jpeg_join(segments, rest):
    out = b"\xff\xd8"
    for marker, payload in segments:
        out += bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload
    return out + rest


def jpeg_with(change):
    segments, rest = jpeg_segments(open(JPEG, "rb").read())
    return jpeg_join([change(marker, payload) for marker, payload in segments], rest)


def frame_size(width, height):
    def change(marker, payload):
        if marker == 0xC0:
            payload = payload[:1] + struct.pack(">HH", height, width) + payload[5:]
        return marker, payload
    return change


def dc_table(counts, values):
    """Every DC table 0 replaced by one with these code counts and symbols."""
    def change(marker, payload):
        if marker == 0xC4 and payload[0] == 0x00:
            rest = payload[17 + sum(payload[1:17]):]
            payload = b"\x00" + bytes(counts + [0] * (16 - len(counts))) + bytes(values) + rest
        return marker, payload
    return change


# --- DDS -------------------------------------------------------------------
DDS_MIPMAP_COUNT, DDS_DEPTH = 0x20000, 0x800000
DDS_CUBE_MAP, DDS_VOLUME = 0xFE00, 0x200000  # second caps word: a cube map with all six faces; a volume


def dds(width, height, body=b"", fourcc=b"DXT1", bits=0, depth=0, levels=0, caps2=0, dx10=None):
    """A DDS file: block-compressed by `fourcc`, or uncompressed BGRA with `bits` a pixel;
    dx10: the DXGI format of an extension header."""
    if bits:
        pixel_format = struct.pack("<II4sIIIII", 32, 0x41, b"\0" * 4, bits, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    else:
        pixel_format = struct.pack("<II4sIIIII", 32, 0x4, b"DX10" if dx10 else fourcc, 0, 0, 0, 0, 0)
    flags = 0x1007 | (DDS_MIPMAP_COUNT if levels else 0) | (DDS_DEPTH if depth else 0)
    header = struct.pack("<IIIIIII", 124, flags, height, width, 0, depth, levels) + b"\0" * 44 + pixel_format
    header += struct.pack("<IIIII", 0x1000 | (0x400008 if levels else 0), caps2, 0, 0, 0)
    extension = struct.pack("<IIIII", dx10, 3, 0, 1, 0) if dx10 else b""
    return b"DDS " + header + extension + body


def dxt1_blocks(count):
    """Blocks of one colour each: red, as both end points and every index 0."""
    return struct.pack("<HHI", 0xF800, 0xF800, 0) * count


# --- KTX, PKM, ASTC -------------------------------------------------------
KTX_ETC1 = 0x8D64


def ktx(width, height, body, faces=1, levels=1, key_values=0, internal=KTX_ETC1):
    """A KTX file; body: the level size and data that follow the header."""
    fields = (0x04030201, 0, 1, 0, internal, 0x1907, width, height, 0, 0, faces, levels, key_values)
    return b"\xabKTX 11\xbb\r\n\x1a\n" + struct.pack("<13I", *fields) + body


def ktx_level(data):
    return struct.pack("<I", len(data)) + data


def pkm(width, height, body=b""):
    padded = lambda side: (side + 3) // 4 * 4
    return b"PKM 10" + struct.pack(">HHHHH", 0, padded(width), padded(height), width, height) + body


def astc(width, height, body=b"", depth=1, block=(4, 4, 1)):
    side = lambda value: struct.pack("<I", value)[:3]
    return b"\x13\xab\xa1\x5c" + bytes(block) + side(width) + side(height) + side(depth) + body


def main():
    for name, options in (("valid.tga", ["-compress", "RLE"]), ("valid.bmp", ["-type", "TrueColor"]),
                          ("valid.ppm", []), ("valid.pgm", ["-colorspace", "Gray"]), ("valid.psd", []),
                          ("valid.gif", []), ("valid.hdr", [])):
        magick(name, *options)
    write("valid.pic", pic(16, 8, 0, b"\x80\x40\x20" * 16 * 8))
    write("valid-dxt1.dds", dds(16, 8, dxt1_blocks(8)))
    write("valid-bgra.dds", dds(16, 8, bytes([40, 40, 200, 255]) * 16 * 8, bits=32))
    write("valid-rgba-dx10.dds", dds(16, 8, bytes([200, 40, 40, 255]) * 16 * 8, dx10=28))
    write("valid.ktx", ktx(16, 8, ktx_level(b"\0" * 8 * 8)))
    write("valid.astc", astc(16, 8, b"\0" * 16 * 8))
    write("valid-interlaced.png", png(13, 7, zlib.compress(adam7_rows(13, 7)), colour_type=0, interlace=1))

    write("tga-beyond-limits.tga", tga(10, 65535, 65535, 32, b"\xff\0\0\0\0\0"))
    write("tga-rle-short.tga", tga(10, 4096, 4096, 32, b"\xff\0\0\0\0\0"))
    write("tga-raw-short.tga", tga(2, 4096, 4096, 24, b"\0" * 11))
    write("tga-colour-map-short.tga", tga(1, 4, 4, 8, b"\0" * 8, map_type=1, map_length=4096, map_bits=24))
    write("bmp-beyond-limits.bmp", bmp(100000, 2, 24, b"\0" * 16))
    write("bmp-raw-short.bmp", bmp(4096, -4096, 24, b"\0" * 16))
    # Ten bits a channel: the stb codec asserts on masks wider than 8 bits.
    write("bmp-wide-masks.bmp", bmp(2, 2, 32, struct.pack("<III", 0x3FF00000, 0x000FFC00, 0x000003FF) + b"\x55" * 16,
                                    compression=3))
    # A bit depth no decoder knows, with plain 8-bit masks: the stb codec read far past the data.
    write("bmp-bit-depth-unknown.bmp", bmp_v4(4, 4, 2072, 0, (0xFF0000, 0xFF00, 0xFF, 0), b"\0" * 64))
    write("pgm-raw-short.pgm", b"P5\n# comment\n4096 4096\n255\n" + b"\0" * 16)
    write("ppm-beyond-limits.ppm", b"P6 99999999999999999999 2 255\n" + b"\0" * 16)
    write("psd-raw-short.psd", psd(4096, 4096, 3, 0, b"\0" * 16))
    write("psd-rle-short.psd", psd(4096, 4096, 3, 1, b"\0" * 16))
    write("pic-raw-short.pic", pic(4096, 4096, 0, b"\0" * 16))
    # The stb codec converts freed pixels when its decoding fails: an unknown
    # packet type, and mixed runs cut short in the second row.
    write("pic-unknown-packet.pic", pic(16, 16, 0x40, b"\0" * 16))
    write("pic-runs-cut.pic", pic(16, 2, 2, bytes([127 + 16, 1, 2, 3])))
    write("gif-beyond-limits.gif", b"GIF89a" + struct.pack("<HHBBB", 65535, 65535, 0, 0, 0) + b",\0\0\0\0\1\0\1\0\0\2\2D\1\0;")
    write("hdr-beyond-limits.hdr", hdr(40000, 40000, hdr_rle_scanline(16)))
    # Two scanlines declared, one present: the second reads as endless empty packets.
    write("hdr-rle-cut.hdr", hdr(16, 2, hdr_rle_scanline(16)))
    write("hdr-flat-short.hdr", hdr(4, 4096, b"\x80\x40\x20\x81" * 4))
    write("png-beyond-limits.png", png(100000, 1, zlib.compress(b"\0" * 64)))
    write("png-chunk-overlong.png", png(4, 4, zlib.compress(rgba_rows(4, 4)))[:-12] + struct.pack(">I", 1 << 30) + b"tEXt" + b"\0" * 8)
    write("png-stream-cut.png", png(64, 64, zlib.compress(rgba_rows(64, 64))[:-40]))
    write("png-stream-overlong.png", png(4, 4, zlib.compress(rgba_rows(4, 4) * 1000)))
    write("png-stream-corrupt.png", png(4, 4, zlib.compress(rgba_rows(4, 4))[:-4] + b"\0\0\0\0"))
    write("dds-beyond-limits.dds", dds(40000, 40000, dxt1_blocks(2)))
    # 4096 slices of 4096 x 4096: the codec's byte count wraps round to 0.
    write("dds-volume-beyond-limits.dds", dds(4096, 4096, dxt1_blocks(2), depth=4096, caps2=DDS_VOLUME))
    write("dds-cube-beyond-limits.dds", dds(8192, 8192, dxt1_blocks(2), caps2=DDS_CUBE_MAP))
    write("dds-levels-impossible.dds", dds(4, 4, dxt1_blocks(1), levels=0xFFFFFFFF))
    write("dds-dxt-short.dds", dds(8192, 8192, dxt1_blocks(2)))
    write("dds-raw-short.dds", dds(4096, 4096, b"\0" * 16, bits=32))
    write("dds-dx10-short.dds", dds(4096, 4096, b"\0" * 16, dx10=28))
    # Formats the codec refuses, leaking its image description each time: BC1 by its DXGI number,
    # and blue-green-red-alpha masks without the alpha flag.
    write("dds-dx10-format-unknown.dds", dds(16, 8, dxt1_blocks(8), dx10=71))
    # BC5: where the render system cannot draw it, the codec refuses it, leaking as above.
    write("dds-bc5.dds", dds(16, 8, b"\0" * 128, fourcc=b"BC5U"))
    bgra = dds(16, 8, b"\0" * 512, bits=32)
    write("dds-masks-unknown.dds", bgra[:80] + struct.pack("<I", 0x40) + bgra[84:92] +
          struct.pack("<IIII", 0xFF00, 0xFF0000, 0xFF000000, 0xFF) + bgra[108:])
    write("ktx-beyond-limits.ktx", ktx(60000, 60000, ktx_level(b"\0" * 8)))
    write("ktx-faces-beyond-limits.ktx", ktx(8192, 8192, ktx_level(b"\0" * 8), faces=1000))
    # The codec walks four billion levels: half a minute.
    write("ktx-levels-impossible.ktx", ktx(4, 4, ktx_level(b"\0" * 8), levels=0xFFFFFFFF))
    # Key and value data beyond the end: the engine stops the process on an assertion.
    write("ktx-key-values-short.ktx", ktx(4, 4, ktx_level(b"\0" * 8), key_values=0xFFFFFF00))
    write("ktx-short.ktx", ktx(8192, 8192, ktx_level(b"\0" * 8)))
    # A level stating 26688 bytes where 64 fit: the codec copied the data present past the image
    # (a fuzzer's find).
    write("ktx-level-overlong.ktx", ktx(16, 8, struct.pack("<I", 26688) + b"\0" * 69))
    # The engine's codec faults on every PKM file, this valid one too.
    write("pkm-any.pkm", pkm(4, 4, b"\0" * 8))
    # 2^24 - 1 a side: the codec's byte count wraps round to 0.
    write("astc-beyond-limits.astc", astc(0xFFFFFF, 0xFFFFFF, b"\0" * 16))
    write("astc-depth-beyond-limits.astc", astc(4096, 4096, b"\0" * 16, depth=4096))
    write("astc-short.astc", astc(8192, 8192, b"\0" * 16))
    # No ASTC block size: the codec makes an 8192 x 8192 image of no format and no data.
    write("astc-block-unknown.astc", astc(8192, 8192, b"\0" * 16, block=(13, 13, 1)))
    write("jpeg-beyond-limits.jpg", jpeg_with(frame_size(60000, 60000)))
    write("jpeg-scan-short.jpg", jpeg_with(frame_size(8000, 8000)))
    write("jpeg-no-pixels.jpg", jpeg_with(frame_size(300, 0)))
    # Symbol 17 as the DC bit count: the stb codec asserts on it.
    write("jpeg-dc-symbol.jpg", jpeg_with(dc_table([0, 1, 5, 1, 1, 1, 1, 1, 1], [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17])))
    # Two one-bit codes: the second is all ones, which no code may be.
    write("jpeg-all-ones-code.jpg", jpeg_with(dc_table([2], [0, 1])))
    # Twelve symbols counted, two present.
    write("jpeg-symbols-missing.jpg", jpeg_with(dc_table([0, 1, 5, 1, 1, 1, 1, 1, 1], [0, 1])))


if __name__ == "__main__":
    main()
