// Drag and drop of a desktop object: the plain object as a drag source (its icon, or an
// outline where it stands) and as a drop target (the drop mark, and the few drops it
// takes), which containers and file objects override.
#include "kit/QuelmContainer.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmDragSelection.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"
#include "win32/dc_scope.h"

using namespace quelm_drag;

namespace {

// AmIOperable is asked about one of these bits at a time, and an answer equal to the bit means the
// operation is refused. The insert bit is also tested directly against a container's
// nGetRestrictedOp in DragEnter.
constexpr UINT kRestrictDrop = 0x20;
constexpr UINT kRestrictDrag = 0x40;
constexpr UINT kRestrictInsert = 0x4000;
constexpr int kSearchSpecAll = 7;
// Half the height of the insertion mark: an edge at 100 in an unscrolled parent gives a mark from
// 95 to 105.
constexpr int kInsertBand = 5;

QuelmDragDropMgr* DragsOf(QuelmObject* object)
{
    return object->pGetQuelmDragDropMgr();
}

// Gives null without a resource manager. GiveFeedback checks for a null icon before it draws, so a
// drag without an icon draws nothing.
HICON KitIcon(QuelmObject* object, QuelmKitIcon which)
{
    QuelmResourceMgr* resources = object->pGetQuelmResourceMgr();
    return resources ? resources->hGetIcon(which) : nullptr;
}

// Only an all-zero rectangle has to read as "no mark". A flat insertion line such as {10, 50, 200,
// 50} must still count, which a test for an empty area would reject.
bool IsRect(const RECT& r) { return r.left > 0 || r.top > 0 || r.right > 0 || r.bottom > 0; }

}  // namespace

int QuelmObject::DropThisObject(HWND, USHORT, POINT*) { return 0; }

// Returns -1 only when dragging is restricted. The 0 covers both "nothing to drag with" and a drag
// that was carried out, so a caller can't tell those two apart.
int QuelmObject::PrepDrag(HWND, USHORT, POINT* pointer)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent)
        return 0;
    if (AmIOperable(kRestrictDrag) == static_cast<int>(kRestrictDrag))
        return -1;
    QuelmDragDropMgr* drags = DragsOf(this);
    if (!drags || !pointer)
        return 0;
    // The group icon needs both a selection of more than one and this object in it. Dragging an
    // unselected object while three others are selected shows the object's own icon.
    if (parent->GetTotalChildrenInState(QUELM_STATE_SELECTED) > 1 && IsSelected(this)) {
        drags->hSetDragIcon(KitIcon(this, parent->nGetShowIcons() == 1 ? QK_ICON_MMULTDRAG : QK_ICON_MULTDRAG));
    } else if ((nGetStyle() & QUELM_STYLE_TEMPLATE) && nGetClassID() == QK_CLASSID_FILE_CONTAINER) {
        drags->hSetDragIcon(KitIcon(this, QK_ICON_FOLDER));
    } else if (nGetClassID() == QK_CLASSID_ATTRIBUTE && nGetResponderMessage() == kDataMessage) {
        drags->hSetDragIcon(KitIcon(this, QK_ICON_DATA));
    } else if (!hGetImage()) {
        // Without an image there is no icon to show, so GiveFeedback draws the object's outline
        // instead. The early return keeps the icon drag below from starting as well.
        drags->DoDragDrop(this, pointer, QUELM_DRAGMODE_OUTLINE, nullptr);
        return 0;
    } else {
        // The cast relies on the image handle being an icon, since GiveFeedback passes it to
        // DrawIcon.
        drags->hSetDragIcon(static_cast<HICON>(hGetImage()));
    }
    // The icon has to be in the manager before this call, because GiveFeedback takes it from
    // there.
    drags->DoDragDrop(this, pointer, QUELM_DRAGMODE_ICON, nullptr);
    return 0;
}

