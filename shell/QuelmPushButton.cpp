/*
 * Lays out and paints a button face with a bitmap, following its parent container's icon and text
 * settings. Position works out the image and title rectangles, from the parent's cells or from the
 * desired image area, and moves the button's window if it has one. RenderImage later paints from
 * those rectangles, so a change of cell size or view shows only after Position has run again. The
 * pressed and grayed state bits choose the bitmap and shift it.
 */
#include "shell/QuelmPushButton.h"

#include <algorithm>
#include <new>

#include "kit/QuelmContainer.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "picture/QuelmPicture.h"
#include "win32/dc_scope.h"

namespace {

constexpr BYTE kHintCellSized = 0x40;
constexpr BYTE kHintTitleWide = 0x80;
constexpr COLORREF kTransparent = RGB(0xC0, 0xC0, 0xC0);

}  // namespace

QuelmPushButton::QuelmPushButton(unsigned int classID, QuelmContainer* parent, QuelmObject* after,
                                 QuelmSessionMgr* manager)
    : QuelmButton(classID, parent, after, manager)
{}

QuelmPushButton::QuelmPushButton(QuelmObject* other, QuelmContainer* parent, QuelmObject* after,
                                 QuelmSessionMgr* manager)
    : QuelmButton(other, parent, after, manager)
{
    QuelmPushButton::AbsorbAttributes(other, 0);
    // A copy made while the source is held down must start released.
    SetStateFlagOff(QUELM_STATE_PRESSED);
}

QuelmPushButton::~QuelmPushButton() = default;

QuelmObject* QuelmPushButton::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmPushButton(this, parent, after, pGetSessionMgr());
}

void QuelmPushButton::AbsorbAttributes(QuelmObject* other, int flag)
{
    if (flag)
        QuelmButton::AbsorbAttributes(other, flag);
}

void QuelmPushButton::RenderTitleBackground(int, HDC, RECT*) {}

void QuelmPushButton::RenderImage(int, HDC dc, RECT*)
{
    if (!dc)
        return;
    QuelmContainer* parent = pGetParentContainer();
    // Without a parent the mode is -1, which matches none of the icon modes below, so the
    // full-size bitmaps are used.
    const int icons = parent ? parent->nGetShowIcons() : -1;
    RECT face = parent ? *parent->rcGetRelativeRect(&m_rcImageArea) : m_rcImageArea;
    // With small icons and titles, one face covers both the image and the title.
    if (parent && icons == 1 && parent->nGetShowText() == 1) {
        const RECT title = *parent->rcGetRelativeRect(&m_rcTitleArea);
        UnionRect(&face, &face, &title);
    }
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources) {
        if (HBRUSH brush = resources->hGetSystemBrush(QK_SYSBRUSH_BUTTON_FACE))
            FillRect(dc, &face, brush);
    }
    if (parent && icons != 1) {
        face.right -= 1;
        face.bottom -= 1;
    }
    RenderBorder(dc, 14, &face);
    // Titles-only mode has no bitmap; the face and border are all that is painted.
    if (parent && icons == 0)
        return;

    const bool pressed = (m_uState & QUELM_STATE_PRESSED) != 0;
    const bool disabled = (m_uState & QUELM_STATE_GRAYED) != 0;
    const bool small = icons == 1;
    HBITMAP bitmap = nullptr;
    // Small icons win over the grayed state, so a grayed button in that mode uses the same bitmaps
    // as an enabled one. A missing special bitmap falls back to the normal one.
    if (pressed)
        bitmap = small ? m_hBitmaps[kSmallPressed] : disabled ? m_hBitmaps[kDisabledPressed] : m_hBitmaps[kPressed];
    else
        bitmap = small ? m_hBitmaps[kSmall] : disabled ? m_hBitmaps[kDisabled] : nullptr;
    if (!bitmap)
        bitmap = m_hBitmaps[kNormal];
    if (!bitmap)
        return;
    BITMAP info{};
    if (!GetObjectA(bitmap, sizeof info, &info))
        return;
    const int p = pressed ? 1 : 0;
    // Centred across the face, but at a fixed distance from its top. A 32 pixel bitmap on a face
    // from 0 to 50 gets x = 9 + 1 = 10 and y = 4; pressed, both grow by one, to 11 and 5, so the
    // picture moves with the push.
    const int x = face.left + (face.right - face.left - info.bmWidth) / 2 + p + 1;
    const int y = face.top + p + 4;
    DrawTransparentBitmap(dc, bitmap, static_cast<short>(x), static_cast<short>(y), kTransparent);
}

