/*
 * Turns a logical font into a FreeType face of the Liberation family, with Win32 text metrics and
 * one-bit glyph bitmaps. RealizedFont converts the selected font's size to device units and keeps
 * one SizedFont for each height and width in the font object. Building a SizedFont picks and opens
 * a file, then takes its metrics either from the font's own tables or, for the names of raster
 * faces, from a fixed list of sizes. GlyphOf rasterises characters on first use and caches them.
 * The font folder and the FreeType library are shared by the whole process, and a face that cannot
 * be opened yields empty glyphs.
 */
#include "Font.h"

#include "common/Reset.h"
#include "win32/testing_gdi.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <set>
#include <strings.h>
#include <sys/stat.h>

namespace win32 {

// The platform's raster faces exist in a few sizes only, each with its own cell; the mapper
// gives the nearest of them, never scaling. Heights, ascents and widths are those of the
// 96-dpi faces.
struct RasterSize {
    // In pixels. Height less ascent is the descent, and height less internalLeading the character
    // height: {16, 13, 3, 7, 14} has a descent of 3 and characters 13 high.
    int height, ascent, internalLeading, aveWidth, maxWidth;
};

namespace {

FT_Library Library()
{
    // Initialised on the first call only. A failure is kept as nullptr and not tried again, so
    // callers must test the result.
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return library;
}

// Windows-1252's 0x80..0x9F; the rest of the code page is Latin-1.
unsigned UnicodeOf(unsigned char c)
{
    // Codes to which Windows-1252 gives no character, such as 0x81, map to themselves. 0x80
    // becomes 0x20AC, while 0xE9 lies outside the table and is returned unchanged.
    static const uint16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return c >= 0x80 && c < 0xA0 ? high[c - 0x80] : c;
}

LONG Round(double v)
{
    return LONG(std::lround(v));
}

std::string& FontFolder()
{
    // Read each time a file name is built, so a change affects faces opened later; a SizedFont
    // already made keeps its own.
    static std::string folder = VOK_FONT_DIR;
    return folder;
}

void ResetFontFolder()
{
    FontFolder() = VOK_FONT_DIR;
}

ResetHook g_reset(&ResetFontFolder);

// These words must match the ones FontFileFor puts in its names, because Win32TestFontProblem
// builds the same file names from them.
const char* const kFamilies[] = {"Sans", "Serif", "Mono"};
const char* const kStyles[] = {"Regular", "Bold", "Italic", "BoldItalic"};

// What is wrong with a font file FreeType could not open, naming the file and its package.
std::string FontFileProblem(const std::string& file, FT_Error error)
{
    struct stat st {};
    if (stat(file.c_str(), &st) != 0)
        return "win32: the font file " + file +
               " is missing: install the Debian package fonts-liberation (without it every text measures 0 wide)";
    return "win32: the font file " + file + " cannot be read as a font (FreeType error " + std::to_string(error) +
           "): reinstall the Debian package fonts-liberation";
}

// Each file's problem goes to stderr once in the process, however often text asks for it.
void ReportFontProblem(const std::string& file, const std::string& message)
{
    // Keyed by file name, so the first message for a file is the one printed, even if it later
    // fails in another way.
    static std::set<std::string> reported;
    if (reported.insert(file).second)
        std::fprintf(stderr, "%s\n", message.c_str());
}

// Opens a face of the Liberation folder; a failure is reported and answers nullptr.
FT_Face OpenFace(FT_Library lib, const std::string& file, std::string* problem = nullptr)
{
    // The caller owns the face and must release it with FT_Done_Face. problem, when given,
    // receives the message on each failure, including those no longer printed.
    FT_Face ft = nullptr;
    FT_Error error = FT_New_Face(lib, file.c_str(), 0, &ft);
    if (error == 0)
        return ft;
    std::string message = FontFileProblem(file, error);
    ReportFontProblem(file, message);
    if (problem)
        *problem = message;
    return nullptr;
}

struct RasterFace {
    const char* name;
    int weight; // 0: the weight asked for
    // Must not be empty and must run from small to large: NearestRasterSize starts from the front
    // and keeps the last size that fits.
    std::vector<RasterSize> sizes;
};

const std::vector<RasterFace>& RasterFaces()
{
    static const std::vector<RasterFace> faces = {
        {"System", FW_BOLD, {{16, 13, 3, 7, 14}}},
        {"MS Sans Serif",
         0,
         {{13, 11, 2, 5, 11}, {16, 13, 3, 7, 14}, {20, 16, 4, 8, 16}, {24, 19, 5, 10, 20}, {29, 23, 6, 12, 24},
          {37, 29, 8, 16, 32}}},
        {"MS Serif",
         0,
         {{13, 11, 2, 5, 11}, {16, 13, 3, 6, 13}, {19, 15, 4, 7, 15}, {21, 17, 4, 8, 17}, {27, 21, 6, 11, 22},
          {35, 28, 7, 14, 29}}},
        {"Small Fonts", 0, {{3, 3, 0, 1, 2}, {5, 4, 0, 2, 4}, {6, 5, 1, 2, 5}, {8, 7, 1, 3, 6}, {10, 8, 2, 4, 8},
                            {11, 9, 2, 4, 9}}},
        {"Courier", 0, {{13, 11, 2, 8, 8}, {16, 13, 3, 9, 9}, {20, 16, 4, 12, 12}}},
    };
    return faces;
}

const RasterFace* RasterFaceOf(const char* face)
{
    for (const RasterFace& f : RasterFaces())
        if (face && strcasecmp(face, f.name) == 0)
            return &f;
    return nullptr;
}

// The largest size that does not exceed the request (a positive height the cell, a negative
// one the character height), or the smallest when all do; height 0 is the smallest.
const RasterSize& NearestRasterSize(const RasterFace& face, int height)
{
    const RasterSize* best = &face.sizes.front();
    for (const RasterSize& size : face.sizes) {
        // For MS Sans Serif a height of 22 compares cells and picks 20, as 24 is too tall. A
        // height of -12 compares character heights, 11 then 13, and picks the 13-pixel cell.
        int measure = height > 0 ? size.height : size.height - size.internalLeading;
        if (height != 0 && measure <= std::abs(height))
            best = &size;
    }
    return *best;
}

}  // namespace

std::string FontFileFor(const char* face, bool bold, bool italic, BYTE pitchAndFamily)
{
    // A name that is given but not listed stays with Sans; pitch and family are looked at only
    // when there is no name. The raster names appear here too, since their glyphs are drawn from
    // an outline file.
    std::string family = "Sans";
    auto is = [face](const char* name) { return face && strcasecmp(face, name) == 0; };
    if (is("Times New Roman") || is("Times") || is("Tms Rmn") || is("MS Serif"))
        family = "Serif";
    else if (is("Courier New") || is("Courier") || is("Fixedsys") || is("Terminal") || is("Lucida Console"))
        family = "Mono";
    else if (!face || !*face) {
        // No face: the pitch and family decide.
        if ((pitchAndFamily & 3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN)
            family = "Mono";
        else if ((pitchAndFamily & 0xF0) == FF_ROMAN)
            family = "Serif";
    }
    const char* style = bold && italic ? "BoldItalic" : bold ? "Bold" : italic ? "Italic" : "Regular";
    return FontFolder() + "/Liberation" + family + "-" + style + ".ttf";
}

SizedFont::SizedFont(const LOGFONTA& log, int deviceHeight, int deviceWidth)
{
    FT_Library lib = Library();
    if (!lib)
        return;
    // The extra zeroed byte ends the string even when lfFaceName fills all its LF_FACESIZE bytes.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, log.lfFaceName, LF_FACESIZE);
    const RasterFace* raster = RasterFaceOf(face);
    // A weight of 0 means normal. A raster face with a weight of its own, such as System,
    // overrides the request.
    int weight = log.lfWeight ? log.lfWeight : FW_NORMAL;
    if (raster && raster->weight)
        weight = raster->weight;
    // There are only two weights of file, so 500 still draws Regular and 600 draws Bold.
    bool bold = weight >= 600;
    bool italic = log.lfItalic != 0;
    std::string file = FontFileFor(face, bold, italic, log.lfPitchAndFamily);
    FT_Face ft = OpenFace(lib, file);
    if (!ft)
        return;
    m_face = ft;
    m_faceName = face[0] ? face : "Arial";
    // Raster faces take their metrics from the table and skip the outline scaling below.
    if (raster) {
        SetRasterSize(log, NearestRasterSize(*raster, deviceHeight), weight);
        return;
    }

    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
    double upem = ft->units_per_EM ? ft->units_per_EM : 2048;
    // The Windows ascent and descent define the cell, with FreeType's general values standing in
    // when there is no OS/2 table. FreeType's descender is negative below the baseline, hence the
    // sign change.
    double winAscent = os2 ? os2->usWinAscent : ft->ascender;
    double winDescent = os2 ? os2->usWinDescent : -ft->descender;
    double avgWidth = os2 && os2->xAvgCharWidth ? os2->xAvgCharWidth : upem / 2;

    // A positive height is the cell (ascent + descent), a negative one the character (em) height.
    int h = deviceHeight == 0 ? 16 : deviceHeight;
    h = std::clamp(h, -2048, 2048);
    // Pixels per font unit. With an em of 2048 and a cell of 2300 units, height 23 gives 0.01 and
    // an em of about 20.5 pixels, while -23 makes the em itself 23 pixels.
    double scale = h > 0 ? double(h) / (winAscent + winDescent) : double(-h) / upem;
    double scaleX = scale;
    // A requested width stretches the face sideways until its average character is that wide, up
    // to 16 times the vertical scale.
    if (deviceWidth > 0)
        scaleX = std::min(double(std::min(deviceWidth, 2048)) / avgWidth, scale * 16);
    // Sizes are in 26.6 fixed point, so 64 is one pixel, the least allowed. At 72 dpi a point
    // equals a pixel, which lets pixel sizes be passed as points.
    FT_F26Dot6 ppemY = std::max<FT_F26Dot6>(64, FT_F26Dot6(std::lround(upem * scale * 64)));
    FT_F26Dot6 ppemX = std::max<FT_F26Dot6>(64, FT_F26Dot6(std::lround(upem * scaleX * 64)));
    FT_Set_Char_Size(ft, ppemX, ppemY, 72, 72);

    TEXTMETRICA& tm = m_metrics;
    tm.tmAscent = Round(winAscent * scale);
    tm.tmDescent = Round(winDescent * scale);
    // The sum of the two rounded parts, so height always equals ascent plus descent, even if that
    // is a pixel off the height requested.
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - Round(upem * scale));
    if (hhea) {
        // Only the part of the line gap that the Windows cell does not already include: a gap of
        // 67 with cells of 2300 and 2290 units leaves 57. A negative result is cut to 0.
        double gap = hhea->Line_Gap - ((winAscent + winDescent) - (hhea->Ascender - hhea->Descender));
        tm.tmExternalLeading = std::max<LONG>(0, Round(gap * scale));
    }
    tm.tmAveCharWidth = std::max<LONG>(1, Round(avgWidth * scaleX));
    tm.tmMaxCharWidth = std::max<LONG>(1, Round((hhea ? hhea->advance_Width_Max : upem) * scaleX));
    tm.tmWeight = log.lfWeight ? log.lfWeight : FW_NORMAL;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = italic ? 1 : 0;
    tm.tmUnderlined = log.lfUnderline ? 1 : 0;
    tm.tmStruckOut = log.lfStrikeOut ? 1 : 0;
    bool mono = FT_IS_FIXED_WIDTH(ft);
    // TMPF_FIXED_PITCH set means variable pitch, as in Win32.
    tm.tmPitchAndFamily = BYTE((mono ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                               (log.lfPitchAndFamily & 0xF0 ? log.lfPitchAndFamily & 0xF0
                                                            : mono ? FF_MODERN : FF_SWISS));
    tm.tmCharSet = log.lfCharSet;
    // FreeType gives the position as negative below the baseline; here it is a positive distance
    // down. The minimum of 1 keeps the lines visible in tiny fonts.
    m_underlinePosition = std::max(1, int(Round(-ft->underline_position * scale)));
    m_underlineThickness = std::max(1, int(Round(ft->underline_thickness * scale)));
    m_strikeoutPosition = std::max(1, int(Round((os2 ? os2->yStrikeoutPosition : upem / 4) * scale)));
    m_strikeoutThickness = std::max(1, int(Round((os2 ? os2->yStrikeoutSize : upem / 20) * scale)));
}

void SizedFont::SetRasterSize(const LOGFONTA& log, const RasterSize& size, int weight)
{
    FT_Face ft = static_cast<FT_Face>(m_face);
    m_raster = true;
    // The outline's em is the raster face's character height, so capitals and descenders
    // land where the raster face has them.
    int em = std::max(1, size.height - size.internalLeading);
    FT_Set_Pixel_Sizes(ft, 0, FT_UInt(em));

    TEXTMETRICA& tm = m_metrics;
    tm.tmHeight = size.height;
    tm.tmAscent = size.ascent;
    tm.tmDescent = size.height - size.ascent;
    tm.tmInternalLeading = size.internalLeading;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = size.aveWidth;
    tm.tmMaxCharWidth = size.maxWidth;
    tm.tmWeight = weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x80;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = log.lfItalic ? 1 : 0;
    tm.tmUnderlined = log.lfUnderline ? 1 : 0;
    tm.tmStruckOut = log.lfStrikeOut ? 1 : 0;
    bool mono = FT_IS_FIXED_WIDTH(ft);
    // Set only when the outline file is fixed pitch; GlyphOf then gives all drawn characters this
    // advance in place of the outline's.
    if (mono)
        m_fixedAdvance = size.aveWidth;
    // Neither vector nor TrueType: a raster face.
    tm.tmPitchAndFamily =
        BYTE((mono ? 0 : TMPF_FIXED_PITCH) | (log.lfPitchAndFamily & 0xF0 ? log.lfPitchAndFamily & 0xF0
                                                                           : mono ? FF_MODERN : FF_SWISS));
    tm.tmCharSet = log.lfCharSet;
    // A size without descent, such as the 3-pixel Small Fonts, gets 0, so the underline does not
    // drop below its cell.
    m_underlinePosition = std::min(1, tm.tmDescent);
    m_underlineThickness = 1;
    // About the middle of the capitals: ascent 13 and leading 3 give 5.
    m_strikeoutPosition = std::max(1, (size.ascent - size.internalLeading) / 2);
    m_strikeoutThickness = 1;
}

SizedFont::~SizedFont()
{
    if (m_face)
        FT_Done_Face(static_cast<FT_Face>(m_face));
}

const Glyph& SizedFont::GlyphOf(unsigned char c)
{
    auto it = m_glyphs.find(c);
    if (it != m_glyphs.end())
        return it->second;
    // The entry is made before loading, so a character that fails to load is remembered as an
    // empty glyph and not tried again.
    Glyph& g = m_glyphs[c];
    FT_Face ft = static_cast<FT_Face>(m_face);
    if (!ft)
        return g;
    unsigned code = UnicodeOf(c);
    FT_UInt index = FT_Get_Char_Index(ft, code);
    // Control characters have no glyph in GDI's fonts either: they draw nothing and take the default width.
    if (c < 0x20)
        index = 0;
    if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return g;
    FT_GlyphSlot slot = ft->glyph;
    // The advance is in 26.6 fixed point and adding 32 rounds to nearest: 480, or 7.5 pixels,
    // becomes 8.
    g.advance = int((slot->advance.x + 32) >> 6);
    // Control characters leave here with a zero advance and no bitmap.
    if (c < 0x20) {
        g.advance = 0;
        return g;
    }
    const FT_Bitmap& bm = slot->bitmap;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    if (m_raster && g.width > 0) {
        // A raster face's glyphs stand inside their cells, a column apart from the next.
        g.left = std::max(g.left, 0);
        // A glyph 7 wide at left 0 with an advance of 7 is given 8. Blank glyphs such as the space
        // have no width and keep the outline's advance.
        g.advance = std::max(g.advance, g.left + g.width + 1);
    }
    // A fixed-pitch raster face's cells are all as wide.
    if (m_fixedAdvance > 0)
        g.advance = m_fixedAdvance;
    g.bits.assign(size_t(g.width) * size_t(g.rows), 0);
    for (int y = 0; y < g.rows; ++y) {
        // pitch is the distance in bytes between rows, padding included, and can be negative, so
        // the offset is computed as signed.
        const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
        for (int x = 0; x < g.width; ++x) {
            // In a one-bit bitmap the leftmost pixel is the highest bit: x = 10 is bit 5 of byte
            // 1. Any other format is cut at half intensity.
            bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x] >= 128;
            g.bits[size_t(y) * size_t(g.width) + size_t(x)] = on ? 1 : 0;
        }
    }
    return g;
}

FontObject::FontObject()
    : GdiObject(ObjectKind::Font)
{
}

FontObject::~FontObject() = default;

SizedFont& RealizedFont(DcRecord& dc)
{
    FontObject& font = SelectedFont(dc);
    int height = font.log.lfHeight, width = font.log.lfWidth;
    // Under an identity mapping the logical size is already the device size.
    if (!IsIdentityMapping(dc.state)) {
        int h = LengthToDevice(dc.state, height, true);
        // The sign is put back after the conversion because it tells the SizedFont whether the
        // height means the cell or the character.
        height = height < 0 ? -h : h;
        width = LengthToDevice(dc.state, width, false);
    }
    if (!font.realization)
        font.realization = std::make_unique<FontRealization>();
    // The key is the device size, so one font used under two mappings gets two entries. The
    // returned reference belongs to the font object and lasts no longer than it.
    auto key = std::make_pair(height, width);
    auto& slot = font.realization->sizes[key];
    if (!slot)
        slot = std::make_unique<SizedFont>(font.log, height, width);
    return *slot;
}

}  // namespace win32

void Win32TestSetFontFolder(const char* folder)
{
    // A null folder goes back to the built-in one.
    win32::FontFolder() = folder ? folder : VOK_FONT_DIR;
}

const char* Win32TestFontProblem()
{
    // Static so that the returned pointer outlives the call; the next call overwrites the text.
    static std::string problem;
    problem.clear();
    FT_Library lib = win32::Library();
    if (!lib) {
        problem = "win32: FreeType could not be initialised";
        return problem.c_str();
    }
    for (const char* family : win32::kFamilies)
        for (const char* style : win32::kStyles) {
            // Tries all twelve files and stops at the first that fails. Faces that open are closed
            // at once, and nullptr means that every file could be read.
            std::string file = win32::FontFolder() + "/Liberation" + family + "-" + style + ".ttf";
            if (FT_Face ft = win32::OpenFace(lib, file, &problem))
                FT_Done_Face(ft);
            else
                return problem.c_str();
        }
    return nullptr;
}
