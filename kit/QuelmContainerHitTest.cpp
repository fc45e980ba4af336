// The child under a point of a container: on its image, its title or its expand box,
// searched in drawing order or the other way, and on request inside child containers.
#include "kit/QuelmContainer.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"

namespace {

// Finds the child under a point and tells an image hit from a title hit. The point is first moved
// into the coordinates of the children's rectangles, then the siblings are tried in one direction;
// the container itself stands as the answer until a child is hit. On request a hit child container
// repeats the search inside itself and writes to the same result. The last step takes back a hit
// whose paint window is disabled.
constexpr UINT kModeLayoutEdit = 0x2;
constexpr unsigned int kHitWholeRow = 0x1;
constexpr unsigned int kFrontToBack = 0x4;
constexpr unsigned int kSearchNested = 0x8;

// All four edges count as inside, so a rectangle from 10 to 20 holds both 10 and 20. The expand
// box below leaves out its right and bottom edges instead.
bool Inside(const RECT& r, LONG x, LONG y) { return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom; }

}  // namespace

void QuelmContainer::ChildObjectFromPoint(POINT* point, OBJECTFROMPOINTSTRUCT* result, unsigned char unused,
                                          unsigned int flags)
{
    if (!result)
        return;
    *result = OBJECTFROMPOINTSTRUCT{this, 1, 0};
    if (!point)
        return;
    const int view = m_viewType;
    const bool rows = m_uStyle & QUELM_STYLE_ROWS;
    const bool live = m_hwndObject && IsWindow(m_hwndObject);

    // Row children stand in window rows, so the viewport of a row layout is not moved
    // by its row position: the early stop below compares pixels with pixels.
    RECT viewport = m_rcImageArea;
    if (m_hwndObject)
        GetClientRect(m_hwndObject, &viewport);
    if (!rows)
        OffsetRect(&viewport, m_hscrollPos, m_vscrollPos);
    if (view == QK_VIEW_LIST || view == QK_VIEW_TREE || view == QK_VIEW_DOCKING_FRAME || view == QK_VIEW_HEADER_BAR || view == QK_VIEW_EQUAL_COLUMNS)
        flags |= kFrontToBack;

    LONG x = point->x;
    LONG y = point->y;
    if (!rows) {
        x += m_hscrollPos;
        y += m_vscrollPos;
    }
    // Without a live window the point is relative to the painting window, so the origin of the
    // image area comes off: x 130 with scroll 20 and left 100 becomes 50.
    if (!live) {
        x -= m_rcImageArea.left;
        y -= m_rcImageArea.top;
    }

    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    const int largeWidth = resources ? resources->nGetLargeIconWidth() : 40;
    const int smallWidth = resources ? resources->nGetSmallIconWidth() : 20;
    QuelmContainer* session = pGetSessionContainer();
    const bool forward = flags & kFrontToBack;
    const bool editing = m_uMode & kModeLayoutEdit;

    QuelmObject* child = forward ? pGetFirstChild() : pGetLastChild();
    if (forward && (view == QK_VIEW_LIST || view == QK_VIEW_TREE))
        child = pGetFirstObjectInViewPort();
    for (; child; child = forward ? child->pGetNextSibling() : child->pGetPreviousSibling()) {
        const int classID = child->nGetClassID();
        if (child->nGetState() & (QUELM_STATE_NOTSHOWN | QUELM_STATE_WINDOWHIDDEN))
            continue;
        // Static children can be hit in layout edit mode alone, and then by their title, because
        // the image tests below skip them.
        if (!editing && (classID & QK_CLASSBIT_STATIC))
            continue;
        if (QkAsContainer(child) && this == session)
            continue;
        const RECT image = *child->rcGetImageArea();
        const RECT title = *child->rcGetTitleArea();
        if (m_showIcons != 0 && !(classID & QK_CLASSBIT_STATIC)) {
            if (Inside(image, x, y)) {
                *result = OBJECTFROMPOINTSTRUCT{child, 1, 0};
                // An overlay stands only when nothing after it in the search is hit.
                if (classID != QK_CLASSID_MANIPULATOR)
                    break;
            }
            if ((flags & kHitWholeRow) && image.top <= y && y <= image.bottom) {
                *result = OBJECTFROMPOINTSTRUCT{child, 1, 0};
                break;
            }
            if (QkIsTreeView(view) && (child->nGetStyle() & QUELM_STYLE_EXPANDABLE)) {
                // The box ends where the image begins. For image.left 100, a large width of 40
                // gives 82 to 99, and a small width of 20 gives 83 to 99.
                RECT box{0, 0, image.left, 0};
                if (m_showIcons == 2 || m_showIcons == 3) {
                    box.left = image.left + 2 - largeWidth / 2;
                    box.top = image.top + 5;
                    box.bottom = image.bottom - 5;
                } else {
                    box.left = image.left - (smallWidth / 2 + 7);
                    box.top = image.top + 1;
                    box.bottom = image.bottom - 1;
                }
                if (box.left <= x && x < box.right && box.top <= y && y < box.bottom) {
                    *result = OBJECTFROMPOINTSTRUCT{child, 1, 0};
                    break;
                }
            }
        }
        if (m_showText != 0 && Inside(title, x, y)) {
            *result = OBJECTFROMPOINTSTRUCT{child, 0, 1};
            break;
        }
        if (QkIsListView(view) && image.top > viewport.bottom)
            break;
    }

    if (flags & kSearchNested) {
        QuelmContainer* inner = QkAsContainer(result->object);
        if (inner && inner != this) {
            // A child container without a live window gets the converted point; one with a window
            // needs it in its own client coordinates, reached by way of the screen.
            POINT carried{x, y};
            HWND innerWindow = inner->hwndGetObject();
            if (innerWindow && IsWindow(innerWindow)) {
                // From this window's client coordinates, where the given point is.
                if (live)
                    carried = *point;
                HWND from = live ? m_hwndObject : hwndGetPaintWindow();
                if (from) {
                    ClientToScreen(from, &carried);
                    ScreenToClient(innerWindow, &carried);
                }
            }
            // The call first resets the result to the inner container, so a miss inside still
            // reports that container. It gets the flags as changed above, so a forced
            // front-to-back search holds there too.
            inner->ChildObjectFromPoint(&carried, result, unused, flags);
        }
    }

    if (result->object && result->object != this) {
        HWND window = result->object->hwndGetPaintWindow();
        if (window && IsWindow(window) && !IsWindowEnabled(window))
            *result = OBJECTFROMPOINTSTRUCT{this, 1, 0};
    }
}