void QuelmPushButton::Position(int x, int y)
{
    QuelmContainer* parent = pGetParentContainer();
    const BYTE hint = static_cast<BYTE>(cGetGeometryHint());
    const bool cellSized = (hint & kHintCellSized) != 0;
    const int showText = parent ? parent->nGetShowText() : 0;
    const int icons = parent ? parent->nGetShowIcons() : 0;
    int width = 0;
    int height = 0;
    int titleWidth = 0;
    int titleHeight = 0;
    if (!cellSized) {
        width = m_rcDesiredImageArea.right - m_rcDesiredImageArea.left;
        height = m_rcDesiredImageArea.bottom - m_rcDesiredImageArea.top;
        titleWidth = m_rcDesiredTitleArea.right - m_rcDesiredTitleArea.left;
        titleHeight = m_rcDesiredTitleArea.bottom - m_rcDesiredTitleArea.top;
    } else {
        width = parent ? parent->nGetCellWidth() : 0;
        // Small icons leave one pixel of the cell's height free: a cell of 40 gives a button of
        // 39.
        height = parent ? parent->nGetCellHeight() - (icons == 1 ? 1 : 0) : 0;
        if (showText == 1) {
            // The parent is used here without a test because showText can be 1 only when there is
            // a parent.
            if (hint & kHintTitleWide) {
                char title[QK_STRING_COPY_SIZE];
                GetTitle(title);
                HDC screen = GetDC(nullptr);
                SIZE extent{};
                {
                    QuelmFontMgr* fonts = pGetQuelmFontMgr();
                    win32::SelectedObject font(screen, fonts ? fonts->hGetFont(parent->nGetFont()) : nullptr);
                    GetTextExtentPoint32A(screen, title, static_cast<int>(strnlen(title, sizeof title)), &extent);
                }
                ReleaseDC(nullptr, screen);
                // The title can only widen the button: text 60 wide in a cell of 50 gives 67,
                // while text 30 wide leaves 50.
                width = std::max(width, static_cast<int>(extent.cx) + 7);
            }
            titleHeight = 13;
            titleWidth = width - 4;
        }
    }
    m_rcImageArea = RECT{x, y, x + width, y + height};
    if (showText != 0 && width != 0 && height != 0 && cellSized) {
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        const bool hasBitmap = m_hBitmaps[kSmall] || m_hBitmaps[kNormal];
        // Without a bitmap the title is centred: a height of 18 puts it at y + 2, as (18 - 13) / 2
        // is 2. With one it goes below the picture: small icons 20 wide put it at y + 25, so it
        // ends at y + 38, inside a height of 39.
        int top = y + (height - titleHeight) / 2;
        if (hasBitmap && icons == 1)
            top = y + (resources ? resources->nGetSmallIconWidth() : 20) + 5;
        else if (hasBitmap && icons == 2)
            top = y + (resources ? resources->nGetLargeIconWidth() : 40) - 5;
        const int left = x + (width - titleWidth) / 2;
        m_rcTitleArea = RECT{left, top, left + titleWidth, top + titleHeight};
        if (titleWidth > width + 4)
            m_rcTitleArea = RECT{m_rcImageArea.left + 2, m_rcImageArea.top, m_rcImageArea.right - 2,
                                 m_rcImageArea.bottom};
    } else {
        m_rcTitleArea = m_rcImageArea;
    }
    if (HWND own = hwndGetObject())
        MoveWindow(own, x, y, width, height, TRUE);
}
