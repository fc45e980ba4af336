// GDI: DCs, bitmaps and DIBs, raster operations, pens, brushes, drawing, regions, mapping modes, palettes, fonts and text.
// Also the painting calls of USER that hand out DCs (GetDC, BeginPaint, ScrollWindow) and the
// icon, cursor and bitmap objects of resources (LoadIconA, LoadCursorA, LoadBitmapA).
#pragma once

#include "win32/base.h"

// ---- Records --------------------------------------------------------------------------------

// Bitmap file records are packed as in the file; the layer reads and writes them field by field.
#pragma pack(push, 2)
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    // Two-byte packing puts this DWORD at offset 2 and makes the record 14 bytes; natural
    // alignment would move it to offset 4 and give 16, no longer matching the file.
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Counted from the start of the file, not from the end of this record. An 8-bit bitmap with a
    // full colour table has its pixels at 14 + 40 + 256 * 4 = 1078.
    DWORD bfOffBits;
} BITMAPFILEHEADER, *LPBITMAPFILEHEADER, *PBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // The sign carries the row order: positive means the first row in memory is the bottom one,
    // negative means the first row is the top one. Take the absolute value before using it as a
    // size.
    LONG biHeight;
    WORD biPlanes;
    // DIB rows are padded to four bytes, so the stride is ((biWidth * biBitCount + 31) / 32) * 4.
    // Five pixels at 24 bits give (120 + 31) / 32 = 4, hence 16 bytes for 15 bytes of pixels.
    WORD biBitCount;
    DWORD biCompression;
    // May be 0 for BI_RGB, where the size follows from stride and height; run-length data needs
    // the real byte count.
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // At 8 bits or fewer, 0 stands for a full table of 2^biBitCount entries, not for an empty one.
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER, *PBITMAPINFOHEADER;

