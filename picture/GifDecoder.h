// GIF87a/GIF89a decoding of the first image of a file into a 1-, 4- or 8-bit DIB with
// its colour table, and the transparent colour a graphic control extension names.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/QkExport.h"
#include "picture/ByteStreams.h"
#include "picture/PackedDib.h"
#include "win32/Result.h"

namespace picture {

using vok::Error;
using vok::Result;
using vok::Status;
using vok::Success;

class QK_EXPORT GifDecoder {
public:
    GifDecoder();

    // Reads up to the end of the first image and builds its DIB.
    Result<PackedDib> Decode(ByteSource& source);

    bool HasTransparency() const { return m_hasTransparency != 0; }
    uint32_t TransparentIndex() const { return m_transparentIndex; }
    // The transparent colour as red | green << 8 | blue << 16.
    uint32_t TransparentColor() const { return m_transparentColor; }
    uint16_t ColorBits() const { return m_colorBits; }
    uint16_t ColorCount() const { return m_colorCount; }
    bool Interlaced() const { return m_interlaced != 0; }

private:
    static constexpr uint16_t kNoCode = 0xFFFF;
    static constexpr int kTableSize = 4096;

    void Reset();
    Status ReadColorTable(ByteReader& in, uint8_t flags);
    Status ReadGraphicControl(ByteReader& in);
    Status DecodeLZW(ByteReader& in);
    void ClearTable();
    void PutPixel(uint8_t value);
    PackedDib BuildDib();
    uint16_t ImageWidth() const;
    uint16_t ImageHeight() const;

    std::vector<uint8_t> m_pixels;
    uint8_t m_header[6] = {};
    uint8_t m_screen[7] = {};
    uint8_t m_image[9] = {};
    uint8_t m_control[4] = {};
    uint16_t m_interlaced = 0;
    uint16_t m_colorCount = 0;
    uint16_t m_colorBits = 0;

    uint16_t m_minCodeSize = 0;
    uint16_t m_codeSize = 0;
    uint16_t m_clearCode = 0;
    uint16_t m_endCode = 0;
    uint16_t m_codeLimit = 0;
    uint16_t m_nextFree = 0;
    uint16_t m_code = 0;
    uint16_t m_previous = kNoCode;
    uint16_t m_codeMask = 0;
    uint16_t m_colorMask = 0;
    uint16_t m_firstChar = 0;

    std::vector<uint16_t> m_prefix;
    std::vector<uint8_t> m_suffix;
    std::vector<uint8_t> m_stack;
    uint16_t m_stackPosition = 0;

    uint16_t m_pass = 1;
    uint16_t m_column = 0;
    uint16_t m_row = 0;
    bool m_lastRowReached = false;

    uint32_t m_transparentIndex = 0;
    uint32_t m_transparentColor = 0;
    uint8_t m_hasTransparency = 0;

    // Red, green, blue per entry of the table in force.
    std::vector<uint8_t> m_colors;
};

}  // namespace picture
