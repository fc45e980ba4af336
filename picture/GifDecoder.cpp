/*
 * Decodes the first image of a GIF stream into a packed DIB of 1, 4 or 8 bits a pixel. Decode
 * reads the header and an optional colour table, walks the blocks up to an image descriptor and
 * hands the image data to DecodeLZW, which sends pixel after pixel through PutPixel into m_pixels.
 * BuildDib then packs those rows in bottom-up order. The steps share their state through members,
 * which Reset clears at the start of a call. The image descriptor and the transparency fields keep
 * their values afterwards, while the tables and pixels are emptied.
 */
#include "picture/GifDecoder.h"

#include <cstring>
#include <new>

#include "kit/QuelmConverterSettings.h"
#include "picture/Endian.h"
#include "picture/PictureLimits.h"

namespace picture {

GifDecoder::GifDecoder() = default;

// m_image holds the nine descriptor bytes as read, so both sizes are 0 after Reset until an image
// descriptor arrives.
uint16_t GifDecoder::ImageWidth() const { return ReadLE16(m_image + 4); }
uint16_t GifDecoder::ImageHeight() const { return ReadLE16(m_image + 6); }

void GifDecoder::Reset()
{
    m_pixels.clear();
    std::memset(m_header, 0, sizeof m_header);
    std::memset(m_screen, 0, sizeof m_screen);
    std::memset(m_image, 0, sizeof m_image);
    std::memset(m_control, 0, sizeof m_control);
    m_interlaced = 0;
    m_colorCount = 0;
    m_colorBits = 0;
    m_colorMask = 0;
    m_colors.clear();
    // Passes count from 1; entry 0 of the step and start tables in PutPixel is a filler.
    m_pass = 1;
    m_column = 0;
    m_row = 0;
    m_lastRowReached = false;
    m_transparentIndex = 0;
    m_transparentColor = 0;
    m_hasTransparency = 0;
}

Status GifDecoder::ReadColorTable(ByteReader& in, uint8_t flags)
{
    // Flags of 0x87 give 7 + 1 = 8 bits, 256 colours, mask 255 and 768 table bytes; 0x80 gives 1
    // bit, 2 colours and 6 bytes.
    m_colorBits = uint16_t((flags & 7) + 1);
    m_colorCount = uint16_t(1u << m_colorBits);
    m_colorMask = uint16_t(m_colorCount - 1);
    m_colors.assign(size_t(m_colorCount) * 3, 0);
    if (!in.ReadExact(m_colors.data(), m_colors.size()))
        return Error("GIF: truncated colour table");
    return Success();
}

// Skips data sub-blocks up to and including the terminating empty one.
static bool SkipSubBlocks(ByteReader& in)
{
    for (;;) {
        int length = in.Next();
        if (length < 0)
            return false;
        if (length == 0)
            return true;
        if (!in.Skip(size_t(length)))
            return false;
    }
}

Status GifDecoder::ReadGraphicControl(ByteReader& in)
{
    int length = in.Next();
    if (length < 0)
        return Error("GIF: truncated extension");
    // This zero is already the terminator; calling SkipSubBlocks after it would swallow the block
    // that follows.
    if (length == 0)
        return Success();
    if (length == 4) {
        if (!in.ReadExact(m_control, 4))
            return Error("GIF: truncated graphic control extension");
        if (m_control[0] & 1) {
            m_transparentIndex = m_control[3];
            // An index outside the colour table in force names no colour.
            if (m_transparentIndex < m_colorCount && !m_colors.empty()) {
                const uint8_t* rgb = &m_colors[size_t(m_transparentIndex) * 3];
                // Red goes into the low byte, as in a COLORREF: 10, 20, 30 becomes 0x1E140A.
                m_transparentColor = uint32_t(rgb[0]) | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]) << 16;
                m_hasTransparency = 1;
            }
        } else {
            m_transparentIndex = 0;
        }
    } else if (!in.Skip(size_t(length))) {
        return Error("GIF: truncated extension");
    }
    if (!SkipSubBlocks(in))
        return Error("GIF: truncated extension");
    return Success();
}