typedef struct tagRGBQUAD {
    // Blue comes first here, while a COLORREF keeps red in its low byte and PALETTEENTRY starts
    // with red. Converting between them has to swap red and blue; a plain memory copy exchanges
    // the two.
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // One element stands for a table of variable length, so sizeof (44) is too small for most
    // palettes: 256 colours need 40 + 256 * 4 = 1064 bytes. With DIB_PAL_COLORS the same space
    // holds WORD palette indexes instead of RGBQUADs.
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO, *PBITMAPINFO;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    // Device-dependent bitmaps pad rows to two bytes, DIB rows to four. A row of 8 monochrome
    // pixels thus takes 2 bytes in the first case and 4 in the second.
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

typedef struct tagDIBSECTION {
    // Must stay first: GetObjectA on a DIB section can fill either a plain BITMAP or the whole
    // DIBSECTION, depending on the size passed, and both start with the same fields.
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
} DIBSECTION, *LPDIBSECTION, *PDIBSECTION;

typedef struct tagLOGPEN {
    UINT lopnStyle;
    // The pen width is in x; y plays no part.
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // Its meaning follows lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for BS_PATTERN, a
    // pointer to a packed DIB for BS_DIBPATTERNPT. It is pointer-sized so that the last two fit.
    ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

// Counts the terminating null, which leaves 31 characters for a face name.
#define LF_FACESIZE 32
typedef struct tagLOGFONTA {
    // Negative asks for a character height, positive for a cell height that includes internal
    // leading, 0 for a default. Ten points at 96 dots per inch is 10 * 96 / 72, about 13 pixels,
    // and is requested as -13.
    LONG lfHeight;
    LONG lfWidth;
    // In tenths of a degree, counter-clockwise: 900 makes the text run upwards.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;
typedef LOGFONTA LOGFONT;

typedef struct tagTEXTMETRICA {
    // Equals tmAscent + tmDescent. Internal leading is already inside it and external leading is
    // not, so successive lines are tmHeight + tmExternalLeading apart.
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;
typedef TEXTMETRICA TEXTMETRIC;

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    // Another variable-length tail: the record already holds one entry, so n entries need 8 + (n -
    // 1) * 4 bytes, or 1028 for 256 colours.
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    // Nonzero after BeginPaint means the background has not been erased and the painter has to do
    // it.
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
} PAINTSTRUCT, *PPAINTSTRUCT, *LPPAINTSTRUCT;

typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    // When hbmColor is null this bitmap is twice the icon's height, with the AND mask in the upper
    // half and the XOR mask in the lower. A 32 by 32 monochrome icon has a 32 by 64 mask.
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

typedef struct tagDRAWTEXTPARAMS {
    UINT cbSize;
    int iTabLength;
    int iLeftMargin;
    int iRightMargin;
    UINT uiLengthDrawn;
} DRAWTEXTPARAMS, *LPDRAWTEXTPARAMS;

// ---- Constants ------------------------------------------------------------------------------

// Ternary raster operations.
#define SRCCOPY 0x00CC0020
// Bits 16 to 23 of each code are the truth table of the result, found by applying the operation to
// pattern 0xF0, source 0xCC and destination 0xAA. Here source OR destination is 0xCC | 0xAA =
// 0xEE; SRCAND gives 0xCC & 0xAA = 0x88.
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
// The table byte is the pattern's own 0xF0, so no source is read. That makes it usable with
// PatBlt, as are PATINVERT, DSTINVERT, BLACKNESS and WHITENESS.
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

// Binary raster operations (mix modes) for pens and fills.
#define R2_BLACK 1
// Each mode minus one is a four-bit truth table over pen 1100 and destination 1010. R2_MASKPEN is
// 9, and 9 - 1 = 1000 is their AND; R2_XORPEN is 7, and 7 - 1 = 0110 is their XOR.
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
// Drawing the same shape twice in this mode restores the pixels, which suits rubber bands and drag
// outlines.
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16
#define R2_LAST 16

// Stretch modes.
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// Polygon fill modes.
#define ALTERNATE 1
// The modes differ where an outline overlaps itself. The centre of a five-pointed star drawn in
// one stroke is wound twice: WINDING fills it, ALTERNATE leaves it open.
#define WINDING 2

// Mapping modes.
#define MM_TEXT 1
// In modes 2 to 6 the units are physical and y grows upwards, so with the default origins visible
// points have negative y. MM_TEXT counts pixels with y growing downwards.
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
// Window and viewport extents take effect in this mode and in MM_ANISOTROPIC; the fixed modes
// ignore attempts to set them. Here set the window extent before the viewport extent, since the
// viewport is adjusted to keep both axes at one scale.
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// Pen styles.
#define PS_SOLID 0
// The dashed and dotted styles hold for pens one pixel wide; CreatePen turns a wider one into a
// solid pen.
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

// Brush styles and hatches.
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define BS_PATTERN8X8 7
#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19

// Object types (GetCurrentObject, GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// Bitmap compression, DIB colour usage, CreateDIBitmap.
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
// The table after the header is read as WORD indexes into the DC's selected palette, so such data
// makes sense only together with that palette.
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04

// Region results and combination modes.
#define ERROR 0
// An empty region is NULLREGION (1), a success. A plain nonzero test therefore detects failure but
// does not tell whether any area is left.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
// Order matters: the result is the first source minus the second.
#define RGN_DIFF 4
#define RGN_COPY 5

// Text alignment.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
// Text calls then start from the DC's current position, ignoring their x and y, and advance it
// past the text.
#define TA_LEFT 0
#define TA_RIGHT 2
// Contains the TA_RIGHT bit (6 = 4 + 2), just as TA_BASELINE contains TA_BOTTOM (24 = 16 + 8).
// Mask and compare for equality; testing align & TA_RIGHT alone also accepts centred text.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_MASK (TA_BASELINE | TA_CENTER | TA_UPDATECP)

// ExtTextOutA options.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// DrawTextA formats.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
// Takes effect together with DT_SINGLELINE, as does DT_BOTTOM.
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
// Bits 8 to 15 of the format then hold the tab width, the same bits as DT_NOCLIP to DT_NOPREFIX
// and the flags up to 0x8000. A width of 4 is 0x400, which is also DT_CALCRECT, so those flags
// cannot be combined with this one.
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures without drawing and writes the needed size back into the rectangle.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
// Lets DrawTextA write the shortened text back, so the buffer must be writable despite the LPCSTR
// parameter.
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000

// Font weights, character sets, precisions, qualities, pitches and families.
#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define ANSI_CHARSET 0
// Not zero, so a LOGFONTA cleared to zero asks for ANSI_CHARSET rather than the default set.
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
// Reads backwards in tmPitchAndFamily: the bit is set for a variable-pitch font and clear for a
// fixed-pitch one.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

// GetDeviceCaps indexes and answers.
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
// Meaningful when RASTERCAPS reports RC_PALETTE; the same goes for NUMRESERVED and COLORRES.
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define DT_RASDISPLAY 1
#define RC_BITBLT 0x0001
#define RC_BITMAP64 0x0008
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_STRETCHDIB 0x2000

// Palette entry flags and system palette use.
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
// Cannot collide with an RGB colour, whose top byte is 0.
#define CLR_INVALID 0xFFFFFFFF

// DrawIconEx flags.
#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008

// Standard icons and cursors.
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
// Icon and cursor numbers overlap: 32513 is both IDI_HAND and IDC_IBEAM. The load call decides
// which is meant, and the standard ones are loaded with a null instance.
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_WINLOGO MAKEINTRESOURCEA(32517)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_IBEAM MAKEINTRESOURCEA(32513)
#define IDC_WAIT MAKEINTRESOURCEA(32514)
#define IDC_CROSS MAKEINTRESOURCEA(32515)
#define IDC_UPARROW MAKEINTRESOURCEA(32516)
#define IDC_SIZE MAKEINTRESOURCEA(32640)
#define IDC_ICON MAKEINTRESOURCEA(32641)
#define IDC_SIZENWSE MAKEINTRESOURCEA(32642)
#define IDC_SIZENESW MAKEINTRESOURCEA(32643)
#define IDC_SIZEWE MAKEINTRESOURCEA(32644)
#define IDC_SIZENS MAKEINTRESOURCEA(32645)
#define IDC_SIZEALL MAKEINTRESOURCEA(32646)
#define IDC_NO MAKEINTRESOURCEA(32648)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEA(32650)

// ---- DCs ------------------------------------------------------------------------------------

WINAPI_DECL HDC GetDC(HWND hwnd);
WINAPI_DECL HDC GetWindowDC(HWND hwnd);
// Ends the use of a DC from GetDC or GetWindowDC. One from CreateCompatibleDC goes to DeleteDC,
// and one from BeginPaint to EndPaint.
WINAPI_DECL int ReleaseDC(HWND hwnd, HDC hdc);
// Also validates the update region; a WM_PAINT handler that skips it keeps being sent the message.
WINAPI_DECL HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
WINAPI_DECL BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
WINAPI_DECL BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
WINAPI_DECL HWND WindowFromDC(HDC hdc);
// The new DC starts with a 1 by 1 monochrome bitmap, so select a real bitmap before drawing and
// select the old one back before deleting either.
WINAPI_DECL HDC CreateCompatibleDC(HDC hdc);
WINAPI_DECL BOOL DeleteDC(HDC hdc);
WINAPI_DECL int SaveDC(HDC hdc);
// A positive value is a level returned by SaveDC, a negative one counts back from the latest, so
// -1 undoes the last save. Restoring a level also discards the ones saved after it.
WINAPI_DECL BOOL RestoreDC(HDC hdc, int saved);
WINAPI_DECL int GetDeviceCaps(HDC hdc, int index);

// ---- Objects --------------------------------------------------------------------------------

WINAPI_DECL HGDIOBJ GetStockObject(int index);
// Returns the replaced object, which the caller must select back before deleting its own. For a
// region the return is a result code such as SIMPLEREGION, not a handle.
WINAPI_DECL HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
WINAPI_DECL BOOL DeleteObject(HGDIOBJ object);
WINAPI_DECL int GetObjectA(HGDIOBJ object, int size, LPVOID out);
WINAPI_DECL DWORD GetObjectType(HGDIOBJ object);
WINAPI_DECL HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
WINAPI_DECL BOOL UnrealizeObject(HGDIOBJ object);

// ---- Bitmaps and DIBs -----------------------------------------------------------------------

WINAPI_DECL HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
WINAPI_DECL HBITMAP CreateBitmapIndirect(const BITMAP* bm);
// Takes its format from the bitmap selected in the DC. Passing a fresh memory DC therefore yields
// a monochrome bitmap; pass the screen or window DC for colour.
WINAPI_DECL HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
WINAPI_DECL HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                                   const BITMAPINFO* info, UINT usage);
// The pixel memory belongs to the bitmap when no section is passed and goes away with it. Call
// GdiFlush before touching the pixels directly, so that batched drawing has landed.
WINAPI_DECL HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                                     DWORD offset);
// With null bits it fills in the header instead of copying rows. The bitmap must not be selected
// into a DC during the call.
WINAPI_DECL int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                          UINT usage);
WINAPI_DECL int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits,
                          const BITMAPINFO* info, UINT usage);
