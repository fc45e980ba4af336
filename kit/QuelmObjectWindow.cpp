// Windows, painting, placement and images of a desktop object: the plain object's
// forms, which containers, controls and 3D objects override.
#include "kit/QuelmObject.h"

#include "kit/QuelmContainer.h"

namespace {

constexpr int kHitExpander = 0x1;
constexpr int kHitImage = 0x2;
constexpr int kHitTitle = 0x4;

bool Contains(const RECT* rect, POINT point)
{
    return rect && point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom;
}

}  // namespace

void QuelmObject::GetStartingPosition(POINT* point)
{
    if (!point)
        return;
    point->x = m_rcImageArea.left;
    point->y = m_rcImageArea.top;
}

int QuelmObject::HitTest(POINT point)
{
    // FIXME: the expander box of tree views is not hit-tested yet.
    RECT image = m_rcImageArea;
    RECT title = m_rcTitleArea;
    ObjectToClient(&image);
    ObjectToClient(&title);
    int hit = 0;
    if (Contains(&title, point))
        hit |= kHitTitle;
    if (Contains(&image, point))
        hit |= kHitImage;
    (void)kHitExpander;
    return hit;
}

void QuelmObject::Position(int, int)
{
    // FIXME: placement by the position methods comes with the layout grid.
}

int QuelmObject::AdjustAlignedAndFloatingRects(RECT*, RECT*, char) { return 0; }

void QuelmObject::CreateObjectWindow(HWND, DWORD, void*)
{
    // FIXME: own child windows of plain objects are not created yet.
}

void QuelmObject::InvalidateObjectWindow(RECT* rect, int erase)
{
    HWND window = hwndGetPaintWindow();
    if (window)
        InvalidateRect(window, rect, erase);
}

void QuelmObject::UpdateObjectWindow()
{
    if (HWND window = hwndGetPaintWindow())
        UpdateWindow(window);
}

void QuelmObject::AttachObjectToWindow(int index)
{
    if (m_hwndObject)
        SetWindowLongPtrA(m_hwndObject, index, reinterpret_cast<LONG_PTR>(this));
}

void QuelmObject::Show(int showCommand, int)
{
    if (showCommand == SW_HIDE)
        SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
    else
        SetStateFlagOff(QUELM_STATE_WINDOWHIDDEN);
    if (m_hwndObject)
        ShowWindow(m_hwndObject, showCommand);
}

void QuelmObject::Paint(int, HDC, RECT*)
{
    // FIXME: drawing a plain object into its container comes with object painting.
}

void QuelmObject::AssignImage()
{
    // FIXME: icons and thumbnails are not yet taken from the image cache.
}

HBITMAP QuelmObject::CreateThumbnail(int, int) { return nullptr; }

void QuelmObject::Render(int, HDC, RECT*) {}
void QuelmObject::RenderImageBackground(int, HDC, RECT*) {}
void QuelmObject::RenderImage(int, HDC, RECT*) {}
void QuelmObject::RenderTitleBackground(int, HDC, RECT*) {}
void QuelmObject::RenderTitle(int, HDC, RECT*) {}
void QuelmObject::RenderField(char, RECT, int, HDC, RECT*) {}
void QuelmObject::RenderBorder(HDC, int, RECT*) {}

void QuelmObject::GetFieldText(char, char* buffer)
{
    if (buffer)
        buffer[0] = '\0';
}

int QuelmObject::RenderCFBitmap(HBITMAP& bitmap, int, int)
{
    bitmap = nullptr;
    return 1;
}

HCURSOR QuelmObject::hGetObjectCursor() { return LoadCursorA(nullptr, IDC_ARROW); }
