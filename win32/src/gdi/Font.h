// Fonts: the Liberation faces through FreeType, at the pixel sizes the DCs ask for, with
// monochrome glyphs and GDI's text metrics.
#pragma once

#include "Dc.h"
#include "GdiObject.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace win32 {

struct RasterSize;

struct Glyph {
    int width = 0;
    int rows = 0;
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int advance = 0;
    std::vector<uint8_t> bits; // one byte per pixel, 1 = ink
};

class SizedFont {
public:
    SizedFont(const LOGFONTA& log, int deviceHeight, int deviceWidth);
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    bool Ok() const { return m_face != nullptr; }
    const TEXTMETRICA& Metrics() const { return m_metrics; }
    const std::string& FaceName() const { return m_faceName; }
    int UnderlinePosition() const { return m_underlinePosition; } // rows below the baseline
    int UnderlineThickness() const { return m_underlineThickness; }
    int StrikeoutPosition() const { return m_strikeoutPosition; } // rows above the baseline
    int StrikeoutThickness() const { return m_strikeoutThickness; }

    const Glyph& GlyphOf(unsigned char c);
    int Advance(unsigned char c) { return GlyphOf(c).advance; }

private:
    void SetRasterSize(const LOGFONTA& log, const RasterSize& size, int weight);

    void* m_face = nullptr; // FT_Face
    bool m_raster = false;
    int m_fixedAdvance = 0; // every glyph's advance in a fixed-pitch raster face
    TEXTMETRICA m_metrics{};
    std::string m_faceName;
    int m_underlinePosition = 1;
    int m_underlineThickness = 1;
    int m_strikeoutPosition = 1;
    int m_strikeoutThickness = 1;
    std::unordered_map<unsigned, Glyph> m_glyphs;
};

struct FontRealization {
    std::map<std::pair<int, int>, std::unique_ptr<SizedFont>> sizes;
};

// The font selected into a DC at the DC's scale; never null (falls back to the system font).
SizedFont& RealizedFont(DcRecord& dc);

// The Liberation file for a face name and style.
std::string FontFileFor(const char* face, bool bold, bool italic, BYTE pitchAndFamily);

}  // namespace win32
