#include "picture/JpegBmpWriter.h"

#include <algorithm>
#include <cstring>

#include "picture/PackedDib.h"

namespace picture {

void JpegBmpWriter::Start(uint32_t width, uint32_t height)
{
    m_width = width;
    m_height = height;
    m_stride = uint32_t(DibStride(24, width));
    m_rows = 0;
    // Memory is taken as rows arrive, so a header that lies about its size costs
    // nothing until its data is there.
    m_pixels.clear();
    m_pixels.reserve(std::min<size_t>(size_t(m_stride) * height, size_t(64) << 20));
}

void JpegBmpWriter::PutRow(const uint8_t* bgr)
{
    if (m_rows >= m_height)
        return;
    size_t at = m_pixels.size();
    m_pixels.resize(at + m_stride);
    std::memcpy(&m_pixels[at], bgr, size_t(m_width) * 3);
    ++m_rows;
}

Status JpegBmpWriter::Finish()
{
    if (m_rows != m_height)
        return Error("JPEG: fewer scanlines than the header announces");
    if (!m_sink.Write(Bmp24Headers(m_width, m_height)))
        return Error("JPEG: output could not be written");
    for (uint32_t y = m_height; y-- > 0;) {
        if (!m_sink.Write(&m_pixels[size_t(y) * m_stride], m_stride))
            return Error("JPEG: output could not be written");
    }
    m_pixels = {};
    return Success();
}

}  // namespace picture
