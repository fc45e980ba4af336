// The exported picture functions: GIF and BMP pictures as device bitmaps, texture files
// for the renderer, and transparency masks.
#include <type_traits>
#include <windows.h>

#include "picture/KernelFile.h"
#include "picture/QuelmBMPImage.h"
#include "picture/QuelmGIFImage.h"
#include "picture/QuelmPicture.h"
#include "picture/TextureWriter.h"

using namespace picture;

namespace {

// Either pointer may be null; that dimension is then left out.
void StoreSize(QuelmDIBImage& picture, int* width, int* height)
{
    if (width)
        *width = picture.nGetDIBWidth();
    if (height)
        *height = picture.nGetDIBHeight();
}

// A picture of the given kind read from a file name or a kit stream, as its device
// bitmap, with its palette handed to the caller (or deleted when the caller takes none).
template<typename Picture, typename From>
HBITMAP LoadPicture(HDC hdc, From from, int* width, int* height, HPALETTE* palette)
{
    Picture picture;
    // The branch is chosen at compile time from the argument type, so a stream pointer reaches
    // only LoadFromStream and a file name only LoadFromFile.
    if constexpr (std::is_same_v<From, QuelmStream*>)
        picture.LoadFromStream(from);
    else
        picture.LoadFromFile(from);
    HBITMAP bitmap = picture.GetBitmap(hdc);
    StoreSize(picture, width, height);
    HPALETTE made = picture.hGetPalette();
    if (palette)
        *palette = made;
    else if (made)
        DeleteObject(made);
    // The picture object is destroyed on return, while the bitmap, and the palette if taken, stay
    // with the caller to delete.
    return bitmap;
}

}  // namespace

// Passing no palette pointer makes LoadPicture delete the palette it gets.
HBITMAP LoadGif(HDC hdc, const char* file, int* width, int* height)
{
    return LoadPicture<QuelmGIFImage>(hdc, file, width, height, nullptr);
}

HBITMAP LoadGifFromStream(HDC hdc, QuelmStream* stream, int* width, int* height, HPALETTE* palette)
{
    return LoadPicture<QuelmGIFImage>(hdc, stream, width, height, palette);
}

HBITMAP LoadBitmapFromFile(HDC hdc, const char* file, int* width, int* height, HPALETTE* palette)
{
    return LoadPicture<QuelmBMPImage>(hdc, file, width, height, palette);
}

HBITMAP LoadBitmapFromStream(HDC hdc, QuelmStream* stream, int* width, int* height, HPALETTE* palette)
{
    return LoadPicture<QuelmBMPImage>(hdc, stream, width, height, palette);
}

// Returns 0 when the GIF was read and the BMP written, 1 when either step failed.
int CopyGifToDIB(const char* gifFile, const char* bmpFile)
{
    QuelmGIFImage gif;
    if (!gif.LoadFromFile(gifFile))
        return 1;
    return gif.WriteBmpFile(bmpFile) ? 0 : 1;
}

int WriteBmpFromHandle(const char* file, HBITMAP bitmap)
{
    QuelmBMPImage bmp;
    // The order matters: the handle is set first, the DIB is made from it, and only then is there
    // something to write.
    bmp.SetBitmap(bitmap);
    bmp.MakeDIBFromBitmap();
    return bmp.WriteBmpFile(file) ? 0 : 1;
}

// Makes a DIB from the bitmap and returns the palette structure taken from it. No HPALETTE is
// produced: the output pointer, when given, is set to null.
HGLOBAL GetPaletteStructFromHandle(HBITMAP bitmap, HPALETTE* palette)
{
    QuelmBMPImage bmp;
    bmp.SetBitmap(bitmap);
    bmp.MakeDIBFromBitmap();
    if (palette)
        *palette = nullptr;
    return bmp.GetPaletteStruct();
}

int Texture2Bmp(const char* file, int width, int height, int kind, const unsigned char* pixels)
{
    // A kind outside 1 to 4 is refused before the output file object exists.
    if (kind < 1 || kind > 4)
        return 1;
    OutputFile out(file);
    // Commit runs only after the whole texture was written; a failure in either step gives 1.
    if (!WriteTextureBmp(out, width, height, kind, pixels) || !out.Commit())
        return 1;
    return 0;
}

