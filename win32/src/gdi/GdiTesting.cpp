// The GDI part of the test interface, and the GDI reset.
#include "Dc.h"
#include "Icon.h"
#include "common/Reset.h"
#include "Screen.h"
#include "user/WindowRecord.h"
#include "win32/testing_gdi.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace win32;

namespace {

// The icon cache is emptied along with the object table because it stores handles into it. The
// table hands out the same values again after a reset, so an entry left behind could name a
// different icon.
void ResetGdi()
{
    ResetIcons();
    ResetDcs();
    ResetObjects();
    ResetScreen();
    // The window manager's desktop takes the same size.
    win32::SetScreenSize(Screen().Width(), Screen().Height());
}

ResetHook g_reset(&ResetGdi);

// The rectangle is clipped to the surface first, which keeps the row pointers below in range. If
// nothing is left, the call fails before it creates a file.
bool WritePng(const char* path, const Surface& s, RECT r)
{
    r = IntersectRects(r, RECT{0, 0, s.Width(), s.Height()});
    if (!path || IsRectEmptyNormal(r))
        return false;
    FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<png_byte> row(size_t(w) * 3);
    // libpng reports errors by jumping back to this point. The row buffer is built before it, so
    // the jump skips no constructor or destructor and the buffer is freed on return.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = r.top; y < r.bottom; ++y) {
        const uint32_t* src = s.Row(y) + r.left;
        for (int x = 0; x < w; ++x) {
            // Splits a pixel into red, green and blue bytes: 0xFF8000 becomes 255, 128, 0.
            row[size_t(x) * 3] = png_byte(src[x] >> 16);
            row[size_t(x) * 3 + 1] = png_byte(src[x] >> 8);
            row[size_t(x) * 3 + 2] = png_byte(src[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a write error can still show up here and counts
    // as failure.
    return std::fclose(f) == 0;
}

// Reads an 8-bit RGB picture; false for a missing or unreadable file or one past the limit.
bool ReadPngRgb(const char* path, int* width, int* height, std::vector<png_byte>* rgb)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!path || !png_image_begin_read_from_file(&image, path))
        return false;
    image.format = PNG_FORMAT_RGB;
    // The size is checked before the buffer is allocated, with a 64-bit product so that large
    // sides cannot wrap round.
    if (image.width == 0 || image.height == 0 || int64_t(image.width) * image.height > kMaxBitmapPixels) {
        png_image_free(&image);
        return false;
    }
    rgb->assign(PNG_IMAGE_SIZE(image), 0);
    // A row stride of 0 means tightly packed rows, top row first, which is how the comparison
    // indexes them.
    if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = int(image.width);
    *height = int(image.height);
    return true;
}

}  // namespace

// Answers the number of differing pixels, 0 for a match, or -1 when no comparison is possible:
// unknown window, nothing on screen, unreadable picture or another size. Only the part on screen
// is compared, so a window 100 wide with 20 columns off the left edge needs a picture 80 wide.
WINAPI_DECL int Win32TestCompareWindowPng(HWND hwnd, const char* expectedPath, const char* actualPath)
{
    if (!FindWindowRecord(hwnd))
        return -1;
    const Surface& s = Screen();
    RECT r = IntersectRects(WindowScreenRect(hwnd), RECT{0, 0, s.Width(), s.Height()});
    int w = 0, h = 0;
    std::vector<png_byte> rgb;
    int differing = -1;
    if (!IsRectEmptyNormal(r) && ReadPngRgb(expectedPath, &w, &h, &rgb) && w == r.right - r.left &&
        h == r.bottom - r.top) {
        differing = 0;
        for (int y = 0; y < h; ++y) {
            const uint32_t* row = s.Row(r.top + y) + r.left;
            for (int x = 0; x < w; ++x) {
                const png_byte* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
                // The match is exact, without tolerance: one step in one channel counts as a
                // difference.
                if (ColorFromPixel(row[x]) != RGB(p[0], p[1], p[2]))
                    ++differing;
            }
        }
    }
    // This includes -1, so the actual picture is also written when the expected one is missing,
    // and can then serve as a first reference.
    if (differing != 0 && actualPath)
        WritePng(actualPath, s, r);
    return differing;
}

WINAPI_DECL BOOL Win32TestSetScreenSize(int width, int height)
{
    if (!ResizeScreenSurface(width, height))
        return FALSE;
    // The window manager's desktop follows the surface.
    win32::SetScreenSize(width, height);
    // Each DC's clip is marked for recomputing, since it may have been worked out for the old
    // screen size. A refused resize returns earlier and leaves the clips alone.
    ForEachDc([](DcRecord& dc) { dc.clipDirty = true; });
    return TRUE;
}

WINAPI_DECL SIZE Win32TestGetScreenSize()
{
    return SIZE{Screen().Width(), Screen().Height()};
}

WINAPI_DECL COLORREF Win32TestGetScreenPixel(int x, int y)
{
    Surface& s = Screen();
    return s.Contains(x, y) ? ColorFromPixel(s.Get(x, y)) : CLR_INVALID;
}

WINAPI_DECL COLORREF Win32TestGetBitmapPixel(HBITMAP bitmap, int x, int y)
{
    BitmapObject* b = FindBitmap(bitmap);
    if (!b)
        return CLR_INVALID;
    // Brings in whatever the program wrote straight into a section's bits, so the answer is not a
    // stale pixel.
    b->Pull();
    return b->surface.Contains(x, y) ? ColorFromPixel(b->surface.Get(x, y)) : CLR_INVALID;
}

WINAPI_DECL BOOL Win32TestSaveScreenPng(const char* path)
{
    Surface& s = Screen();
    return WritePng(path, s, RECT{0, 0, s.Width(), s.Height()});
}

WINAPI_DECL BOOL Win32TestSaveWindowPng(HWND hwnd, const char* path)
{
    if (!FindWindowRecord(hwnd))
        return FALSE;
    return WritePng(path, Screen(), WindowScreenRect(hwnd));
}

// Counts what the program itself still holds: stock objects, objects marked permanent and DCs are
// left out. An icon's shared flag plays no part, so cached icons do count unless they are marked
// too.
WINAPI_DECL int Win32TestGdiObjectCount()
{
    int n = 0;
    Objects().ForEach([&n](uintptr_t, GdiObject& o) { n += o.stock || o.kind == ObjectKind::Dc ? 0 : 1; });
    return n;
}

WINAPI_DECL int Win32TestDcCount()
{
    int n = 0;
    ForEachDc([&n](DcRecord&) { ++n; });
    return n;
}

WINAPI_DECL HICON Win32TestCreateIconFromIco(const void* bytes, size_t size)
{
    return CreateIconFromIcoBytes(static_cast<const uint8_t*>(bytes), size);
}