WINAPI_DECL int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                              int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                              DWORD rop);
WINAPI_DECL int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                                  UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info,
                                  UINT usage);
WINAPI_DECL UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
WINAPI_DECL UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
WINAPI_DECL BOOL GdiFlush();

// ---- Block transfers ------------------------------------------------------------------------

WINAPI_DECL BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// Source and destination sizes with opposite signs mirror the image along that axis.
WINAPI_DECL BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                            int srcWidth, int srcHeight, DWORD rop);
WINAPI_DECL BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
WINAPI_DECL int SetStretchBltMode(HDC hdc, int mode);
WINAPI_DECL int GetStretchBltMode(HDC hdc);
WINAPI_DECL int SetROP2(HDC hdc, int mode);
WINAPI_DECL int GetROP2(HDC hdc);

// ---- Pens, brushes, colours -----------------------------------------------------------------

WINAPI_DECL HPEN CreatePen(int style, int width, COLORREF color);
WINAPI_DECL HPEN CreatePenIndirect(const LOGPEN* pen);
WINAPI_DECL HBRUSH CreateSolidBrush(COLORREF color);
WINAPI_DECL HBRUSH CreatePatternBrush(HBITMAP bitmap);
WINAPI_DECL HBRUSH CreateHatchBrush(int hatch, COLORREF color);
WINAPI_DECL HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
WINAPI_DECL BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
WINAPI_DECL BOOL GetBrushOrgEx(HDC hdc, LPPOINT org);
WINAPI_DECL COLORREF SetTextColor(HDC hdc, COLORREF color);
WINAPI_DECL COLORREF GetTextColor(HDC hdc);
WINAPI_DECL COLORREF SetBkColor(HDC hdc, COLORREF color);
WINAPI_DECL COLORREF GetBkColor(HDC hdc);
WINAPI_DECL int SetBkMode(HDC hdc, int mode);
WINAPI_DECL int GetBkMode(HDC hdc);
WINAPI_DECL int SetPolyFillMode(HDC hdc, int mode);
WINAPI_DECL int GetPolyFillMode(HDC hdc);