int Texture2Ras(const char* file, int width, int height, int kind, const unsigned char* pixels)
{
    if (kind < 1 || kind > 4)
        return 1;
    OutputFile out(file);
    if (!WriteTextureRas(out, width, height, kind, pixels) || !out.Commit())
        return 1;
    return 0;
}

// Writes the GIF as a BMP and, if it has a transparent colour, a second monochrome BMP as its
// mask. The result is 1 on each path, so hasTransparency is the only report: it is 0 when the GIF
// could not be loaded. The unnamed parameters are ignored.
int CreateBitmapAndMask(const char* gifFile, int, int*, int*, int*, int*, const char* bmpFile, const char* maskFile,
    BYTE* hasTransparency)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    COLORREF transparent = 0;
    BYTE flag = 0;
    {
        // The inner block destroys the GIF object before the mask is made, so everything needed
        // later is copied into the outer variables first.
        QuelmGIFImage gif;
        if (gif.LoadFromFile(gifFile)) {
            bitmap = gif.GetBitmap(memory);
            palette = gif.hGetPalette();
            flag = gif.bGetHasTransparency();
            transparent = gif.crGetTransparentColor();
            gif.WriteBmpFile(bmpFile);
        }
    }
    if (hasTransparency)
        *hasTransparency = flag;
    // The mask file is written only for a transparent picture; the BMP above is written for any
    // GIF that loads.
    if (flag == 1 && bitmap) {
        HBITMAP mask = CreateMaskBitmap(screen, bitmap, 0, 0, transparent);
        if (mask) {
            WriteBmpFromHandle(maskFile, mask);
            DeleteObject(mask);
        }
    }
    if (bitmap)
        DeleteObject(bitmap);
    if (palette)
        DeleteObject(palette);
    // A DC from CreateCompatibleDC is deleted, whereas one from GetDC is released.
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return 1;
}

// Returns a new 1-bit bitmap of the same size, with 0 where the picture has the transparent colour
// and 1 elsewhere, or null when the handle is not a readable bitmap. The caller deletes it. GDI
// lets a bitmap be selected into one memory DC at a time, so the one passed in must not be
// selected elsewhere.
HBITMAP CreateMaskBitmap(HDC hdc, HBITMAP bitmap, int, int, COLORREF transparent)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm))
        return nullptr;
    HDC picture = CreateCompatibleDC(hdc);
    HDC opaque = CreateCompatibleDC(hdc);
    HDC mask = CreateCompatibleDC(hdc);
    HGDIOBJ oldPicture = SelectObject(picture, bitmap);
    HBITMAP transparentBits = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
    HBITMAP maskBits = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 1, nullptr);
    HGDIOBJ oldOpaque = SelectObject(opaque, transparentBits);
    HGDIOBJ oldMask = SelectObject(mask, maskBits);
    SetMapMode(picture, GetMapMode(hdc));

    // Colour to monochrome: pixels of the background colour become 1, the rest 0.
    COLORREF background = SetBkColor(picture, transparent);
    // With magenta as the transparent colour, a magenta pixel becomes 1 here and a red one 0.
    BitBlt(opaque, 0, 0, bm.bmWidth, bm.bmHeight, picture, 0, 0, SRCCOPY);
    // Inverting the first result gives the mask, so the magenta pixel ends as 0 and the red one as
    // 1.
    BitBlt(mask, 0, 0, bm.bmWidth, bm.bmHeight, opaque, 0, 0, NOTSRCCOPY);
    SetBkColor(picture, background);

    // Bitmaps are taken out of their DCs before anything is deleted, because GDI will not delete a
    // bitmap that is still selected. maskBits is left alive as the result.
    SelectObject(picture, oldPicture);
    SelectObject(opaque, oldOpaque);
    SelectObject(mask, oldMask);
    DeleteObject(transparentBits);
    DeleteDC(picture);
    DeleteDC(opaque);
    DeleteDC(mask);
    return maskBits;
}

