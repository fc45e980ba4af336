/*
 * Moves a camera's pixels into a GDI bitmap and back. ImageDc builds the DC and bitmap on first
 * use and caches both in the camera, Show calls it before blitting, and ReleaseImage undoes it. A
 * set camera.dc marks the bitmap as live.
 */
#include "render3d/Gdi.h"

#include "render3d/Camera.h"

#include <windows.h>

namespace render3d::Gdi {

void* ImageDc(Camera& camera)
{
    if (camera.dc)
        return camera.dc;
    // An empty image gets no bitmap, so Show returns false for it too.
    if (camera.image.Width() <= 0 || camera.image.Height() <= 0)
        return nullptr;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = camera.image.Width();
    info.bmiHeader.biHeight = -camera.image.Height(); // top-down, like the framebuffer
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap)
            DeleteObject(bitmap);
        return nullptr;
    }
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
        DeleteObject(bitmap);
        return nullptr;
    }
    SelectObject(dc, bitmap);
    // The camera is changed only once both handles exist, so a failed attempt leaves it as it was
    // and a later call tries again.
    camera.image.UseExternalColor(static_cast<uint32_t*>(bits));
    camera.dib = bitmap;
    camera.dc = dc;
    return dc;
}

bool Show(Camera& camera, void* hdc)
{
    if (!hdc)
        return false;
    HDC source = static_cast<HDC>(ImageDc(camera));
    if (!source)
        return false;
    GdiFlush();
    const Rect& v = camera.viewport;
    return BitBlt(static_cast<HDC>(hdc), v.x, v.y, v.width, v.height, source, v.x, v.y, SRCCOPY) != 0;
}

void ReleaseImage(Camera& camera)
{
    if (!camera.dc)
        return;
    // Keep the pixels: the framebuffer takes its own copy before the DIB goes.
    Framebuffer copy(camera.image.Width(), camera.image.Height());
    std::copy(camera.image.Color(), camera.image.Color() + size_t(camera.image.Width()) * size_t(camera.image.Height()), copy.Color());
    // The DC goes first because GDI does not delete a bitmap that is still selected into one.
    DeleteDC(static_cast<HDC>(camera.dc));
    DeleteObject(static_cast<HBITMAP>(camera.dib));
    camera.dc = nullptr;
    camera.dib = nullptr;
    camera.image = std::move(copy);
}

}  // namespace render3d::Gdi
