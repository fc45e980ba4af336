// Font objects and text measurement.
#include "Font.h"
#include "TextRun.h"

#include <algorithm>
#include <cstring>

using namespace win32;

// The font object keeps its own copy of the description, so the caller's structure need not
// outlive the call. No face is looked up here; that waits until a DC asks for its realized font.
WINAPI_DECL HFONT CreateFontIndirectA(const LOGFONTA* log)
{
    if (!log)
        return nullptr;
    auto font = std::make_unique<FontObject>();
    font->log = *log;
    // The caller's name may fill the array with no terminator, so the last byte is forced to 0.
    font->log.lfFaceName[LF_FACESIZE - 1] = 0;
    return reinterpret_cast<HFONT>(AddObject(std::move(font)));
}

WINAPI_DECL HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                              DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                              DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR face)
{
    LOGFONTA log{};
    log.lfHeight = height;
    log.lfWidth = width;
    log.lfEscapement = escapement;
    log.lfOrientation = orientation;
    log.lfWeight = weight;
    log.lfItalic = BYTE(italic != 0);
    log.lfUnderline = BYTE(underline != 0);
    log.lfStrikeOut = BYTE(strikeOut != 0);
    log.lfCharSet = BYTE(charSet);
    log.lfOutPrecision = BYTE(outPrecision);
    log.lfClipPrecision = BYTE(clipPrecision);
    log.lfQuality = BYTE(quality);
    log.lfPitchAndFamily = BYTE(pitchAndFamily);
    // The copy stops one byte short and log starts zeroed, so a long name is cut but still
    // terminated. A null face leaves the name empty.
    if (face)
        std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&log);
}

WINAPI_DECL BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc || !metrics)
        return FALSE;
    *metrics = RealizedFont(*dc).Metrics();
    if (!IsIdentityMapping(dc->state)) {
        // Lengths in logical units, as the text calls take them.
        for (LONG* v : {&metrics->tmHeight, &metrics->tmAscent, &metrics->tmDescent, &metrics->tmInternalLeading,
                        &metrics->tmExternalLeading})
            *v = LengthToLogical(dc->state, *v, true);
        // Widths convert along the horizontal axis (false), the heights above along the vertical
        // one (true), since the two scales can differ.
        for (LONG* v : {&metrics->tmAveCharWidth, &metrics->tmMaxCharWidth, &metrics->tmOverhang})
            *v = LengthToLogical(dc->state, *v, false);
    }
    return TRUE;
}

// With a null buffer the result counts the terminator; after a copy it does not. A five-letter
// name answers 6, then 5; with size 4 it is cut to three letters and answers 3.
WINAPI_DECL int GetTextFaceA(HDC hdc, int size, LPSTR face)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc)
        return 0;
    const std::string& name = RealizedFont(*dc).FaceName();
    if (!face)
        return int(name.size()) + 1;
    if (size <= 0)
        return 0;
    size_t n = std::min(name.size(), size_t(size - 1));
    std::memcpy(face, name.data(), n);
    face[n] = 0;
    return int(n);
}

// The run is measured in device pixels and converted at the end. The height is the font's tmHeight
// whatever the text, so an empty run still has one; null text is accepted with length 0.
WINAPI_DECL BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, LPSIZE size)
{
    DcRecord* dc = FindDc(hdc);
    if (!dc || !size || length < 0 || (!text && length > 0))
        return FALSE;
    SizedFont& font = RealizedFont(*dc);
    TextRun run;
    run.text = text;
    run.length = length;
    int w = RunWidth(font, run);
    int h = font.Metrics().tmHeight;
    *size = SIZE{LengthToLogical(dc->state, w, false), LengthToLogical(dc->state, h, true)};
    return TRUE;
}

WINAPI_DECL BOOL GetTextExtentPointA(HDC hdc, LPCSTR text, int length, LPSIZE size)
{
    return GetTextExtentPoint32A(hdc, text, length, size);
}