// Draws the bitmap at x, y and leaves the destination visible where a pixel has the transparent
// colour. The picture is composed in an off-screen bitmap and copied to hdc in one step. The
// caller's bitmap is altered on the way and restored at the end, so it must be writable and not
// selected into another DC.
int DrawTransparentBitmap(HDC hdc, HBITMAP bitmap, short x, short y, COLORREF transparent)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm))
        return 1;
    int w = bm.bmWidth;
    int h = bm.bmHeight;
    HDC source = CreateCompatibleDC(hdc);
    HDC back = CreateCompatibleDC(hdc);
    HDC object = CreateCompatibleDC(hdc);
    HDC memory = CreateCompatibleDC(hdc);
    HDC save = CreateCompatibleDC(hdc);
    HGDIOBJ oldSource = SelectObject(source, bitmap);
    SetMapMode(source, GetMapMode(hdc));

    HBITMAP backBits = CreateBitmap(w, h, 1, 1, nullptr);
    HBITMAP objectBits = CreateBitmap(w, h, 1, 1, nullptr);
    HBITMAP memoryBits = CreateCompatibleBitmap(hdc, w, h);
    HBITMAP saveBits = CreateCompatibleBitmap(hdc, w, h);
    HGDIOBJ oldBack = SelectObject(back, backBits);
    HGDIOBJ oldObject = SelectObject(object, objectBits);
    HGDIOBJ oldMemory = SelectObject(memory, memoryBits);
    HGDIOBJ oldSave = SelectObject(save, saveBits);

    // This copy is what the last blit restores the caller's bitmap from.
    BitBlt(save, 0, 0, w, h, source, 0, 0, SRCCOPY);
    COLORREF background = SetBkColor(source, transparent);
    BitBlt(object, 0, 0, w, h, source, 0, 0, SRCCOPY);
    // The old background colour must be back before the AND into source below, since a blit from
    // monochrome to colour paints 1 bits in the target DC's background colour.
    SetBkColor(source, background);
    BitBlt(back, 0, 0, w, h, object, 0, 0, NOTSRCCOPY);
    BitBlt(memory, 0, 0, w, h, hdc, x, y, SRCCOPY);
    // Keeps the destination where object is 1 (transparent) and blackens it where the picture will
    // go.
    BitBlt(memory, 0, 0, w, h, object, 0, 0, SRCAND);
    // The opposite cut: the picture keeps its opaque pixels and turns black where it is
    // transparent.
    BitBlt(source, 0, 0, w, h, back, 0, 0, SRCAND);
    // In each position one side is now black, so OR joins them: a red opaque pixel gives black OR
    // red, a transparent one gives destination OR black.
    BitBlt(memory, 0, 0, w, h, source, 0, 0, SRCPAINT);
    BitBlt(hdc, x, y, w, h, memory, 0, 0, SRCCOPY);
    BitBlt(source, 0, 0, w, h, save, 0, 0, SRCCOPY);

    SelectObject(back, oldBack);
    SelectObject(object, oldObject);
    SelectObject(memory, oldMemory);
    SelectObject(save, oldSave);
    SelectObject(source, oldSource);
    DeleteObject(backBits);
    DeleteObject(objectBits);
    DeleteObject(memoryBits);
    DeleteObject(saveBits);
    DeleteDC(source);
    DeleteDC(back);
    DeleteDC(object);
    DeleteDC(memory);
    DeleteDC(save);
    return 1;
}

// Reverses the byte order of each 32-bit value in place. The length is in bytes, so 10 converts
// two values and leaves the last two bytes alone.
void CvtLongs(DWORD* values, int length)
{
    if (!values)
        return;
    for (int i = 0; i < length / 4; ++i) {
        DWORD v = values[i];
        // For 0x11223344 the four terms are 0x11, 0x2200, 0x330000 and 0x44000000, together
        // 0x44332211.
        values[i] = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    }
}

void ConvertLongs(DWORD* values, int length) { CvtLongs(values, length); }