// ---- Drawing --------------------------------------------------------------------------------

WINAPI_DECL BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
WINAPI_DECL BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pos);
// The end point itself is not drawn but becomes the current position, so joined segments do not
// paint their shared pixel twice, which matters with R2_XORPEN.
WINAPI_DECL BOOL LineTo(HDC hdc, int x, int y);
WINAPI_DECL BOOL Polyline(HDC hdc, const POINT* points, int count);
WINAPI_DECL BOOL Polygon(HDC hdc, const POINT* points, int count);
// Right and bottom are exclusive: 0, 0, 40, 20 covers x 0 to 39 and y 0 to 19. FillRect treats its
// rectangle the same way.
WINAPI_DECL BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
WINAPI_DECL BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
WINAPI_DECL BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
WINAPI_DECL int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
WINAPI_DECL int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
WINAPI_DECL BOOL InvertRect(HDC hdc, const RECT* rect);
WINAPI_DECL BOOL DrawFocusRect(HDC hdc, const RECT* rect);
WINAPI_DECL COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
WINAPI_DECL BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
WINAPI_DECL COLORREF GetPixel(HDC hdc, int x, int y);

// ---- Regions and clipping -------------------------------------------------------------------

WINAPI_DECL HRGN CreateRectRgn(int left, int top, int right, int bottom);
WINAPI_DECL HRGN CreateRectRgnIndirect(const RECT* rect);
WINAPI_DECL BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
// The destination must already be a valid region, for example an empty one from CreateRectRgn; its
// old content is replaced, and it may also be one of the sources.
WINAPI_DECL int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
WINAPI_DECL int OffsetRgn(HRGN rgn, int dx, int dy);
WINAPI_DECL int GetRgnBox(HRGN rgn, LPRECT rect);
WINAPI_DECL BOOL PtInRegion(HRGN rgn, int x, int y);
WINAPI_DECL BOOL RectInRegion(HRGN rgn, const RECT* rect);
WINAPI_DECL BOOL EqualRgn(HRGN a, HRGN b);
WINAPI_DECL BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
// Works on a copy, so the caller still owns and deletes the region. Its coordinates are device
// units, unlike those of IntersectClipRect, and a null region removes the clipping.
WINAPI_DECL int SelectClipRgn(HDC hdc, HRGN rgn);
WINAPI_DECL int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
WINAPI_DECL int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
WINAPI_DECL int GetClipBox(HDC hdc, LPRECT rect);
// Does not use the region codes: 1 means a region was copied, 0 that the DC has no clip region, -1
// an error.
WINAPI_DECL int GetClipRgn(HDC hdc, HRGN rgn);

