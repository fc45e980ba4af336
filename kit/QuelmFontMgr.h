// The session's font cache: fonts known by number (0 to 49), made on first use from a
// preset table or an explicit face, measured once and kept until the manager goes.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

constexpr int QK_FONT_COUNT = 50;
constexpr int QK_FIRST_ADDED_FONT = 45;

class QK_EXPORT QuelmFontMgr : public QuelmSession {
public:
    explicit QuelmFontMgr(QuelmSessionMgr* manager);
    ~QuelmFontMgr() override;

    QuelmFontMgr(const QuelmFontMgr&) = delete;
    QuelmFontMgr& operator=(const QuelmFontMgr&) = delete;

    // Enters a font made elsewhere in one of the entries 45 to 49 and returns its
    // number; 0 for a null handle or when the five entries hold other fonts.
    virtual int AddFont(void* font);
    virtual int IsFontInCache(void* font);

    // The font of the number, made when its entry is empty; null when the platform
    // cannot make it. A number outside 0 to 49 gives the default font 0.
    void* MakeQuelmFont(const char* face, char fontNumber, int height, int weight, int italic, int underline,
                        int escapement);

    HFONT hGetFont(int fontNumber) const;
    int nGetCharWidth(int fontNumber) const;  // sign-extended stored byte
    int nGetRowHeight(int fontNumber) const;  // sign-extended stored byte

private:
    static int CheckedNumber(int fontNumber);
    void Measure(int entry);

    HFONT m_fonts[QK_FONT_COUNT] = {};
    signed char m_charWidths[QK_FONT_COUNT] = {};
    signed char m_rowHeights[QK_FONT_COUNT] = {};
};
