// Writes decoded JPEG scanlines as a Windows BMP file: 24 bits, rows bottom first, blue,
// green, red, padded to 4 bytes. Scanlines arrive top first, so they are held until the
// last one and then written in reverse order.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/ByteStreams.h"
#include "win32/Result.h"

namespace picture {

using vok::Error;
using vok::Result;
using vok::Status;
using vok::Success;

class JpegBmpWriter {
public:
    explicit JpegBmpWriter(ByteSink& sink)
        : m_sink(sink)
    {
    }

    void Start(uint32_t width, uint32_t height);
    // One scanline of width pixels, blue, green, red.
    void PutRow(const uint8_t* bgr);
    Status Finish();

    uint32_t Stride() const { return m_stride; }

private:
    ByteSink& m_sink;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint32_t m_stride = 0;
    uint32_t m_rows = 0;
    std::vector<uint8_t> m_pixels;
};

}  // namespace picture
