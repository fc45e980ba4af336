/*
 * Turns the bytes of a Sun raster into an Image of opaque pixels. Sniff looks for the magic number
 * alone; Decode calls it, checks the header and colour map against the data and the size limits,
 * then builds a palette for 1- and 8-bit pictures. Run-length data is unpacked first, so that one
 * loop reads plain padded rows whatever the type. A failed check ends the decoding with an error
 * instead of a partial image.
 */
#include "render3d/SunRasterReader.h"

#include "render3d/ByteReader.h"

namespace render3d {

namespace {
constexpr uint32_t kMagic = 0x59A66A95u;
constexpr size_t kHeaderSize = 32;
constexpr uint32_t kTypeOld = 0, kTypeStandard = 1, kTypeByteEncoded = 2, kTypeRgb = 3;
constexpr uint32_t kMapNone = 0, kMapRgb = 1;
constexpr uint8_t kEscape = 0x80;

// Expands RT_BYTE_ENCODED data: 0x80 0 is one 0x80, 0x80 n v is n + 1 copies of v.
bool Unpack(std::span<const uint8_t> in, size_t wanted, std::vector<uint8_t>& out)
{
    out.clear();
    out.reserve(wanted);
    size_t i = 0;
    // Stops as soon as the picture is full, so input left over is ignored; input that ends early,
    // even inside an escape, fails.
    while (out.size() < wanted) {
        if (i >= in.size())
            return false;
        uint8_t b = in[i++];
        if (b != kEscape) {
            out.push_back(b);
            continue;
        }
        if (i >= in.size())
            return false;
        uint8_t n = in[i++];
        if (n == 0) {
            out.push_back(kEscape);
            continue;
        }
        if (i >= in.size())
            return false;
        uint8_t v = in[i++];
        // A run may reach past the picture and is cut there: 0x80 5 7 means six 7s, but only four
        // go in when four bytes are still wanted.
        size_t count = std::min<size_t>(size_t(n) + 1, wanted - out.size());
        out.insert(out.end(), count, v);
    }
    return true;
}
}

bool SunRasterReader::Sniff(std::span<const uint8_t> bytes)
{
    return bytes.size() >= 4 && ByteReader(bytes).Be32(0) == kMagic;
}

Result<Image> SunRasterReader::Decode(std::span<const uint8_t> bytes)
{
    ByteReader in(bytes);
    if (!Sniff(bytes))
        return Error("Sun raster: no magic number");
    if (!in.Has(0, kHeaderSize))
        return Error("Sun raster: file shorter than its 32-byte header");
    uint32_t width = in.Be32(4), height = in.Be32(8), depth = in.Be32(12);
    uint32_t length = in.Be32(16), type = in.Be32(20), mapType = in.Be32(24), mapLength = in.Be32(28);
    // The limits are checked before any buffer size is worked out from these numbers, and the
    // product is taken in 64 bits.
    if (width == 0 || height == 0 || width > uint32_t(kMaxImageSide) || height > uint32_t(kMaxImageSide)
        || int64_t(width) * height > kMaxImagePixels)
        return Error("Sun raster: bad picture size");
    if (depth != 1 && depth != 8 && depth != 24 && depth != 32)
        return Error("Sun raster: unsupported depth");
    if (type != kTypeOld && type != kTypeStandard && type != kTypeByteEncoded && type != kTypeRgb)
        return Error("Sun raster: unsupported type");
    if (mapType != kMapNone && mapType != kMapRgb)
        return Error("Sun raster: unsupported colour map type");
    // This also keeps dataAt, worked out below, within the file.
    if (!in.Has(kHeaderSize, mapLength))
        return Error("Sun raster: truncated colour map");

    std::vector<uint32_t> palette;
    if (depth <= 8) {
        size_t entries = size_t(1) << depth;
        palette.resize(entries);
        if (mapType == kMapRgb && mapLength > 0) {
            if (mapLength % 3 != 0 || mapLength / 3 > entries)
                return Error("Sun raster: colour map length does not fit the depth");
            // The map is three planes of equal length: reds, greens, blues. With mapLength 6, n is
            // 2 and entry 1 takes the bytes at 33, 35 and 37.
            size_t n = mapLength / 3;
            // Entries past the end of a short map are black, so every pixel value finds a colour.
            for (size_t i = 0; i < entries; ++i)
                palette[i] = Argb(255, 0, 0, 0);
            for (size_t i = 0; i < n; ++i)
                palette[i] = Argb(255, in.At(kHeaderSize + i), in.At(kHeaderSize + n + i), in.At(kHeaderSize + 2 * n + i));
        } else {
            // Without a map, 1-bit pixels are 1 = black and 8-bit ones are grey levels.
            for (size_t i = 0; i < entries; ++i) {
                uint32_t g = depth == 1 ? (i ? 0 : 255) : uint32_t(i);
                palette[i] = Argb(255, g, g, g);
            }
        }
    }

    // Rounded up to whole 16-bit units: 3 pixels of 24 bits are 72 bits, hence 10 bytes, one of
    // them padding.
    size_t rowBytes = (size_t(width) * depth + 15) / 16 * 2;
    size_t wanted = rowBytes * height;
    size_t dataAt = kHeaderSize + mapLength;
    std::span<const uint8_t> data = bytes.subspan(dataAt);
    std::vector<uint8_t> unpacked;
    if (type == kTypeByteEncoded) {
        // A length of zero, or one beyond the file, is taken as all the remaining bytes.
        if (length != 0 && length < data.size())
            data = data.subspan(0, length);
        if (!Unpack(data, wanted, unpacked))
            return Error("Sun raster: encoded data ends before the picture");
        // From here data points into unpacked, which therefore has to outlive the pixel loop.
        data = unpacked;
    } else if (data.size() < wanted) {
        return Error("Sun raster: pixel data shorter than the picture");
    }

    Image image = Image(int(width), int(height));
    bool rgbOrder = type == kTypeRgb;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = data.data() + size_t(y) * rowBytes;
        uint32_t* dst = &image.At(0, int(y));
        for (uint32_t x = 0; x < width; ++x) {
            switch (depth) {
            // The highest bit is the leftmost pixel: x = 10 reads byte 1 shifted right by 5.
            case 1: dst[x] = palette[(row[x / 8] >> (7 - x % 8)) & 1]; break;
            case 8: dst[x] = palette[row[x]]; break;
            case 24: {
                const uint8_t* p = row + size_t(x) * 3;
                dst[x] = rgbOrder ? Argb(255, p[0], p[1], p[2]) : Argb(255, p[2], p[1], p[0]);
                break;
            }
            default: {
                const uint8_t* p = row + size_t(x) * 4 + 1; // the first byte of each pixel is padding
                dst[x] = rgbOrder ? Argb(255, p[0], p[1], p[2]) : Argb(255, p[2], p[1], p[0]);
                break;
            }
            }
        }
    }
    return image;
}

}  // namespace render3d
