// The exported picture functions: GIF and BMP pictures as device bitmaps, the BMP and Sun
// raster files the renderer reads, transparency masks, desktop bitmaps, and the
// converters of JPEG, PNG, SGI RGB and gzip data.
#pragma once

#include <cstdio>
#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

// Pictures as device bitmaps. Width and height come from the picture read (0 when none
// was); palettes and bitmaps handed out are the caller's.
QK_EXPORT_C HBITMAP LoadGif(HDC hdc, const char* file, int* width, int* height);
QK_EXPORT_C HBITMAP LoadGifFromStream(HDC hdc, QuelmStream* stream, int* width, int* height, HPALETTE* palette);
// 0, or 1 when the GIF cannot be read or the BMP file cannot be written.
QK_EXPORT_C int CopyGifToDIB(const char* gifFile, const char* bmpFile);
QK_EXPORT_C HBITMAP LoadBitmapFromFile(HDC hdc, const char* file, int* width, int* height, HPALETTE* palette);
QK_EXPORT_C HBITMAP LoadBitmapFromStream(HDC hdc, QuelmStream* stream, int* width, int* height, HPALETTE* palette);
// 0, or 1 when the bitmap cannot be described or the file cannot be written.
QK_EXPORT_C int WriteBmpFromHandle(const char* file, HBITMAP bitmap);
// A LOGPALETTE in a new global block the caller frees, or NULL; *palette receives NULL.
QK_EXPORT_C HGLOBAL GetPaletteStructFromHandle(HBITMAP bitmap, HPALETTE* palette);

// Inline images (components 1 to 4 per pixel, first row the bottom one) as files for the
// renderer. 0, or 1 when the kind is not 1 to 4, the image is empty or too large for the
// files' 32-bit size fields, or the file cannot be written.
QK_EXPORT_C int Texture2Bmp(const char* file, int width, int height, int kind, const unsigned char* pixels);
QK_EXPORT_C int Texture2Ras(const char* file, int width, int height, int kind, const unsigned char* pixels);

// Writes the GIF as a BMP file and, when it names a transparent colour, the mask (black
// where transparent, white elsewhere) as a second BMP file. Always 1.
QK_EXPORT_C int CreateBitmapAndMask(const char* gifFile, int unused, int* unused1, int* unused2, int* unused3,
    int* unused4, const char* bmpFile, const char* maskFile, BYTE* hasTransparency);
QK_EXPORT_C HBITMAP CreateMaskBitmap(HDC hdc, HBITMAP bitmap, int unused1, int unused2, COLORREF transparent);
QK_EXPORT_C int DrawTransparentBitmap(HDC hdc, HBITMAP bitmap, short x, short y, COLORREF transparent);

// Reverse the byte order of each of the length / 4 32-bit values.
QK_EXPORT_C void CvtLongs(DWORD* values, int length);
QK_EXPORT_C void ConvertLongs(DWORD* values, int length);

// Desktop bitmaps: from a BMP file (a name with a dot) or a bitmap resource.
QK_EXPORT_C HBITMAP bLoadBitmap(char* name, int* width, int* height, QuelmSessionMgr* manager);
QK_EXPORT_C int DrawBitmap(HDC hdc, int x, int y, HBITMAP bitmap, int width, int height);
QK_EXPORT_C int DrawRealBitmap(HDC hdc, WORD x, WORD y, HBITMAP bitmap, WORD width, WORD height);
QK_EXPORT_C int DrawProcessedBitmap(HDC hdc, int unused, int left, int top, int right, int bottom, COLORREF colour);
QK_EXPORT_C BOOL DestroyBitmap(HBITMAP bitmap);

// Converters. The files written are those of the renderer (BMP: 24 bits, bottom row first,
// blue, green, red, rows padded to 4 bytes; Sun raster: standard header, 24 bits, top row
// first, blue, green, red, rows padded to 2 bytes). A failed conversion leaves no output file.
// 0, or 1 when the JPEG cannot be converted.
QK_EXPORT_C int nJpegUncompressFromFile(const char* jpegFile, const char* bmpFile, int unused);
// A new, empty memory stream at position 0; JPEG data in memory is not decoded.
QK_EXPORT_C QuelmStream* nJpegUncompressFromMemory(QuelmStream* stream);
// 0, or 1 on failure.
QK_EXPORT_C int ConvertPngToBmp(const char* pngFile, const char* bmpFile);
QK_EXPORT_C int ConvertPngToRas(const char* pngFile, const char* rasFile);
// 0, or -1 on failure.
QK_EXPORT_C int ConvertRGBToRAS(const char* sgiFile, const char* rasFile);
QK_EXPORT_C int ConvertRGBToBMP(const char* sgiFile, const char* bmpFile);
QK_EXPORT_C int CopyBitmapFromRGB(void* unused1, void* unused2);
// Unpacks into "output.wrl" in the kit's data path. 0, or -1 on failure.
QK_EXPORT_C int nGzipUncompressFromFile(const char* file);
// A new memory stream at position 0 holding what could be unpacked (nothing for data
// that is not gzip); the caller deletes it. NULL when the unpacked data would pass the
// output limit (or memory runs out): a cut-off world is never handed on as whole.
QK_EXPORT_C QuelmStream* nGzipUncompressFromMemory(QuelmStream* stream);

// Row helpers of the SGI converters: count pixels as the low bytes of blue, green, red.
QK_EXPORT_C void swizzle24(const unsigned short* red, const unsigned short* green, const unsigned short* blue,
    unsigned char* out, int count);
QK_EXPORT_C void Swizzle24ForBmp(const unsigned short* red, const unsigned short* green, const unsigned short* blue,
    unsigned char* out, int count);
QK_EXPORT_C void outrow(FILE* file, unsigned char* buffer, const unsigned short* red, const unsigned short* green,
    const unsigned short* blue, int count, int rowBytes);
QK_EXPORT_C void MakeBufferData(unsigned char* buffer, const unsigned short* red, const unsigned short* green,
    const unsigned short* blue, int count, int rowBytes);
QK_EXPORT_C void CopyBufferData(unsigned char* target, const unsigned char* source, int count);
QK_EXPORT_C void asciirow(void);
