/*
 * Manages colour and depth storage, with m_color pointing at either its own vector or outside
 * memory.
 */
#include "render3d/Framebuffer.h"

#include <algorithm>
#include <cstring>

namespace render3d {

void Framebuffer::Resize(int width, int height)
{
    m_width = std::max(0, width);
    m_height = std::max(0, height);
    size_t n = size_t(m_width) * size_t(m_height);
    m_ownColor.assign(n, 0);
    m_depth.assign(n, 0.0f);
    // Resizing always returns to own, zeroed pixels, so outside memory must be attached again.
    m_color = m_ownColor.data();
}

void Framebuffer::UseExternalColor(uint32_t* bits)
{
    if (!bits)
        return;
    size_t n = size_t(m_width) * size_t(m_height);
    // Copied before the old pixels are released below.
    if (m_color && n)
        std::memcpy(bits, m_color, n * sizeof(uint32_t));
    m_color = bits;
    m_ownColor.clear();
    m_ownColor.shrink_to_fit();
}

}  // namespace render3d
