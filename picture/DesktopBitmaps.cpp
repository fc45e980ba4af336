// Desktop bitmaps: loaded by name from BMP files or bitmap resources, and drawn into a
// device context at their own size or stretched, in any mapping mode.
#include <cctype>
#include <cstring>
#include <windows.h>

#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "picture/QuelmBitmapFile.h"
#include "picture/QuelmPicture.h"

namespace {

// The name is uppercased in place, so the caller's buffer must be writable and keeps the change.
// Names that then begin with QUELM try the kit module first; what is still not found goes on to
// the world module and last to the manager's instance.
HBITMAP LoadResourceBitmap(char* name, QuelmSessionMgr* manager)
{
    for (char* p = name; *p; ++p)
        *p = char(std::toupper(static_cast<unsigned char>(*p)));
    HBITMAP bitmap = nullptr;
    if (std::strncmp(name, "QUELM", 5) == 0)
        bitmap = LoadBitmapA(QkGetKitModule(), name);
    // Then the 3D extension manager's instance: the library module kept for the 3D world.
    if (!bitmap)
        bitmap = LoadBitmapA(QkGetWorldModule(), name);
    if (!bitmap && manager) {
        if (QuelmResourceMgr* resources = manager->pGetQuelmResourceMgr())
            bitmap = LoadBitmapA(resources->hGetInstance(), name);
    }
    return bitmap;
}

void Draw(HDC hdc, int x, int y, HBITMAP bitmap, int width, int height, int naturalWidth, int naturalHeight)
{
    HDC memory = CreateCompatibleDC(hdc);
    if (!memory)
        return;
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SetMapMode(memory, GetMapMode(hdc));
    // A width of 0 selects the natural size for both sides, whatever the height says: width 0 with
    // height 50 draws a 32 by 16 bitmap at 32 by 16.
    int targetWidth = width == 0 ? naturalWidth : width;
    int targetHeight = width == 0 ? naturalHeight : height;
    POINT size = {naturalWidth, naturalHeight};
    // The memory context shares the target's mapping mode, so the source size, known in pixels, is
    // turned into logical units before StretchBlt. In MM_TEXT with default origins it stays as it
    // is.
    DPtoLP(hdc, &size, 1);
    POINT origin = {0, 0};
    DPtoLP(memory, &origin, 1);
    StretchBlt(hdc, x, y, targetWidth, targetHeight, memory, origin.x, origin.y, size.x, size.y, SRCCOPY);
    // A bitmap can be selected into only one device context at a time, so it is taken out again
    // for the caller's next use.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

}  // namespace

HBITMAP bLoadBitmap(char* name, int* width, int* height, QuelmSessionMgr* manager)
{
    if (!name)
        return nullptr;
    // A dot anywhere in the name means a file, anything else a resource.
    if (std::strchr(name, '.')) {
        QuelmBitmapFile file;
        file.Load(name);
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = file.GetBitmap(screen);
        ReleaseDC(nullptr, screen);
        if (width)
            *width = file.nGetDIBWidth();
        if (height)
            *height = file.nGetDIBHeight();
        return bitmap;
    }
    HBITMAP bitmap = LoadResourceBitmap(name, manager);
    // A failed resource load leaves width and height as the caller had them.
    if (!bitmap)
        return nullptr;
    BITMAP bm{};
    GetObjectA(bitmap, sizeof bm, &bm);
    if (width)
        *width = bm.bmWidth;
    if (height)
        *height = bm.bmHeight;
    return bitmap;
}

int DrawBitmap(HDC hdc, int x, int y, HBITMAP bitmap, int width, int height)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm))
        return 0;
    Draw(hdc, x, y, bitmap, width, height, bm.bmWidth, bm.bmHeight);
    return 0;
}

int DrawRealBitmap(HDC hdc, WORD x, WORD y, HBITMAP bitmap, WORD width, WORD height)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm))
        return 0;
    Draw(hdc, x, y, bitmap, width, height, WORD(bm.bmWidth), WORD(bm.bmHeight));
    return 0;
}

int DrawProcessedBitmap(HDC hdc, int, int left, int top, int right, int bottom, COLORREF colour)
{
    HDC memory = CreateCompatibleDC(hdc);
    HBITMAP checker = CreateCompatibleBitmap(hdc, 8, 8);
    HGDIOBJ previousBitmap = SelectObject(memory, checker);
    // Squares with an even x + y are white, so (0, 0) is white and (1, 0) takes the colour. With a
    // red colour over a blue area, those squares end up magenta.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(memory, x, y, (x + y) % 2 == 0 ? RGB(255, 255, 255) : colour);
    SelectObject(memory, previousBitmap);
    DeleteDC(memory);

    HBRUSH brush = CreatePatternBrush(checker);
    UnrealizeObject(brush);
    HGDIOBJ previousBrush = SelectObject(hdc, brush);
    // Destination or pattern: white squares whiten, coloured squares add their bits.
    PatBlt(hdc, left, top, right - left, bottom - top, 0xFA0089);
    SelectObject(hdc, previousBrush);
    DeleteObject(brush);
    DeleteObject(checker);
    return 1;
}

BOOL DestroyBitmap(HBITMAP bitmap) { return DeleteObject(bitmap); }
