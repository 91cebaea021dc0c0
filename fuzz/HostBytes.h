// A fuzz input as the host hands bytes over: a heap copy of exactly its own
// length, so that reading past the host's data shows as a heap overflow, and
// a valid pointer even for no bytes at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vexafuzz {

class HostBytes {
public:
    template <typename Iterator>
    HostBytes(Iterator first, Iterator last) : m_bytes(first, last)
    {
    }

    void* Data() { return m_bytes.empty() ? static_cast<void*>(&m_empty) : static_cast<void*>(m_bytes.data()); }
    unsigned int Size() const { return static_cast<unsigned int>(m_bytes.size()); }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint8_t m_empty = 0;
};

} // namespace vexafuzz
