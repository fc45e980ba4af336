// A device-independent bitmap in one block: the 40-byte information header, the colour
// table (blue, green, red, 0 per entry) and the pixel rows, bottom row first, each row
// padded to a multiple of 4 bytes. Readers and writers of BMP files meet here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit/QkExport.h"
#include "picture/ByteStreams.h"
#include "win32/Result.h"

namespace picture {

using vok::Error;
using vok::Result;
using vok::Status;
using vok::Success;

constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint16_t kBmpType = 0x4D42; // "BM"

struct QK_EXPORT BmpFileHeader {
    uint16_t type = kBmpType;
    uint32_t size = 0;
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t offset = 0;

    static BmpFileHeader Parse(const uint8_t* bytes);
    void Store(uint8_t* bytes) const;
};

struct QK_EXPORT BmpInfoHeader {
    uint32_t size = kBmpInfoHeaderSize;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;

    static BmpInfoHeader Parse(const uint8_t* bytes);
    void Store(uint8_t* bytes) const;
};

// Bytes per pixel row of a DIB: ((bits × width + 31) / 32) × 4.
inline uint64_t DibStride(uint32_t bitCount, uint32_t width) { return (uint64_t(bitCount) * width + 31) / 32 * 4; }

class QK_EXPORT PackedDib {
public:
    PackedDib() = default;
    // Header, colour table and rows as one block; the caller has checked the layout.
    explicit PackedDib(std::vector<uint8_t> bytes)
        : m_bytes(std::move(bytes))
    {
    }

    // A zeroed DIB of the given size and depth with room for colours table entries.
    static PackedDib Make(uint32_t width, uint32_t height, uint16_t bitCount, uint32_t colours);

    bool Empty() const { return m_bytes.size() < kBmpInfoHeaderSize; }
    BmpInfoHeader Header() const;
    uint32_t Width() const;
    uint32_t Height() const;
    uint16_t BitCount() const;
    uint32_t Stride() const { return uint32_t(DibStride(BitCount(), Width())); }
    // The colours-used field when set, else 2, 16 or 256 for 1, 4 or 8 bits, else 0.
    uint32_t ColorCount() const;
    uint8_t* ColorTable() { return m_bytes.data() + kBmpInfoHeaderSize; }
    const uint8_t* ColorTable() const { return m_bytes.data() + kBmpInfoHeaderSize; }
    uint8_t* Bits() { return ColorTable() + 4 * ColorCount(); }
    const uint8_t* Bits() const { return ColorTable() + 4 * ColorCount(); }
    // Row y counted from the bottom, as stored.
    uint8_t* Row(uint32_t y) { return Bits() + size_t(y) * Stride(); }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> Release() { return std::move(m_bytes); }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads a BMP file. Every size the headers give is checked against the bytes that are
// there; top-down files are turned bottom-up and longer information headers cut to 40
// bytes, so the result always has the layout above.
QK_EXPORT Result<PackedDib> ReadBmp(ByteSource& source, BmpFileHeader* fileHeader = nullptr);

// The colour count of a packed DIB's header as it stands (0 when it is too short).
QK_EXPORT uint32_t DibColorCount(const uint8_t* header, size_t size);

// The 54 header bytes of a 24-bit BMP file whose pixels follow directly.
QK_EXPORT std::string Bmp24Headers(uint32_t width, uint32_t height);

// Writes a BMP file: the 14-byte file header, then the DIB.
QK_EXPORT Status WriteBmp(const uint8_t* dib, size_t size, ByteSink& sink);
inline Status WriteBmp(const std::vector<uint8_t>& dib, ByteSink& sink) { return WriteBmp(dib.data(), dib.size(), sink); }

}  // namespace picture
