/*
 * Makes GDI fonts by number, measures them once and keeps them until the manager is destroyed.
 * MakeQuelmFont fills an empty entry from the preset table or from the caller's own face, and
 * AddFont enters a finished font in the upper entries. Both end in Measure, which fills the width
 * and height arrays that run parallel to the font array. The getters only read the arrays, so a
 * font must be made before its handle or sizes mean anything.
 */
#include "kit/QuelmFontMgr.h"

#include "kit/QuelmResourceMgr.h"
#include "win32/dc_scope.h"

namespace {

struct FontPreset {
    const char* face = nullptr;  // null: no preset for the number
    int height = 0;
    int weight = 400;
    int escapement = 0;
    bool underline = false;
    bool captionHeight = false;  // height from the caption metric
};

// Negative heights ask GDI for a character height rather than a cell height. Escapement counts
// tenths of a degree, so 900 is text running upwards and 2700 text running downwards.
constexpr FontPreset Preset(int number)
{
    switch (number) {
    case 0: return {"System", -10};
    case 1: return {"MS Sans Serif", -8};
    case 2: return {"Arial", -9};
    case 3: return {"Arial", -10};
    case 4: return {"Arial", -12};
    case 5: return {"Arial", -26};
    case 6: return {"Arial", -30};
    case 7: return {"Times New Roman", -8};
    case 8: return {"Times New Roman", -9};
    case 9: return {"Times New Roman", -10};
    case 10: return {"Times New Roman", -12};
    case 11: return {"Times New Roman", -16};
    case 12: return {"Times New Roman", -20};
    case 20: return {"Arial", -12, 400, 900};
    case 21: return {"Arial", -12, 400, 2700};
    case 22: return {"Arial", -12, 700, 900};
    case 23: return {"Arial", -12, 700, 2700};
    case 24: return {"System", -10, 400, 0, true};
    case 25: return {"Small Fonts", 0, 400, 0, false, true};
    case 32: return {"Arial", -28};
    case 33: return {"Arial", -20};
    case 34: return {"Arial", -20};
    case 35: return {"Arial", -16};
    case 36: return {"Arial", -16};
    case 37: return {"Arial", -16};
    case 38: return {"Arial", -16};
    default: return {};
    }
}

// Numbers without a preset get the face of the default font.
constexpr const char* kFallbackFace = "System";
constexpr BYTE kVariableSwiss = 0x22;

}  // namespace

QuelmFontMgr::QuelmFontMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmFontMgr::~QuelmFontMgr()
{
    // Fonts entered through AddFont are deleted here as well, so the cache owns them from then on
    // and the giver must not delete them.
    for (int i = 0; i < QK_FONT_COUNT; ++i) {
        if (m_fonts[i])
            DeleteObject(m_fonts[i]);
        m_fonts[i] = nullptr;
        m_charWidths[i] = 0;
        m_rowHeights[i] = 0;
    }
}

int QuelmFontMgr::CheckedNumber(int fontNumber)
{
    return fontNumber >= 0 && fontNumber < QK_FONT_COUNT ? fontNumber : 0;
}

void QuelmFontMgr::Measure(int entry)
{
    HDC dc = GetDC(nullptr);
    if (!dc)
        return;
    {
        // The inner block ends this object's life before ReleaseDC, while the DC is still valid.
        win32::SelectedObject font(dc, m_fonts[entry]);
        TEXTMETRICA metrics{};
        if (GetTextMetricsA(dc, &metrics)) {
            m_charWidths[entry] = static_cast<signed char>(metrics.tmAveCharWidth & 0xFF);
            // Two pixels are added between rows: a height of 16 with no external leading gives 18.
            // Only the low byte is kept.
            m_rowHeights[entry] = static_cast<signed char>((metrics.tmHeight + metrics.tmExternalLeading + 2) & 0xFF);
        }
    }
    ReleaseDC(nullptr, dc);
}

void* QuelmFontMgr::MakeQuelmFont(const char* face, char fontNumber, int height, int weight, int italic,
                                  int underline, int escapement)
{
    // The cast makes the result independent of whether char is signed: byte 200 becomes -56 and so
    // falls back to entry 0.
    const int number = CheckedNumber(static_cast<signed char>(fontNumber));
    // A filled entry wins over the arguments: another face or height for the same number returns
    // the font already made.
    if (m_fonts[number])
        return m_fonts[number];

    // Without a face the preset replaces height, weight, italic and escapement, while the caller's
    // underline survives. Number 13 has no preset and becomes System at -10 with weight 400.
    if (!face) {
        const FontPreset preset = Preset(number);
        face = preset.face ? preset.face : kFallbackFace;
        height = preset.face ? preset.height : -10;
        // A caption 23 pixels high gives 23 / 2 = 11, hence a height of -11.
        if (preset.captionHeight)
            height = -(GetSystemMetrics(SM_CYCAPTION) / 2);
        weight = preset.weight;
        italic = 0;
        escapement = preset.escapement;
        if (preset.underline)
            underline = 1;
    }

    HFONT font = CreateFontA(height, 0, escapement, 0, weight, italic ? TRUE : FALSE, underline ? TRUE : FALSE, FALSE,
                             ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, kVariableSwiss,
                             face);
    if (!font)
        return nullptr;
    m_fonts[number] = font;
    Measure(number);

    // The icon grid follows these two fonts, whichever was made last. A character width of 7 and a
    // row height of 18 give cells 91 wide and titles 36 high. This must follow Measure, which
    // supplies both values.
    if (number == 0 || number == 24) {
        if (QuelmResourceMgr* resources = pGetQuelmResourceMgr()) {
            resources->nSetLayoutMetric(QK_METRIC_ICON_CELL_WIDTH, 13 * m_charWidths[number]);
            resources->nSetLayoutMetric(QK_METRIC_ICON_TITLE_HEIGHT, 2 * m_rowHeights[number]);
        }
    }
    return font;
}

int QuelmFontMgr::AddFont(void* font)
{
    int taken = -1;
    for (int i = QK_FIRST_ADDED_FONT; i < QK_FONT_COUNT; ++i) {
        // A font met before the first empty entry keeps its number instead of taking a second one.
        if (m_fonts[i] && m_fonts[i] == static_cast<HFONT>(font))
            return i;
        if (!m_fonts[i]) {
            taken = i;
            break;
        }
    }
    if (taken < 0 || !font)
        return 0;
    m_fonts[taken] = static_cast<HFONT>(font);
    Measure(taken);
    return taken;
}

int QuelmFontMgr::IsFontInCache(void* font)
{
    if (!font)
        return 0;
    for (HFONT entry : m_fonts) {
        if (entry == static_cast<HFONT>(font))
            return 1;
    }
    return 0;
}

// An empty entry gives null here, and 0 from the two size getters; none of them makes the font.
HFONT QuelmFontMgr::hGetFont(int fontNumber) const { return m_fonts[CheckedNumber(fontNumber)]; }

int QuelmFontMgr::nGetCharWidth(int fontNumber) const { return m_charWidths[CheckedNumber(fontNumber)]; }

int QuelmFontMgr::nGetRowHeight(int fontNumber) const { return m_rowHeights[CheckedNumber(fontNumber)]; }