Result<PackedDib> GifDecoder::Decode(ByteSource& source)
{
    Reset();
    m_prefix.assign(kTableSize, 0);
    m_suffix.assign(kTableSize, 0);
    m_stack.assign(kTableSize, 0);
    // Empties the working tables on each way out of Decode, the error returns included.
    struct FreeTables {
        GifDecoder& d;
        ~FreeTables()
        {
            d.m_prefix = {};
            d.m_suffix = {};
            d.m_stack = {};
            d.m_pixels = {};
            d.m_colors = {};
        }
    } freeTables{*this};

    // When the reader goes out of scope it puts back what it buffered but did not use. A source
    // that supports this then stands right after the image's data, with the rest of the GIF
    // unread.
    ByteReader in(source);
    if (!in.ReadExact(m_header, 6))
        return Error("GIF: shorter than its header");
    if (std::memcmp(m_header, "GIF", 3) != 0 && m_header[3] != '8')
        return Error("GIF: no GIF signature");
    if (!in.ReadExact(m_screen, 7))
        return Error("GIF: truncated logical screen descriptor");
    if (m_screen[4] & 0x80) {
        Status table = ReadColorTable(in, m_screen[4]);
        if (!table)
            return Error(table.error());
    }

    bool haveImage = false;
    for (bool done = false; !done;) {
        int introducer = in.Next();
        switch (introducer) {
        case -1:
        case 0x3B:
            // The end of the data and the trailer both just stop the search, as a damaged
            // extension does; with no image found by then, the check after the loop reports it.
            done = true;
            break;
        case 0x21: {
            int label = in.Next();
            if (label < 0) {
                done = true;
                break;
            }
            if (label == 0xF9) {
                if (!ReadGraphicControl(in))
                    done = true;
            } else if (!SkipSubBlocks(in)) {
                done = true;
            }
            break;
        }
        case 0x2C: {
            if (!in.ReadExact(m_image, 9))
                return Error("GIF: truncated image descriptor");
            uint8_t flags = m_image[8];
            m_interlaced = (flags & 0x40) ? 1 : 0;
            uint32_t width = ImageWidth();
            uint32_t height = ImageHeight();
            if (width == 0 || height == 0)
                return Error("GIF: image without pixels");
            if (width > kMaxPictureSide || height > kMaxPictureSide)
                return Error("GIF: image larger than the decoder accepts");
            // The size is counted at 8 bits a pixel, even when the finished DIB will use 1 or 4.
            if (DibStride(8, width) * height > QuelmConverterSettings::PictureLimit())
                return Error("GIF: image larger than the picture limit");
            // The pixel buffer grows as rows arrive: a header alone costs nothing.
            m_pixels.clear();
            // An image's own table replaces the one read after the screen descriptor.
            if (flags & 0x80) {
                Status table = ReadColorTable(in, flags);
                if (!table)
                    return Error(table.error());
            }
            int minimum = in.Next();
            // A minimum of 2 gives clear code 4, end code 5 and first codes of 3 bits; 8 gives
            // 256, 257 and 9 bits. The -1 for the end of the data fails this test too.
            if (minimum < 2 || minimum > 8)
                return Error("GIF: LZW minimum code size outside 2 to 8");
            m_minCodeSize = uint16_t(minimum);
            if (m_colors.empty()) {
                // Without any colour table the codes themselves are the colours.
                m_colorBits = m_minCodeSize;
                m_colorCount = uint16_t(1u << m_colorBits);
                m_colorMask = uint16_t(m_colorCount - 1);
            }
            m_clearCode = uint16_t(1u << m_minCodeSize);
            m_endCode = uint16_t(m_clearCode + 1);
            ClearTable();
            Status lzw = Success();
            // PutPixel enlarges the pixel buffer during decoding, so running out of memory shows
            // up here.
            try {
                lzw = DecodeLZW(in);
            } catch (const std::bad_alloc&) {
                return Error("GIF: no memory for the pixels");
            }
            if (!lzw)
                return Error(lzw.error());
            // Data that stops before the image's last row gives no picture.
            if (!m_lastRowReached)
                return Error("GIF: image data ends before its last row");
            haveImage = true;
            done = true;
            break;
        }
        default:
            break;
        }
    }
    if (!haveImage)
        return Error("GIF: no image");

    try {
        m_pixels.resize(size_t(ImageWidth()) * ImageHeight(), 0);
        PackedDib dib = BuildDib();
        return dib;
    } catch (const std::bad_alloc&) {
        return Error("GIF: no memory for the picture");
    }
}