// Asked by DragEnter and again by Drop, so a drop is judged on the state at that moment and not on
// the earlier answer.
int QuelmObject::WillIAcceptTheDraggedObjects()
{
    QuelmDragDropMgr* drags = DragsOf(this);
    QuelmObject* source = drags ? drags->pGetSourceObject() : nullptr;
    if (!source || source->nGetClassID() == QK_CLASSID_CONTROL_POINT)
        return 0;
    QuelmContainer* sourceParent = drags->pGetSourceParent();
    // Same test as in PrepDrag: the whole selection is judged only if the source belongs to it,
    // otherwise the source alone.
    if (sourceParent && CountSelected(sourceParent) > 1 && IsSelected(source)) {
        bool refused = false;
        bool templates = false;
        bool others = false;
        ForEachDraggedSelected(sourceParent, [&](QuelmObject* child) {
            // An object can't be dropped on itself, and finding it anywhere in the selection
            // refuses the whole group.
            if (child == this) {
                refused = true;
                return false;
            }
            (child->nGetStyle() & QUELM_STYLE_TEMPLATE) ? templates = true : others = true;
            return true;
        });
        // Templates and ordinary objects can't be dropped together: three templates pass this
        // test, two templates and one ordinary object don't.
        if (refused || (templates && others))
            return 0;
    } else if (source == this) {
        return 0;
    }
    if (AmIOperable(kRestrictDrop) == static_cast<int>(kRestrictDrop))
        return 0;
    // The insert restriction counts only while the manager holds an insert position. DragEnter
    // calls this method before it settles the position, so the kind seen here is the one already
    // stored.
    if (drags->nGetDropPositionKind() == QUELM_DROP_INSERT &&
        AmIOperable(kRestrictInsert) == static_cast<int>(kRestrictInsert))
        return 0;
    return 1;
}

LONG QuelmObject::QueryContinueDrag(int escape, ULONG keyState)
{
    // Escape is tested first, so it cancels even while the left button is still down. Without it,
    // releasing the button is what turns the drag into a drop.
    if (escape)
        return QUELM_DRAG_CANCEL;
    return (keyState & MK_LBUTTON) ? QUELM_DRAG_CONTINUE : QUELM_DRAG_DROP;
}

LONG QuelmObject::GiveFeedback(ULONG, HDC dc, int x, int y)
{
    QuelmDragDropMgr* drags = DragsOf(this);
    if (!drags)
        return QUELM_DRAG_FEEDBACK;
    if (drags->nGetDragMode() == QUELM_DRAGMODE_ICON) {
        if (dc && drags->hGetDragIcon())
            DrawIcon(dc, x, y, drags->hGetDragIcon());
    } else if (drags->nGetDragMode() == QUELM_DRAGMODE_OUTLINE) {
        // Works on a copy, because MapWindowPoints rewrites the two corners from paint-window to
        // screen coordinates and the stored image area must stay as it is.
        RECT outline = *rcGetImageArea();
        if (HWND paint = hwndGetPaintWindow())
            MapWindowPoints(paint, nullptr, reinterpret_cast<POINT*>(&outline), 2);
        drags->ShowDragOutline(&outline);
    }
    return QUELM_DRAG_FEEDBACK;
}

