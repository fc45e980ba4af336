/*
 * Parses an SGI image held wholly in memory and hands out its rows as 8-bit samples. Open reads
 * the source and checks the header and the extent of the pixel data; ReadRow relies on those
 * checks when it indexes the file. For RLE files RowStart and RowLength look up each row in two
 * tables that follow the header. Open does not look inside the runs, so ReadRow can still fail on
 * them.
 */
#include "picture/SgiImage.h"

#include <cstring>

#include "picture/Endian.h"
#include "picture/PictureLimits.h"

namespace picture {

static std::string ReadAll(ByteSource& source)
{
    std::string bytes;
    char piece[16384];
    for (size_t n; (n = source.Read(piece, sizeof piece)) != 0;)
        bytes.append(piece, n);
    return bytes;
}

Result<SgiImage> SgiImage::Open(ByteSource& source)
{
    SgiImage image;
    image.m_file = ReadAll(source);
    const std::string& file = image.m_file;
    if (file.size() < kSgiHeaderSize)
        return Error("SGI: file shorter than its 512-byte header");
    const uint8_t* h = reinterpret_cast<const uint8_t*>(file.data());
    if (ReadBE16(h) != kSgiMagic)
        return Error("SGI: bad magic number");
    image.m_storage = h[2];
    image.m_bpc = h[3];
    image.m_dimension = ReadBE16(h + 4);
    image.m_xsize = ReadBE16(h + 6);
    image.m_ysize = ReadBE16(h + 8);
    image.m_zsize = ReadBE16(h + 10);
    if (image.m_storage > 1)
        return Error("SGI: unknown storage format");
    if (image.m_bpc != 1 && image.m_bpc != 2)
        return Error("SGI: bytes per channel neither 1 nor 2");
    // Sizes beyond the stated dimension are overwritten with 1, whatever the file holds there, so
    // the row arithmetic below is the same for all three cases.
    switch (image.m_dimension) {
    case 1:
        image.m_ysize = 1;
        image.m_zsize = 1;
        break;
    case 2:
        image.m_zsize = 1;
        break;
    case 3:
        break;
    default:
        return Error("SGI: dimension outside 1 to 3");
    }
    if (image.m_xsize == 0 || image.m_ysize == 0)
        return Error("SGI: empty image");
    if (image.m_zsize == 0 || image.m_zsize > 4)
        return Error("SGI: channel count outside 1 to 4");
    if (image.m_xsize > kMaxPictureSide || image.m_ysize > kMaxPictureSide)
        return Error("SGI: image larger than the decoder accepts");

    uint64_t rows = uint64_t(image.m_ysize) * image.m_zsize;
    if (!image.Rle()) {
        // For 100 by 50 pixels, 3 channels and 1 byte each, there are 150 rows and the file needs
        // 512 + 15000 bytes.
        uint64_t need = kSgiHeaderSize + rows * image.m_xsize * image.m_bpc;
        if (file.size() < need)
            return Error("SGI: verbatim pixel data truncated");
        return image;
    }
    // Each row has a 4-byte start and a 4-byte length, hence 8 bytes per row.
    if (file.size() < kSgiHeaderSize + 8 * rows)
        return Error("SGI: RLE offset tables truncated");
    for (uint32_t i = 0; i < rows; ++i) {
        uint64_t start = image.RowStart(i);
        uint64_t length = image.RowLength(i);
        // Both values are widened to 64 bits, so a large start plus length cannot wrap round and
        // pass.
        if (start < kSgiHeaderSize || start + length > file.size())
            return Error("SGI: RLE row outside the file");
    }
    return image;
}

uint32_t SgiImage::RowStart(uint32_t index) const
{
    return ReadBE32(reinterpret_cast<const uint8_t*>(m_file.data()) + kSgiHeaderSize + 4 * size_t(index));
}

uint32_t SgiImage::RowLength(uint32_t index) const
{
    size_t rows = size_t(m_ysize) * m_zsize;
    // The lengths follow all the starts: with 150 rows the first length lies at 512 + 600 = 1112.
    return ReadBE32(reinterpret_cast<const uint8_t*>(m_file.data()) + kSgiHeaderSize + 4 * (rows + index));
}

Status SgiImage::ReadRow(uint32_t y, uint32_t channel, uint16_t* samples) const
{
    if (y >= m_ysize || channel >= m_zsize)
        return Error("SGI: row outside the image");
    const uint8_t* data = reinterpret_cast<const uint8_t*>(m_file.data());
    // Rows are grouped by channel, so with 50 rows, row 3 of channel 2 has index 103.
    uint32_t index = channel * m_ysize + y;
    // Samples are big-endian, so the first byte of a 16-bit one is its high byte.
    if (!Rle()) {
        const uint8_t* p = data + kSgiHeaderSize + size_t(index) * m_xsize * m_bpc;
        for (uint32_t x = 0; x < m_xsize; ++x, p += m_bpc)
            samples[x] = p[0];
        return Success();
    }

    const uint8_t* p = data + RowStart(index);
    const uint8_t* end = p + RowLength(index);
    uint32_t x = 0;
    while (p + m_bpc <= end) {
        uint16_t unit = m_bpc == 2 ? ReadBE16(p) : p[0];
        p += m_bpc;
        // The low 7 bits count samples and a count of 0 ends the row. With bit 0x80 set, that many
        // samples follow; otherwise one sample is repeated. In an 8-bit channel, 0x83 1 2 3 gives
        // 1, 2, 3 and 0x03 9 gives 9, 9, 9.
        uint32_t count = unit & 0x7F;
        if (count == 0)
            break;
        // Keeps writes within the caller's m_xsize slots. x never passes m_xsize, so the
        // subtraction cannot wrap.
        if (count > uint32_t(m_xsize) - x)
            return Error("SGI: RLE run longer than the row");
        if (unit & 0x80) {
            if (size_t(end - p) < size_t(count) * m_bpc)
                return Error("SGI: RLE row truncated");
            for (uint32_t i = 0; i < count; ++i, p += m_bpc)
                samples[x++] = p[0];
        } else {
            if (size_t(end - p) < m_bpc)
                return Error("SGI: RLE row truncated");
            uint16_t value = p[0];
            p += m_bpc;
            for (uint32_t i = 0; i < count; ++i)
                samples[x++] = value;
        }
    }
    // Rows that end early leave the rest black.
    for (; x < m_xsize; ++x)
        samples[x] = 0;
    return Success();
}

}  // namespace picture