void GifDecoder::ClearTable()
{
    // With a minimum code size of 8, new entries start at 258 and codes at 9 bits, with limit 512
    // and mask 511.
    m_nextFree = uint16_t(m_clearCode + 2);
    m_stackPosition = 0;
    m_previous = kNoCode;
    m_codeSize = uint16_t(m_minCodeSize + 1);
    m_codeLimit = uint16_t(1u << m_codeSize);
    m_codeMask = uint16_t(m_codeLimit - 1);
}

Status GifDecoder::DecodeLZW(ByteReader& in)
{
    // Codes run across byte and sub-block borders, so the leftover bits live outside both loops.
    // At most 11 bits remain before a byte is added, which makes 19 and fits easily.
    uint32_t bits = 0;
    unsigned held = 0;
    uint8_t block[255];
    for (;;) {
        int length = in.Next();
        if (length < 0)
            return Error("GIF: image data truncated");
        // Data may stop without an end code; Decode judges by m_lastRowReached whether it was
        // enough.
        if (length == 0)
            return Success();
        if (!in.ReadExact(block, size_t(length)))
            return Error("GIF: image data truncated");
        for (int i = 0; i < length; ++i) {
            bits |= uint32_t(block[i]) << held;
            held += 8;
            while (held >= m_codeSize) {
                // Codes come from the low end. With 3-bit codes, 0x8C, 0x2D give 4 (clear), 1,
                // then 6, whose upper two bits are the first byte's last two and whose lowest...
                // is completed from the second byte.
                uint16_t code = uint16_t(bits & m_codeMask);
                bits >>= m_codeSize;
                held -= m_codeSize;

                if (code == m_endCode)
                    return SkipSubBlocks(in) ? Success() : Status(Error("GIF: image data truncated"));
                if (code == m_clearCode) {
                    ClearTable();
                    continue;
                }
                if (m_previous == kNoCode) {
                    // The first code after a clear stands for a pixel and adds no entry. The mask
                    // keeps pixel values inside the colour table: with two colours, code 3 becomes
                    // 1.
                    m_firstChar = uint16_t(code & m_colorMask);
                    PutPixel(uint8_t(m_firstChar));
                    m_previous = code;
                    continue;
                }
                // A code past the next free entry is corrupt data: the image ends here.
                if (code > m_nextFree)
                    return SkipSubBlocks(in) ? Success() : Status(Error("GIF: image data truncated"));
                m_code = code;
                m_stackPosition = 0;
                // This code names the entry about to be made: the previous string plus its own
                // first pixel. In a stream of 4, 1, 6 with clear code 4, code 6 gives pixels 1, 1.
                // The extra pixel is pushed first because it comes out last.
                if (code == m_nextFree) {
                    m_stack[m_stackPosition++] = uint8_t(m_firstChar);
                    m_code = m_previous;
                }
                // Entries below the clear code are single pixels; the ones above it are
                // chains whose prefixes always lie below themselves.
                while (m_code >= m_clearCode) {
                    if (m_stackPosition >= kTableSize)
                        return SkipSubBlocks(in) ? Success() : Status(Error("GIF: image data truncated"));
                    m_stack[m_stackPosition++] = m_suffix[m_code];
                    m_code = m_prefix[m_code];
                }
                if (m_stackPosition >= kTableSize)
                    return SkipSubBlocks(in) ? Success() : Status(Error("GIF: image data truncated"));
                m_firstChar = uint16_t(m_code & m_colorMask);
                // The chain yields pixels from last to first, so they are stacked and then popped
                // in picture order.
                m_stack[m_stackPosition++] = uint8_t(m_firstChar);
                while (m_stackPosition)
                    PutPixel(m_stack[--m_stackPosition]);

                // A full table takes no more entries; decoding goes on with those it has until a
                // clear code.
                if (m_nextFree < kTableSize) {
                    m_prefix[m_nextFree] = m_previous;
                    m_suffix[m_nextFree] = uint8_t(m_firstChar);
                    ++m_nextFree;
                    // Once entry 7 is stored at 3 bits, m_nextFree is 8 and reaches the limit, so
                    // the next code is read with 4 bits, limit 16 and mask 15.
                    if (m_nextFree >= m_codeLimit && m_codeSize < 12) {
                        ++m_codeSize;
                        m_codeLimit = uint16_t(1u << m_codeSize);
                        m_codeMask = uint16_t(m_codeLimit - 1);
                    }
                }
                m_previous = code;
            }
        }
    }
}

