/*
 * Manages a surface's pixel memory, either owned in m_own or viewed from outside, with m_first and
 * m_stride describing the rows in both cases.
 */
#include "Surface.h"

#include <algorithm>

namespace win32 {

Surface::Surface(int width, int height, uint32_t fill)
{
    Reset(width, height, fill);
}

Surface::Surface(int width, int height, uint32_t* firstRow, ptrdiff_t stride)
    : m_width(width)
    , m_height(height)
    , m_first(firstRow)
    , m_stride(stride)
{
}

void Surface::Reset(int width, int height, uint32_t fill)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_own.assign(size_t(m_width) * size_t(m_height), fill);
    // assign may reallocate, so the row pointer is taken after it.
    m_first = m_own.data();
    m_stride = m_width;
}

void Surface::View(int width, int height, uint32_t* firstRow, ptrdiff_t stride)
{
    m_own.clear();
    m_own.shrink_to_fit();
    m_width = width;
    m_height = height;
    m_first = firstRow;
    m_stride = stride;
}

void Surface::Fill(uint32_t p)
{
    for (int y = 0; y < m_height; ++y)
        std::fill_n(Row(y), m_width, p);
}

bool IsBitmapSizeAllowed(int64_t width, int64_t height)
{
    // The side checks run first and keep the product small; 4096x4096 is exactly the largest area
    // allowed.
    return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
           width * height <= kMaxBitmapPixels;
}

}  // namespace win32
