/*
 * Measures, places and paints a balloon text around an anchor point. The text lives in the string
 * cache and the object holds only its index. DrawBalloon runs LayoutBalloon first, which works out
 * the box, tail and text rectangle and then strips the markers; the flags found after that decide
 * whether the box is painted at all. The anchor must be set beforehand, because the placement is
 * worked out from it.
 */
#include "world3d/QuelmBalloon.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kit/QuelmFontMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStringCache.h"
#include "win32/dc_scope.h"

namespace {

constexpr int kLightYellowBrush = 11;
constexpr int kTextHeight = 10;
constexpr int kMinimumWidth = 80;
constexpr int kMaximumWidth = 200;

}  // namespace

QuelmBalloon::QuelmBalloon(QuelmSessionMgr* manager, HWND window)
    : QuelmSession(manager)
    , m_hwnd(window)
{
}

// Going through the setter takes the last text out of the string cache.
QuelmBalloon::~QuelmBalloon() { SetBalloonText(nullptr); }

void QuelmBalloon::SetBalloonText(const char* text)
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources) {
        m_nText = 0;
        return;
    }
    if (m_nText > 0)
        resources->pGetStringCache()->RemoveStringFromCache(m_nText);
    m_nText = resources->pGetStringCache()->AddStringToCache(text);
}

void QuelmBalloon::GetBalloonText(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    buffer[0] = '\0';
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // An index of 0 or less stands for no text. The caller then gets the empty string set above,
    // which strncat also needs as its starting point.
    if (!resources || m_nText <= 0)
        return;
    char text[1024] = {};
    resources->CopyString(text, m_nText);
    std::strncat(buffer, text, static_cast<size_t>(size - 1));
}

HFONT QuelmBalloon::Font()
{
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    return fonts ? fonts->hGetFont(0) : nullptr;
}

// Turns "%Door&" into "Door" with flags 0xA. The flags are then no longer 0, so a second call
// strips nothing more; a later text has its markers read only after the flags are set back to 0.
void QuelmBalloon::TakeMarkers()
{
    if (m_nFlags != 0)
        return;
    char buffer[1024];
    GetBalloonText(buffer, sizeof buffer);
    std::string text(buffer);
    bool changed = false;
    if (!text.empty() && text.front() == '%') {
        m_nFlags |= QUELM_BALLOON_PERCENT;
        text.erase(0, 1);
        changed = true;
    }
    if (!text.empty() && text.back() == '&') {
        m_nFlags |= QUELM_BALLOON_AMPERSAND;
        text.pop_back();
        changed = true;
    }
    if (changed)
        SetBalloonText(text.c_str());
}

void QuelmBalloon::LayoutBalloon(HDC dc, const char* text)
{
    if (m_nFlags & QUELM_BALLOON_TEXTONLY)
        return;
    RECT window{};
    GetWindowRect(m_hwnd, &window);
    m_nWindowWidth = window.right - window.left;
    m_nWindowHeight = window.bottom - window.top;

    const bool ownDC = dc == nullptr;
    if (ownDC)
        dc = GetDC(nullptr);
    {
        // This block ends before ReleaseDC, so the font's scope object is gone while the device
        // context is still held.
        win32::SelectedObject font(dc, Font());
        SIZE extent{};
        const std::string measured = text ? text : "";
        GetTextExtentPoint32A(dc, measured.c_str(), static_cast<int>(measured.size()), &extent);
        const int w0 = extent.cx + 26;
        const int h0 = kTextHeight;

        // A window of 20 pixels or less leaves no room: the box takes its least width.
        int m = std::min(m_nWindowWidth - 20, kMaximumWidth);
        if (m <= 0)
            m = kMinimumWidth;
        int w = w0;
        int h = h0;
        // Text too wide for m is given the height of about w0 / m + 1 lines: with m = 200 and w0 =
        // 500 that is 700 * 10 / 200 = 35.
        if (!(w0 < m)) {
            w = m;
            h = (m + w0) * h0 / m;
        }
        w = std::max(w, kMinimumWidth);
        const int boxWidth = w + 16;
        const int boxHeight = h + 22;

        // The 57 is made of the box's extra 22, the gap of 25 and a margin of 10. With h = 35 an
        // anchor at y = 80 gets the box below it, from 105 to 162; at y = 100 the box goes above,
        // from 18 to 75. The tail's base lies one pixel inside the box.
        if (h + 57 > m_nAnchorY) {
            m_nBoxTop = m_nAnchorY + 25;
            m_nBoxBottom = m_nBoxTop + boxHeight;
            m_nTailY = m_nAnchorY + 26;
        } else {
            m_nBoxBottom = m_nAnchorY - 25;
            m_nBoxTop = m_nBoxBottom - boxHeight;
            m_nTailY = m_nAnchorY - 26;
        }
        const int half = boxWidth / 2;
        // The box is centred on the anchor unless that would bring it nearer than 10 pixels to a
        // side. In a window 400 wide, a box of 216 is centred for anchors from 118 to 282.
        if (half + 10 > m_nAnchorX) {
            m_nBoxLeft = 10;
            m_nBoxRight = boxWidth + 10;
            m_nTailX = m_nAnchorX + 25;
        } else if (m_nWindowWidth - half - 10 < m_nAnchorX) {
            m_nBoxLeft = m_nWindowWidth - boxWidth - 10;
            m_nBoxRight = m_nWindowWidth - 10;
            m_nTailX = m_nAnchorX - 25;
        } else {
            m_nBoxLeft = m_nAnchorX - half;
            m_nBoxRight = m_nAnchorX + half;
            m_nTailX = m_nAnchorX + 25;
        }
        m_rcText = {m_nBoxLeft + 8, m_nBoxTop + 8, m_nBoxRight - 8, m_nBoxBottom - 8};
    }
    if (ownDC)
        ReleaseDC(nullptr, dc);
    // Done last: a marker sets a flag that makes DrawBalloon leave out the box just measured.
    TakeMarkers();
}

