// Unsigned integers read from encoded image headers; the caller makes sure
// that the bytes are there.
#pragma once

#include <cstdint>

inline std::uint32_t Little16(const unsigned char* at)
{
    return at[0] | std::uint32_t(at[1]) << 8;
}

inline std::uint32_t Little32(const unsigned char* at)
{
    return at[0] | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

inline std::uint32_t Big16(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 8 | at[1];
}

inline std::uint32_t Big32(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}
