// A 32-bit pixel surface (0x00RRGGBB per pixel, row 0 at the top). Bitmaps, DIB sections and
// the screen all draw through one. A surface either owns its pixels or looks at memory owned
// by someone else (a 32-bit DIB section's bits, rows possibly bottom-up).
#pragma once

#include "win32/base.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace win32 {

// Caps on bitmap sizes: one side and the total, so a bad size is a failure, not an exhausted heap.
constexpr int kMaxBitmapSide = 32767;
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 24;

inline uint32_t PixelFromColor(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

inline COLORREF ColorFromPixel(uint32_t p)
{
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// Monochrome surfaces hold 0 or 0xFFFFFF; a colour goes to the nearer of black and white.
inline uint32_t MonoFromPixel(uint32_t p)
{
    unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    return sum >= 384 ? 0xFFFFFFu : 0u;
}

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, uint32_t fill = 0);
    // A view of external 32-bit rows: first row pointer and the distance between rows in pixels.
    Surface(int width, int height, uint32_t* firstRow, ptrdiff_t stride);

    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    uint32_t* Row(int y) { return m_first + y * m_stride; }
    const uint32_t* Row(int y) const { return m_first + y * m_stride; }
    uint32_t Get(int x, int y) const { return Row(y)[x] & 0xFFFFFF; }
    void Set(int x, int y, uint32_t p) { Row(y)[x] = p; }

    void Fill(uint32_t p);
    // Resizes an owning surface, clearing it.
    void Reset(int width, int height, uint32_t fill = 0);
    // Turns the surface into a view of external rows.
    void View(int width, int height, uint32_t* firstRow, ptrdiff_t stride);

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_own;
    uint32_t* m_first = nullptr;
    ptrdiff_t m_stride = 0;
};

// Answers whether width x height is a size a bitmap may have.
bool IsBitmapSizeAllowed(int64_t width, int64_t height);

}  // namespace win32