// ---- Mapping modes --------------------------------------------------------------------------

WINAPI_DECL int SetMapMode(HDC hdc, int mode);
WINAPI_DECL int GetMapMode(HDC hdc);
WINAPI_DECL BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
WINAPI_DECL BOOL GetWindowOrgEx(HDC hdc, LPPOINT org);
WINAPI_DECL BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
WINAPI_DECL BOOL GetViewportOrgEx(HDC hdc, LPPOINT org);
WINAPI_DECL BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
WINAPI_DECL BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
WINAPI_DECL BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
WINAPI_DECL BOOL GetWindowExtEx(HDC hdc, LPSIZE ext);
WINAPI_DECL BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
WINAPI_DECL BOOL GetViewportExtEx(HDC hdc, LPSIZE ext);
// Inverts LPtoDP, which computes device = (logical - window origin) * viewport extent / window
// extent + viewport origin. With window extent 100, viewport extent 200 and zero origins, logical
// 30 becomes device 60.
WINAPI_DECL BOOL DPtoLP(HDC hdc, LPPOINT points, int count);
WINAPI_DECL BOOL LPtoDP(HDC hdc, LPPOINT points, int count);

// ---- Palettes -------------------------------------------------------------------------------

WINAPI_DECL HPALETTE CreatePalette(const LOGPALETTE* palette);
WINAPI_DECL HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL background);
// Selecting a palette does not yet map its colours; this call does, so it follows SelectPalette.
WINAPI_DECL UINT RealizePalette(HDC hdc);
WINAPI_DECL UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
WINAPI_DECL UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries);
WINAPI_DECL UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, LPPALETTEENTRY entries);
WINAPI_DECL COLORREF GetNearestColor(HDC hdc, COLORREF color);
WINAPI_DECL UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);

// ---- Fonts and text -------------------------------------------------------------------------

WINAPI_DECL HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                              DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                              DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face);
WINAPI_DECL HFONT CreateFontIndirectA(const LOGFONTA* font);
WINAPI_DECL BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics);
WINAPI_DECL int GetTextFaceA(HDC hdc, int size, LPSTR face);
WINAPI_DECL BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size);
WINAPI_DECL BOOL GetTextExtentPointA(HDC hdc, LPCSTR text, int length, LPSIZE size);
WINAPI_DECL BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length);
WINAPI_DECL BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length,
                             const INT* dx);
WINAPI_DECL int DrawTextA(HDC hdc, LPCSTR text, int length, LPRECT rect, UINT format);
WINAPI_DECL UINT SetTextAlign(HDC hdc, UINT align);
WINAPI_DECL UINT GetTextAlign(HDC hdc);

// ---- Icons, cursors and resource bitmaps ----------------------------------------------------

WINAPI_DECL HICON LoadIconA(HINSTANCE instance, LPCSTR name);
WINAPI_DECL HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
// The caller owns the bitmap and frees it with DeleteObject, whereas icons and cursors from
// LoadIconA and LoadCursorA are shared and are not destroyed.
WINAPI_DECL HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
WINAPI_DECL HICON CreateIconIndirect(PICONINFO info);
// Creates new mask and colour bitmaps on each call; the caller deletes both or leaks them.
WINAPI_DECL BOOL GetIconInfo(HICON icon, PICONINFO info);
WINAPI_DECL BOOL DestroyIcon(HICON icon);
WINAPI_DECL BOOL DestroyCursor(HCURSOR cursor);
WINAPI_DECL HICON CopyIcon(HICON icon);
WINAPI_DECL BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
WINAPI_DECL BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step,
                            HBRUSH flickerFree, UINT flags);

// These are plain token replacements, so they also rename class members and other identifiers
// spelled the same. A method called DrawText becomes DrawTextA in every source that includes this
// header, and must be declared and used under the same macros.
#define LoadIcon LoadIconA
#define LoadCursor LoadCursorA
#define LoadBitmap LoadBitmapA
#define CreateFont CreateFontA
#define CreateFontIndirect CreateFontIndirectA
#define GetTextMetrics GetTextMetricsA
#define GetTextExtentPoint32 GetTextExtentPoint32A
#define GetTextExtentPoint GetTextExtentPointA
#define TextOut TextOutA
#define ExtTextOut ExtTextOutA
#define DrawText DrawTextA
#define GetObject GetObjectA
#define GetTextFace GetTextFaceA
