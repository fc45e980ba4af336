/*
 * Decodes the bytes of a BMP into an Image of opaque ARGB pixels, or returns an Error saying what
 * was wrong. Decode works from the front: signature, headers, optional masks, colour table, then
 * pixels. Each stage proves with ByteReader::Has that its bytes exist before reading them, because
 * the field reads do no checking, so a new read needs its own check or must fall under an earlier
 * one. Sizes and palette are settled before the pixel loop, which relies on them without testing
 * again.
 */
#include "render3d/BmpReader.h"

#include "render3d/ByteReader.h"

#include <cstdlib>

namespace render3d {

namespace {
// Offsets in Decode count from the start of the file, so a field at 4 in the info header is read
// at 14 + 4 = 18.
constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
}

bool BmpReader::Sniff(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
}

Result<Image> BmpReader::Decode(std::span<const uint8_t> bytes)
{
    ByteReader in(bytes);
    if (!Sniff(bytes))
        return Error("BMP: no BM signature");
    // The 4 extra bytes are the info header's size field at offset 14, read just below.
    if (!in.Has(0, kFileHeaderSize + 4))
        return Error("BMP: file shorter than its headers");
    uint32_t pixelOffset = in.Le32(10);
    uint32_t headerSize = in.Le32(14);
    // Accepts exactly 12, or 40 and more; longer headers begin with the same 40 bytes, so the same
    // offsets serve them.
    if (headerSize != kCoreHeaderSize && headerSize < kInfoHeaderSize)
        return Error("BMP: unknown info header size");
    if (!in.Has(kFileHeaderSize, headerSize))
        return Error("BMP: truncated info header");

    // Held in 64 bits so that a height of -2147483648 can be negated and the product of the sides
    // computed without overflow.
    int64_t width, height;
    unsigned bitCount, planes;
    uint32_t compression = kBiRgb, colorsUsed = 0;
    size_t paletteEntrySize = 4;
    // The short header has 16-bit unsigned sizes and 3-byte colour entries, with no compression or
    // colour count, so the defaults above stay.
    if (headerSize == kCoreHeaderSize) {
        width = in.Le16(18);
        height = in.Le16(20);
        planes = in.Le16(22);
        bitCount = in.Le16(24);
        paletteEntrySize = 3;
    } else {
        width = int32_t(in.Le32(18));
        height = int32_t(in.Le32(22));
        planes = in.Le16(26);
        bitCount = in.Le16(28);
        compression = in.Le32(30);
        colorsUsed = in.Le32(46);
    }
    if (planes != 1)
        return Error("BMP: plane count is not 1");
    // The sign must be read before the next line removes it.
    bool topDown = height < 0;
    height = std::llabs(height);
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
        return Error("BMP: bad picture size");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return Error("BMP: unsupported bit count");
    if (compression != kBiRgb && !(compression == kBiBitfields && bitCount == 32))
        return Error("BMP: compressed pictures are not supported");

    // The masks of a BI_BITFIELDS picture follow the first 40 bytes of the info header (inside
    // the larger headers); only the usual X8R8G8B8 layout is accepted.
    if (compression == kBiBitfields) {
        size_t maskAt = kFileHeaderSize + kInfoHeaderSize;
        // The header check covered only headerSize bytes; after a 40-byte header the masks lie
        // beyond it, at 54 to 65.
        if (!in.Has(maskAt, 12))
            return Error("BMP: truncated bit field masks");
        if (in.Le32(maskAt) != 0x00FF0000u || in.Le32(maskAt + 4) != 0x0000FF00u || in.Le32(maskAt + 8) != 0x000000FFu)
            return Error("BMP: unsupported bit field masks");
    }

    std::vector<uint32_t> palette;
    if (bitCount <= 8) {
        uint32_t maxColors = 1u << bitCount;
        // A stored count of 0 means the full table, 256 entries for 8 bits.
        uint32_t count = colorsUsed ? colorsUsed : maxColors;
        if (count > maxColors)
            return Error("BMP: colour count larger than the bit count allows");
        size_t paletteAt = kFileHeaderSize + headerSize;
        if (!in.Has(paletteAt, size_t(count) * paletteEntrySize))
            return Error("BMP: truncated colour table");
        // Sized for each index the bit count can express, so the pixel loop cannot run past it.
        // With 4 bits and 10 colours, indexes 10 to 15 show as black.
        palette.resize(maxColors, Argb(255, 0, 0, 0));
        for (uint32_t i = 0; i < count; ++i) {
            size_t o = paletteAt + i * paletteEntrySize;
            // Entries are stored blue, green, red; a fourth byte, if present, is skipped.
            palette[i] = Argb(255, in.At(o + 2), in.At(o + 1), in.At(o));
        }
    }

    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4, so 16
    // bytes.
    size_t rowBytes = ((size_t(width) * bitCount + 31) / 32) * 4;
    // This one check stands for all the reads in the loop below.
    if (!in.Has(pixelOffset, rowBytes * size_t(height)))
        return Error("BMP: pixel data shorter than the picture");

    Image image = Image(int(width), int(height));
    for (int64_t row = 0; row < height; ++row) {
        size_t src = pixelOffset + size_t(row) * rowBytes;
        // In a bottom-up file the first stored row is the lowest, so row 0 goes to y = height - 1.
        int y = int(topDown ? row : height - 1 - row);
        uint32_t* dst = &image.At(0, y);
        for (int64_t x = 0; x < width; ++x) {
            switch (bitCount) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
            case 1: dst[x] = palette[(in.At(src + size_t(x) / 8) >> (7 - x % 8)) & 1]; break;
            // Even x takes the high four bits, odd x the low four.
            case 4: dst[x] = palette[(in.At(src + size_t(x) / 2) >> (x % 2 ? 0 : 4)) & 15]; break;
            case 8: dst[x] = palette[in.At(src + size_t(x))]; break;
            case 24: {
                size_t o = src + size_t(x) * 3;
                dst[x] = Argb(255, in.At(o + 2), in.At(o + 1), in.At(o));
                break;
            }
            // Only 32 bits remain here; the fourth byte is ignored and alpha is set to 255.
            default: {
                size_t o = src + size_t(x) * 4;
                dst[x] = Argb(255, in.At(o + 2), in.At(o + 1), in.At(o));
                break;
            }
            }
        }
    }
    return image;
}

}  // namespace render3d