void GifDecoder::PutPixel(uint8_t value)
{
    uint16_t width = ImageWidth();
    uint16_t height = ImageHeight();
    // m_row equal to the height means the image is full, and surplus pixels are dropped.
    if (m_row >= height)
        return;
    size_t at = size_t(m_row) * width + m_column;
    // Growth goes to the end of the row and fills with 0, so pixels the data never supplies have
    // index 0. With width 10, an interlaced image jumping from row 0 to row 8 grows from 10 to 90
    // bytes.
    if (at >= m_pixels.size())
        m_pixels.resize(at - m_column + width, 0);
    m_pixels[at] = value;
    // One pixel in the last row is enough. With 9 interlaced rows, row 8 already comes in pass 1,
    // so later passes may be missing.
    if (m_row + 1u == height)
        m_lastRowReached = true;
    if (++m_column < width)
        return;
    m_column = 0;
    if (!m_interlaced) {
        ++m_row;
        return;
    }
    // Passes whose first row lies past the height are skipped.
    static constexpr uint16_t kStep[5] = {0, 8, 8, 4, 2};
    static constexpr uint16_t kStart[5] = {0, 0, 4, 2, 1};
    // Nine rows are filled in the order 0, 8, 4, 2, 6, 1, 3, 5, 7; three rows in the order 0, 2,
    // 1, with pass 2 skipped because row 4 does not exist.
    uint32_t row = uint32_t(m_row) + kStep[m_pass];
    while (row >= height && m_pass < 4) {
        ++m_pass;
        row = kStart[m_pass];
    }
    m_row = uint16_t(row >= height ? height : row);
}

PackedDib GifDecoder::BuildDib()
{
    uint32_t width = ImageWidth();
    uint32_t height = ImageHeight();
    // A 3-bit table becomes a 4-bit DIB of 16 entries, 8 from the GIF and 8 white; 5 to 7 bits
    // become 8.
    uint16_t depth = m_colorBits <= 1 ? 1 : m_colorBits <= 4 ? 4 : 8;
    uint32_t entries = m_colorBits == depth ? m_colorCount : 1u << depth;
    PackedDib dib = PackedDib::Make(width, height, depth, entries);

    uint8_t* table = dib.ColorTable();
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t* entry = table + 4 * i;
        if (i < m_colorCount && !m_colors.empty()) {
            entry[0] = m_colors[3 * i + 2];
            entry[1] = m_colors[3 * i + 1];
            entry[2] = m_colors[3 * i];
        } else if (i >= m_colorCount) {
            entry[0] = entry[1] = entry[2] = 255;
        }
        entry[3] = 0;
    }

    uint32_t perByte = 8 / depth;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* source = &m_pixels[size_t(y) * width];
        // The picture's top row goes to the highest row number, since DIB rows run from the bottom
        // up.
        uint8_t* row = dib.Row(height - 1 - y);
        if (depth == 8) {
            std::memcpy(row, source, width);
            continue;
        }
        uint32_t packed = (width * depth + 7) / 8;
        for (uint32_t b = 0; b < packed; ++b) {
            uint8_t byte = 0;
            // The leftmost pixel ends in the highest bits. Places past the right edge still shift:
            // at 1 bit, a row of 1, 0, 1 becomes 0xA0.
            for (uint32_t k = 0; k < perByte; ++k) {
                uint32_t x = b * perByte + k;
                byte = uint8_t(byte << depth);
                if (x < width)
                    byte = uint8_t(byte | (source[x] & ((1u << depth) - 1)));
            }
            row[b] = byte;
        }
    }
    // The members take on the DIB's depth only now, because the table loop needed the GIF's own
    // count to find the white entries.
    if (m_colorBits != depth) {
        m_colorBits = depth;
        m_colorCount = uint16_t(1u << depth);
    }
    return dib;
}

}  // namespace picture
