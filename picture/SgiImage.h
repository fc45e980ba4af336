// SGI RGB images ("IRIS image" files): the 512-byte big-endian header, verbatim or RLE
// storage, one to four channels of 8 or 16 bits, rows stored bottom first.
#pragma once

#include <cstdint>
#include <string>

#include "kit/QkExport.h"
#include "picture/ByteStreams.h"
#include "win32/Result.h"

namespace picture {

using vok::Error;
using vok::Result;
using vok::Status;
using vok::Success;

constexpr uint32_t kSgiHeaderSize = 512;
constexpr uint16_t kSgiMagic = 474;

class QK_EXPORT SgiImage {
public:
    // Reads the whole file and checks the header and, for RLE files, every row's place
    // in the file against the bytes there are.
    static Result<SgiImage> Open(ByteSource& source);

    uint16_t XSize() const { return m_xsize; }
    uint16_t YSize() const { return m_ysize; }
    uint16_t ZSize() const { return m_zsize; }
    uint8_t BytesPerChannel() const { return m_bpc; }
    bool Rle() const { return m_storage == 1; }

    // Row y (0 is the bottom row) of one channel as XSize() samples of 8 bits each (a
    // 16-bit channel gives its high byte), stored in 16-bit slots.
    Status ReadRow(uint32_t y, uint32_t channel, uint16_t* samples) const;

private:
    SgiImage() = default;
    uint32_t RowStart(uint32_t index) const;
    uint32_t RowLength(uint32_t index) const;

    std::string m_file;
    uint8_t m_storage = 0;
    uint8_t m_bpc = 1;
    uint16_t m_dimension = 0;
    uint16_t m_xsize = 0;
    uint16_t m_ysize = 0;
    uint16_t m_zsize = 0;
};

}  // namespace picture