void QuelmBalloon::DrawBalloon(HDC dc)
{
    const bool ownDC = dc == nullptr;
    if (ownDC)
        dc = GetDC(nullptr);
    char buffer[1024];
    GetBalloonText(buffer, sizeof buffer);

    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    HBRUSH yellow = resources ? resources->hGetBrush(kLightYellowBrush) : nullptr;
    {
        win32::SavedDC saved(dc);
        if (Font())
            SelectObject(dc, Font());
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkMode(dc, TRANSPARENT);
        if (yellow)
            SelectObject(dc, yellow);
        SelectObject(dc, GetStockObject(BLACK_PEN));

        // Has to come before the flags are tested below, because the layout is what reads the
        // markers.
        LayoutBalloon(dc, buffer);
        // The markers may have changed the text.
        GetBalloonText(buffer, sizeof buffer);
        const int length = static_cast<int>(std::strlen(buffer));

        if (!(m_nFlags & QUELM_BALLOON_TEXTONLY)) {
            RoundRect(dc, m_nBoxLeft, m_nBoxTop, m_nBoxRight, m_nBoxBottom, 25, 25);
            const POINT tail[3] = {{m_nTailX - 10, m_nTailY}, {m_nAnchorX, m_nAnchorY}, {m_nTailX + 10, m_nTailY}};
            // The white outline covers the box's border where the tail joins it. Black is then
            // drawn along two sides only, which leaves the tail open towards the box.
            SelectObject(dc, GetStockObject(WHITE_PEN));
            Polygon(dc, tail, 3);
            SelectObject(dc, GetStockObject(BLACK_PEN));
            MoveToEx(dc, tail[0].x, tail[0].y, nullptr);
            LineTo(dc, tail[1].x, tail[1].y);
            LineTo(dc, tail[2].x, tail[2].y);
            // Grey goes down first and black over it one pixel to the left, so the grey remains
            // visible as a shadow.
            RECT shadow = m_rcText;
            SetTextColor(dc, RGB(192, 192, 192));
            DrawTextA(dc, buffer, length, &shadow, DT_WORDBREAK | DT_NOPREFIX);
            OffsetRect(&shadow, -1, 0);
            SetTextColor(dc, RGB(0, 0, 0));
            DrawTextA(dc, buffer, length, &shadow, DT_WORDBREAK | DT_NOPREFIX);
        } else {
            SetTextColor(dc, RGB(0, 0, 0));
            TextOutA(dc, m_nAnchorX, m_nAnchorY, buffer, length);
            SetTextColor(dc, RGB(0, 255, 0));
            TextOutA(dc, m_nAnchorX - 1, m_nAnchorY - 1, buffer, length);
        }
    }
    if (ownDC)
        ReleaseDC(nullptr, dc);
}
