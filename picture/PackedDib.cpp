/*
 * Converts between BMP files and packed DIBs, which are a 40-byte information header, the colour
 * table and the rows in one block. ReadBmp checks the header fields before it takes any pixels and
 * normalises what it accepts to a 40-byte header with bottom-up rows. WriteBmp goes the other way,
 * putting a file header in front of a DIB it has measured. Make builds an empty picture, and
 * Bmp24Headers gives just the headers for callers that write their own rows.
 */
#include "picture/PackedDib.h"

#include <algorithm>
#include <cstring>

#include "picture/Endian.h"
#include "picture/PictureLimits.h"

namespace picture {

// Fields are read one by one as little-endian because the 32-bit ones sit at offsets such as 2 and
// 10, which a plain struct would pad. p must point to 14 readable bytes.
BmpFileHeader BmpFileHeader::Parse(const uint8_t* p)
{
    BmpFileHeader h;
    h.type = ReadLE16(p);
    h.size = ReadLE32(p + 2);
    h.reserved1 = ReadLE16(p + 6);
    h.reserved2 = ReadLE16(p + 8);
    h.offset = ReadLE32(p + 10);
    return h;
}

void BmpFileHeader::Store(uint8_t* p) const
{
    WriteLE16(p, type);
    WriteLE32(p + 2, size);
    WriteLE16(p + 6, reserved1);
    WriteLE16(p + 8, reserved2);
    WriteLE32(p + 10, offset);
}

// p must point to 40 readable bytes. Width and height are signed; a negative height means the rows
// run top down.
BmpInfoHeader BmpInfoHeader::Parse(const uint8_t* p)
{
    BmpInfoHeader h;
    h.size = ReadLE32(p);
    h.width = int32_t(ReadLE32(p + 4));
    h.height = int32_t(ReadLE32(p + 8));
    h.planes = ReadLE16(p + 12);
    h.bitCount = ReadLE16(p + 14);
    h.compression = ReadLE32(p + 16);
    h.sizeImage = ReadLE32(p + 20);
    h.xPelsPerMeter = int32_t(ReadLE32(p + 24));
    h.yPelsPerMeter = int32_t(ReadLE32(p + 28));
    h.clrUsed = ReadLE32(p + 32);
    h.clrImportant = ReadLE32(p + 36);
    return h;
}

void BmpInfoHeader::Store(uint8_t* p) const
{
    WriteLE32(p, size);
    WriteLE32(p + 4, uint32_t(width));
    WriteLE32(p + 8, uint32_t(height));
    WriteLE16(p + 12, planes);
    WriteLE16(p + 14, bitCount);
    WriteLE32(p + 16, compression);
    WriteLE32(p + 20, sizeImage);
    WriteLE32(p + 24, uint32_t(xPelsPerMeter));
    WriteLE32(p + 28, uint32_t(yPelsPerMeter));
    WriteLE32(p + 32, clrUsed);
    WriteLE32(p + 36, clrImportant);
}

// Depths above 8 bits store colours directly, so they have no table by default.
static uint32_t DefaultColors(uint16_t bitCount)
{
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

uint32_t DibColorCount(const uint8_t* header, size_t size)
{
    // The size test comes before any read, so an empty DIB with a null pointer gives 0.
    if (size < kBmpInfoHeaderSize)
        return 0;
    uint32_t used = ReadLE32(header + 32);
    return used ? used : DefaultColors(ReadLE16(header + 14));
}

PackedDib PackedDib::Make(uint32_t width, uint32_t height, uint16_t bitCount, uint32_t colours)
{
    uint64_t stride = DibStride(bitCount, width);
    // Pixels start as zeros. An 8-bit picture of 10 by 2 with 256 colours takes 40 + 1,024 + 2
    // rows of 12 bytes, 1,088 in all.
    std::vector<uint8_t> bytes(kBmpInfoHeaderSize + 4 * size_t(colours) + stride * height, 0);
    BmpInfoHeader h;
    h.width = int32_t(width);
    h.height = int32_t(height);
    h.bitCount = bitCount;
    h.sizeImage = uint32_t(stride * height);
    // The colours-used field stays 0 when the table has the depth's full size.
    h.clrUsed = colours == DefaultColors(bitCount) ? 0 : colours;
    h.Store(bytes.data());
    return PackedDib(std::move(bytes));
}

BmpInfoHeader PackedDib::Header() const
{
    return Empty() ? BmpInfoHeader{} : BmpInfoHeader::Parse(m_bytes.data());
}

uint32_t PackedDib::Width() const { return Empty() ? 0 : ReadLE32(m_bytes.data() + 4); }
uint32_t PackedDib::Height() const { return Empty() ? 0 : ReadLE32(m_bytes.data() + 8); }
uint16_t PackedDib::BitCount() const { return Empty() ? 0 : ReadLE16(m_bytes.data() + 14); }
uint32_t PackedDib::ColorCount() const { return DibColorCount(m_bytes.data(), m_bytes.size()); }

Result<PackedDib> ReadBmp(ByteSource& source, BmpFileHeader* fileHeader)
{
    // A source too short for the file header leaves it read as all zeros.
    if (fileHeader)
        *fileHeader = BmpFileHeader{0, 0, 0, 0, 0};
    ByteReader in(source);
    uint8_t fileBytes[kBmpFileHeaderSize];
    if (!in.ReadExact(fileBytes, sizeof fileBytes))
        return Error("BMP: shorter than its file header");
    BmpFileHeader file = BmpFileHeader::Parse(fileBytes);
    // Filled in before the type check, so the caller gets the header even when the file is refused
    // as not being a BMP.
    if (fileHeader)
        *fileHeader = file;
    if (file.type != kBmpType)
        return Error("BMP: type is not \"BM\"");

    uint8_t infoBytes[kBmpInfoHeaderSize];
    if (!in.ReadExact(infoBytes, sizeof infoBytes))
        return Error("BMP: truncated information header");
    BmpInfoHeader info = BmpInfoHeader::Parse(infoBytes);
    // Version 4 and 5 headers begin with the same 40 bytes; their extra fields matter
    // only for bit-field and colour-space data, which are not accepted below.
    if (info.size != 40 && info.size != 52 && info.size != 56 && info.size != 108 && info.size != 124)
        return Error("BMP: unsupported information header size");
    // Passes over the extra fields of longer headers, 68 bytes for a size of 108, so that the
    // colour table comes next.
    if (!in.Skip(info.size - kBmpInfoHeaderSize))
        return Error("BMP: truncated information header");
    if (info.planes != 1)
        return Error("BMP: plane count is not 1");
    if (info.compression != 0)
        return Error("BMP: compressed pixel data is not supported");
    uint16_t bits = info.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Error("BMP: unsupported bit count");
    // INT32_MIN is refused because negating it below would overflow.
    if (info.width <= 0 || info.height == 0 || info.height == INT32_MIN)
        return Error("BMP: empty or negative size");
    uint32_t width = uint32_t(info.width);
    bool topDown = info.height < 0;
    uint32_t height = uint32_t(topDown ? -info.height : info.height);
    if (width > kMaxPictureSide || height > kMaxPictureSide)
        return Error("BMP: picture larger than the decoder accepts");

    uint32_t colours = info.clrUsed ? info.clrUsed : DefaultColors(bits);
    // A 4-bit picture may name at most 16 colours, and deeper ones up to 256.
    if (colours > 256 || (bits <= 8 && colours > (1u << bits)))
        return Error("BMP: colours-used field exceeds what the depth can index");

    uint64_t stride = DibStride(bits, width);
    // With a 108-byte header and 256 colours the table ends at 14 + 108 + 1,024 = 1,146, the
    // lowest pixel offset accepted.
    uint64_t tableEnd = uint64_t(kBmpFileHeaderSize) + info.size + 4 * uint64_t(colours);
    if (file.offset < tableEnd)
        return Error("BMP: pixel offset inside the headers or colour table");
    uint64_t pixelsEnd = uint64_t(file.offset) + stride * height;
    if (file.size < pixelsEnd)
        return Error("BMP: file size field smaller than the pixel data it announces");

    size_t headerBytes = kBmpInfoHeaderSize + 4 * size_t(colours);
    std::vector<uint8_t> bytes(headerBytes);
    // The copy is rewritten to describe the block being built: a 40-byte header, a positive height
    // and a computed image size, whatever the file said.
    BmpInfoHeader out = info;
    out.size = kBmpInfoHeaderSize;
    out.height = int32_t(height);
    out.sizeImage = uint32_t(stride * height);
    out.Store(bytes.data());
    if (!in.ReadExact(bytes.data() + kBmpInfoHeaderSize, 4 * size_t(colours)))
        return Error("BMP: truncated colour table");
    // A gap between the table and the pixels is allowed and dropped. The earlier offset check
    // keeps this subtraction from wrapping.
    if (!in.Skip(file.offset - tableEnd))
        return Error("BMP: truncated before the pixel data");
    // Memory is taken as the rows arrive, so a header that lies about its size costs
    // only the bytes that are really there.
    size_t total = headerBytes + size_t(stride) * height;
    for (uint32_t y = 0; y < height; ++y) {
        size_t at = bytes.size();
        // Capacity doubles but stops at the final size: with 1,064 bytes of headers and 1,000-byte
        // rows the first step is to 2,128, or to total if that is less.
        if (at + stride > bytes.capacity())
            bytes.reserve(std::min(total, std::max(2 * bytes.capacity(), at + size_t(stride))));
        bytes.resize(at + stride);
        if (!in.ReadExact(bytes.data() + at, stride))
            return Error("BMP: truncated pixel data");
    }
    // Swaps rows from both ends inwards to make them bottom-up. For a height of 5, rows 0 and 4
    // and rows 1 and 3 change places, and row 2 stays.
    if (topDown) {
        uint8_t* rows = bytes.data() + headerBytes;
        for (uint32_t y = 0; y < height / 2; ++y)
            std::swap_ranges(rows + size_t(y) * stride, rows + size_t(y + 1) * stride,
                rows + size_t(height - 1 - y) * stride);
    }
    return PackedDib(std::move(bytes));
}

std::string Bmp24Headers(uint32_t width, uint32_t height)
{
    // For 3 by 2 pixels a row takes 12 bytes, so the image size is 24, the file size 78 and the
    // pixel offset 54.
    uint64_t imageSize = DibStride(24, width) * height;
    uint8_t header[kBmpFileHeaderSize + kBmpInfoHeaderSize] = {};
    BmpFileHeader file;
    file.size = uint32_t(sizeof header + imageSize);
    file.offset = sizeof header;
    file.Store(header);
    BmpInfoHeader info;
    info.width = int32_t(width);
    info.height = int32_t(height);
    info.bitCount = 24;
    info.sizeImage = uint32_t(imageSize);
    info.Store(header + kBmpFileHeaderSize);
    return std::string(reinterpret_cast<const char*>(header), sizeof header);
}

// dib must be a packed block whose colour table follows directly after 40 header bytes, since the
// pixel offset is computed from that layout.
Status WriteBmp(const uint8_t* dib, size_t size, ByteSink& sink)
{
    if (!dib || size < kBmpInfoHeaderSize)
        return Error("BMP: no picture to write");
    BmpInfoHeader info = BmpInfoHeader::Parse(dib);
    uint32_t colours = DibColorCount(dib, size);
    uint64_t stride = DibStride(info.bitCount, uint32_t(info.width));
    // Widened to 64 bits before negating, so a height of INT32_MIN does not overflow.
    uint64_t height = uint64_t(info.height < 0 ? -int64_t(info.height) : info.height);
    uint64_t fileSize = height * stride + 54 + 4 * uint64_t(colours);
    // Refuses a block too short for its own header, which would be read past its end below, and a
    // file too large for the 32-bit size field.
    if (fileSize - kBmpFileHeaderSize > size || fileSize > UINT32_MAX)
        return Error("BMP: picture shorter than its header announces");
    BmpFileHeader file;
    file.size = uint32_t(fileSize);
    file.offset = 54 + 4 * colours;
    uint8_t header[kBmpFileHeaderSize];
    file.Store(header);
    if (!sink.Write(header, sizeof header))
        return Error("BMP: write failed");
    // Large pictures go out in pieces, as they were always copied.
    constexpr size_t kPiece = 30700;
    // Bytes beyond the announced picture are left out. A block of 70,000 bytes goes out as 30,700,
    // 30,700 and 8,600.
    size_t left = size_t(fileSize - kBmpFileHeaderSize);
    for (const uint8_t* p = dib; left;) {
        size_t n = left < kPiece ? left : kPiece;
        if (!sink.Write(p, n))
            return Error("BMP: write failed");
        p += n;
        left -= n;
    }
    return Success();
}

}  // namespace picture
