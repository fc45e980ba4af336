// Bounds-checked reads of little- and big-endian fields from a byte span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace render3d {

// A view that does not own its bytes, so they must outlive it. Only Has tests bounds; the field
// reads index directly, so callers ask Has first.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : m_bytes(bytes) { }

    // Subtracting avoids the wrap that offset + count could suffer. With 10 bytes, offset 8 and
    // count 3 fail, as 3 > 2.
    bool Has(size_t offset, size_t count) const { return offset <= m_bytes.size() && count <= m_bytes.size() - offset; }
    uint16_t Le16(size_t o) const { return uint16_t(m_bytes[o] | (m_bytes[o + 1] << 8)); }
    uint32_t Le32(size_t o) const
    {
        // Widened before shifting, since a high byte shifted by 24 would not fit a signed int.
        return uint32_t(m_bytes[o]) | (uint32_t(m_bytes[o + 1]) << 8) | (uint32_t(m_bytes[o + 2]) << 16) | (uint32_t(m_bytes[o + 3]) << 24);
    }
    uint32_t Be32(size_t o) const
    {
        return (uint32_t(m_bytes[o]) << 24) | (uint32_t(m_bytes[o + 1]) << 16) | (uint32_t(m_bytes[o + 2]) << 8) | uint32_t(m_bytes[o + 3]);
    }
    uint8_t At(size_t o) const { return m_bytes[o]; }
    size_t Size() const { return m_bytes.size(); }
    std::span<const uint8_t> Bytes() const { return m_bytes; }

private:
    std::span<const uint8_t> m_bytes;
};

}  // namespace render3d