// Returns 0 on every path. The outcome is left in the drag manager as the operation, the position
// kind and the drop mark, which Drop and DragLeave depend on later.
LONG QuelmObject::DragEnter(QuelmObject*, ULONG, POINT*, ULONG*)
{
    QuelmDragDropMgr* drags = DragsOf(this);
    QuelmContainer* parent = pGetParentContainer();
    if (!drags || !WillIAcceptTheDraggedObjects() || !parent)
        return 0;
    drags->nSetOperation(drags->GetDragDropOperation());
    HWND paint = hwndGetPaintWindow();
    const int h = parent->nGetHscrollPos();
    const int v = parent->nGetVscrollPos();
    POINT p = *drags->ptGetCurrentPosition();
    if (paint)
        ScreenToClient(paint, &p);
    // The object's areas ignore scrolling, so the scroll offset is added to the client position
    // before comparing. A pointer at client y 30 with the parent scrolled by 200 and no hot spot
    // is at 230.
    p.x += h + drags->nGetHotSpotX();
    p.y += v + drags->nGetHotSpotY();

    QuelmObject* source = drags->pGetSourceObject();
    const unsigned int sourceClass = source ? source->nGetClassID() : 0;
    // These sources get neither a mark nor a new position kind.
    if (sourceClass == QK_CLASSID_CONTROL_POINT || sourceClass == QK_CLASSID_MANIPULATOR ||
        (sourceClass & QK_CLASSBIT_CONTAINER))
        return 0;
    const int view = parent->nGetViewType();
    // In these cases a drop can only land on the object itself, so the position is set and no mark
    // is drawn.
    if (view == QK_VIEW_TABS || view == QK_VIEW_FREE || (nGetClassID() & QK_CLASSBIT_CONTAINER) ||
        parent->GetSearchSpec(0, nullptr) == kSearchSpecAll || nGetClassID() == QK_CLASSID_ATTRIBUTE) {
        drags->nSetDropPositionKind(QUELM_DROP_ON_OBJECT);
        return 0;
    }
    const RECT image = *rcGetImageArea();
    const RECT title = *rcGetTitleArea();
    RECT mark{};
    const bool listView = view == QK_VIEW_LIST || view == QK_VIEW_NOTEBOOK_PAGE || view == QK_VIEW_TEXT || view == QK_VIEW_TREE;
    // In list-like views a pointer above or below the image means "insert beside", and one within
    // it means "drop on". With an image from 40 to 60, y 63 picks the lower edge, 60.
    if (listView && (p.y < image.top || p.y > image.bottom)) {
        const int edge = p.y < image.top ? image.top : image.bottom;
        // Back to client coordinates for drawing: edge 60 with a scroll of 20 gives a band from 35
        // to 45.
        mark.top = edge - v - kInsertBand;
        mark.bottom = edge - v + kInsertBand;
        // Unless the icon setting is 2, the band shrinks to a single line on the edge, here at 40.
        if (parent->nGetShowIcons() != 2)
            mark.top = mark.bottom = edge - v;
        mark.right = (view == QK_VIEW_PALETTE ? image.right : title.right) - h;
        drags->nSetDropPositionKind(QUELM_DROP_INSERT);
    } else {
        mark.top = image.top - v;
        mark.bottom = image.bottom - v;
        mark.right = (parent->nGetShowIcons() == 2 ? image.right : title.right) - h;
        drags->nSetDropPositionKind(QUELM_DROP_ON_OBJECT);
    }
    // The mark starts at the title only if the title has a positive left edge that is not to the
    // right of the image.
    mark.left = ((title.left > 0 && title.left <= image.left) ? title.left : image.left) - h;

    QuelmContainer* targetContainer = drags->pGetTargetContainer();
    // The container may forbid insertion even if this object doesn't. The mark is cleared before
    // anything is drawn, so DragLeave has no stale rectangle to erase.
    if (drags->nGetDropPositionKind() == QUELM_DROP_INSERT && targetContainer &&
        (targetContainer->nGetRestrictedOp() & kRestrictInsert)) {
        drags->rcSetDropMark(nullptr);
        return 0;
    }
    if (HDC dc = paint ? GetDC(paint) : nullptr) {
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        {
            // The inner block ends the pen's scope before ReleaseDC gives the device context back.
            win32::SelectedObject pen(dc, resources ? resources->hGetPen(3) : nullptr);
            MoveToEx(dc, mark.left, mark.top, nullptr);
            LineTo(dc, mark.right, mark.top);
            LineTo(dc, mark.right, mark.bottom);
            LineTo(dc, mark.left, mark.bottom);
            LineTo(dc, mark.left, mark.top);
        }
        ReleaseDC(paint, dc);
    }
    // Kept in client coordinates, scroll already taken off, so that DragLeave can invalidate the
    // same pixels.
    drags->rcSetDropMark(&mark);
    return 0;
}

LONG QuelmObject::DragOver(ULONG, POINT*, ULONG*) { return 0; }

LONG QuelmObject::DragLeave()
{
    QuelmDragDropMgr* drags = DragsOf(this);
    if (!drags)
        return 0;
    const RECT m = *drags->rcGetDropMark();
    // Only four thin strips along the edges are invalidated, so the inside isn't repainted. A mark
    // of {10, 40, 110, 60} gives a top strip of {9, 39, 111, 41}.
    if (IsRect(m)) {
        if (HWND paint = hwndGetPaintWindow()) {
            RECT top{m.left - 1, m.top - 1, m.right + 1, m.top + 1};
            // One TRUE is enough: Windows then erases the background of the whole update region,
            // including the three strips added with FALSE.
            InvalidateRect(paint, &top, TRUE);
            RECT left{m.left - 2, m.top - 1, m.left + 1, m.bottom + 1};
            InvalidateRect(paint, &left, FALSE);
            RECT bottom{m.left - 1, m.bottom - 1, m.right + 1, m.bottom + 2};
            InvalidateRect(paint, &bottom, FALSE);
            RECT right{m.right - 1, m.top - 1, m.right + 1, m.bottom + 1};
            InvalidateRect(paint, &right, FALSE);
        }
    }
    UpdateObjectWindow();
    // Cleared last, after the rectangle has been used and the window updated.
    drags->rcSetDropMark(nullptr);
    return 0;
}

LONG QuelmObject::Drop(QuelmObject*, ULONG, POINT*, ULONG*)
{
    QuelmDragDropMgr* drags = DragsOf(this);
    QuelmObject* source = drags ? drags->pGetSourceObject() : nullptr;
    if (!source || !WillIAcceptTheDraggedObjects())
        return 0;
    // A plain object acts only on data drops. Other accepted drops do nothing here and are left to
    // overriding classes.
    if (IsDataDrop(source))
        SendDroppedData(hwndGetParent(), source);
    return 0;
}

int QuelmObject::AmIAValidTarget(QuelmContainer*, int) { return 1; }
