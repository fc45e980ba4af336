// Drag and drop of a container: dragged as an outline of its window that floats or docks
// where it is dropped; as a target it places, copies or moves what is dropped on it.
#include <cstring>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmDragSelection.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"

using namespace quelm_drag;

namespace {

constexpr UINT kModeLayoutEdit = 0x2;
// The kRestrict values are single bits tested against m_uRestrictedOp, where a set bit forbids the
// operation. A container can therefore forbid docking at its sides, 0x1000, and still allow it at
// top and bottom, 0x2000.
constexpr UINT kRestrictCopy = 0x1;
constexpr UINT kRestrictMove = 0x2;
constexpr UINT kRestrictDrop = 0x20;
constexpr UINT kRestrictDrag = 0x40;
constexpr UINT kRestrictMenu = 0x80;
constexpr UINT kRestrictDockSides = 0x1000;
constexpr UINT kRestrictDockEnds = 0x2000;
constexpr UINT kRestrictInsert = 0x4000;
constexpr int kDockEdge = 20;
constexpr int kEditSnapGrid = 10;
constexpr int kEditBackground = 1;
constexpr size_t kNameBuffer = 4096;

QuelmDragDropMgr* DragsOf(QuelmObject* object)
{
    return object->pGetQuelmDragDropMgr();
}

QuelmContainer* KitContainerOf(QuelmObject* object, HWND window)
{
    QuelmContainerMgr* containers = object->pGetQuelmContainerMgr();
    return containers ? containers->ContainerFromWindow(window) : nullptr;
}

HWND FrameWindowOf(QuelmObject* object)
{
    QuelmResourceMgr* resources = object->pGetQuelmResourceMgr();
    return resources ? resources->hwndGetAppWindow() : nullptr;
}

// A rectangle without width or height, or with its edges reversed, counts as empty: left 10 and
// right 10 is enough.
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The file name of an object, compared without regard to case.
std::vector<char> FileOf(QuelmObject* object)
{
    // The zero fill makes a null object, or one whose GetFile writes nothing, read as an empty
    // name. GetFile is not told the size, so a name has to fit in the 4096 bytes.
    std::vector<char> name(kNameBuffer, '\0');
    if (object)
        object->GetFile(name.data());
    name.back() = '\0';
    return name;
}

// Two empty names compare as equal, so callers must first make sure that one of them is not empty,
// as WillIAcceptTheDraggedObjects does with file[0].
bool SameFile(const std::vector<char>& a, const std::vector<char>& b) { return lstrcmpiA(a.data(), b.data()) == 0; }

void ScreenToClientRect(HWND window, RECT* r)
{
    // Treats the rectangle as its two corner points. With a null window it stays in screen
    // coordinates.
    if (window)
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(r), 2);
}

bool IsDesktop(HWND window) { return !window || window == GetDesktopWindow(); }

}  // namespace

int QuelmContainer::PrepDrag(HWND, USHORT, POINT* pointer)
{
    // A container without a parent container cannot be dragged and gives -1, like one with the
    // drag bit set. The 0 below does not prove that a drag took place: without a manager or a
    // pointer position none is started.
    if ((m_uRestrictedOp & kRestrictDrag) || !pGetParentContainer())
        return -1;
    if (QuelmDragDropMgr* drags = DragsOf(this); drags && pointer)
        drags->DoDragDrop(this, pointer, QUELM_DRAGMODE_OUTLINE, nullptr);
    return 0;
}

LONG QuelmContainer::QueryContinueDrag(int escape, ULONG keyState) { return QuelmObject::QueryContinueDrag(escape, keyState); }

// Works out where the container would land and leaves the answer in the drag manager: docking
// flag, outline kind, docking window and outline. DropThisObject reads these back, so the drop
// follows the last feedback given.
LONG QuelmContainer::GiveFeedback(ULONG, HDC, int, int)
{
    QuelmDragDropMgr* drags = DragsOf(this);
    if (!drags)
        return QUELM_DRAG_FEEDBACK;
    int docking = 0;
    int kind = QUELM_OUTLINE_FLOATING;
    HWND dockingWindow = FrameWindowOf(this);
    // The frame window is the docking candidate whenever there is one. Without it, a kit container
    // under the pointer takes that part, but not this container's own window, which cannot dock
    // into itself.
    if (dockingWindow) {
        docking = 1;
    } else {
        HWND under = drags->hwndGetWindowUnderPointer();
        if (KitContainerOf(this, under) && under != m_hwndObject) {
            docking = 1;
            dockingWindow = under;
        }
    }
    const POINT current = *drags->ptGetCurrentPosition();
    if (docking) {
        // The edge tests use the current position plus the hot spot, while a floating outline
        // further down gets its top-left corner at the current position itself.
        POINT p{current.x + drags->nGetHotSpotX(), current.y + drags->nGetHotSpotY()};
        ScreenToClient(dockingWindow, &p);
        RECT c{};
        GetClientRect(dockingWindow, &c);
        // The first match wins, so a corner belongs to top or bottom only as far as this order
        // allows: at (5, 5) the outline docks at the top, or at the left if kRestrictDockEnds is
        // set. In a client area 800 wide, x from 0 to 19 is the left edge and x above 780 the
        // right. Away from the edges docking is switched off and kind stays floating.
        if (p.y < kDockEdge && !(m_uRestrictedOp & kRestrictDockEnds))
            kind = QUELM_OUTLINE_TOP;
        else if (p.x < kDockEdge && !(m_uRestrictedOp & kRestrictDockSides))
            kind = QUELM_OUTLINE_LEFT;
        else if (p.x > c.right - kDockEdge && !(m_uRestrictedOp & kRestrictDockSides))
            kind = QUELM_OUTLINE_RIGHT;
        else if (p.y > c.bottom - kDockEdge && !(m_uRestrictedOp & kRestrictDockEnds))
            kind = QUELM_OUTLINE_BOTTOM;
        else
            docking = 0;
    }
    drags->nSetDocking(docking);
    drags->nSetOutlineKind(kind);
    drags->hwndSetDockingWindow(dockingWindow);

    RECT r{};
    const int method = nGetPositionMethod();
    // For a floating container whose method is already undocked, r stays empty here, and its
    // present image area supplies the size below.
    if (docking || !QkIsUndocked(method)) {
        if (dockingWindow)
            GetClientRect(dockingWindow, &r);
        r = *rcGetRecommendedImageArea(kind, &r, -1, -1, -1);
    }
    if (!docking) {
        POINT p = current;
        if (dockingWindow)
            ScreenToClient(dockingWindow, &p);
        if (IsEmpty(r))
            r = *rcGetImageArea();
        // Moves the rectangle without resizing it: (0, 0, 200, 300) with p at (50, 40) becomes
        // (50, 40, 250, 340).
        OffsetRect(&r, p.x - r.left, p.y - r.top);
    }
    // Up to here r is in client coordinates of the docking window, and the outline is shown in
    // screen coordinates. Without a docking window p was never converted, so nothing needs
    // converting back.
    if (dockingWindow)
        MapWindowPoints(dockingWindow, nullptr, reinterpret_cast<POINT*>(&r), 2);
    drags->ShowDragOutline(&r);
    return QUELM_DRAG_FEEDBACK;
}

// Returns 1 once the container has been placed as a window of its own, and 0 when nothing was
// done, either for lack of a manager or because the window under the pointer lies inside this
// container.
int QuelmContainer::DropThisObject(HWND, USHORT, POINT*)
{
    QuelmDragDropMgr* drags = DragsOf(this);
    if (!drags)
        return 0;
    HWND under = drags->hwndGetWindowUnderPointer();
    QuelmContainer* target = KitContainerOf(this, under);
    // A window of anything inside this container, however deep, is no place to drop it.
    if (under && ChildObjectFromHwnd(under))
        return 0;
    // The outline is in screen coordinates, and each branch below converts it to the window it is
    // about to use. floatAlone takes a fresh copy, since a top-level window needs the screen
    // coordinates unchanged.
    RECT outline = *drags->rcGetOutline();
    auto floatAlone = [&] {
        RECT screen = *drags->rcGetOutline();
        FloatObjectWindow(QK_POSITION_TOP_LEVEL, &screen, under, 0);
        return 1;
    };
    if (!FrameWindowOf(this) && !target)
        return floatAlone();
    // Dropped on itself or its parent, the container keeps its parent and is only moved, so the
    // outline is converted to the parent's client area.
    if (under && (under == m_hwndObject || under == hwndGetParent())) {
        if (!target)
            return floatAlone();
        QuelmContainer* parent = pGetParentContainer();
        HWND parentWindow = parent ? parent->hwndGetPaintWindow() : GetParent(m_hwndObject);
        ScreenToClientRect(parentWindow, &outline);
        if (m_hwndObject)
            SetWindowPos(m_hwndObject, nullptr, outline.left, outline.top, outline.right - outline.left,
                         outline.bottom - outline.top, SWP_NOZORDER);
        nSetPositionMethod(drags->nGetOutlineKind());
        return 1;
    }
    if (!drags->nGetDocking()) {
        if (IsDesktop(under))
            return floatAlone();
        ScreenToClientRect(under, &outline);
        char className[50] = {};
        // className starts zeroed, so if the call fails the comparison with MDIClient, the window
        // class of an MDI client area, does not match and the ordinary value 2 is used.
        GetClassNameA(under, className, sizeof className);
        FloatObjectWindow(lstrcmpiA(className, "MDIClient") == 0 ? 3 : 2, &outline, under, 0);
        return 1;
    }
    if (IsDesktop(under))
        return floatAlone();
    // The docking window, not the one under the pointer, is the new parent here; the two can
    // differ when the frame window was chosen.
    HWND dockingWindow = drags->hwndGetDockingWindow();
    ScreenToClientRect(dockingWindow, &outline);
    FloatObjectWindow(drags->nGetOutlineKind(), &outline, dockingWindow, 0);
    return 1;
}

int QuelmContainer::WillIAcceptTheDraggedObjects()
{
    QuelmDragDropMgr* drags = DragsOf(this);
    QuelmObject* source = drags ? drags->pGetSourceObject() : nullptr;
    // Refusing this container's own parent as the source keeps a container from ending up inside
    // its own child.
    if (!source || pGetParentContainer() == source || source->nGetClassID() == QK_CLASSID_CONTROL_POINT ||
        (m_uRestrictedOp & kRestrictDrop))
        return 0;
    if (drags->nGetDropPositionKind() == QUELM_DROP_INSERT && (m_uRestrictedOp & kRestrictInsert))
        return 0;
    if (nGetViewType() == QK_VIEW_TABS) {
        const unsigned int id = source->nGetClassID();
        return id == QK_CLASSID_FILE_CONTAINER || id == QK_CLASSID_FILE_DIRECTORY ? 1 : 0;
    }
    QuelmContainer* target = drags->pGetTargetContainer();
    if (!target)
        return 1;
    const std::vector<char> file = FileOf(target);
    bool templates = false;
    bool others = false;
    // A target without a file name skips all the comparisons, and templates and others stay false,
    // so the drop is accepted.
    if (file[0]) {
        QuelmContainer* sourceParent = drags->pGetSourceParent();
        // With several objects selected and the source among them, each dragged one is checked,
        // and one that has the target's own file refuses the whole drop. Otherwise the source
        // alone is checked.
        if (sourceParent && CountSelected(sourceParent) > 1 && IsSelected(source)) {
            bool refused = false;
            ForEachDraggedSelected(sourceParent, [&](QuelmObject* child) {
                if (SameFile(FileOf(child), file)) {
                    refused = true;
                    return false;
                }
                (child->nGetStyle() & QUELM_STYLE_TEMPLATE) ? templates = true : others = true;
                return true;
            });
            if (refused)
                return 0;
        } else if (SameFile(FileOf(source), file)) {
            return 0;
        }
        QuelmContainer* sourceOwner = source->pGetParentContainer();
        // Refuses a drop between two different containers that show the same file, while a drop
        // back onto the owner itself stays allowed. The tree object's parent gets the same test
        // below.
        if (sourceOwner && SameFile(FileOf(sourceOwner), file) && target != sourceOwner)
            return 0;
        QuelmObject* tree = source->pGetTreeObject();
        QuelmContainer* treeParent = tree ? tree->pGetParentContainer() : nullptr;
        if (treeParent && SameFile(FileOf(treeParent), file) && target != sourceOwner)
            return 0;
    }
    // A mixed selection is refused: two templates and one ordinary object give 0, three templates
    // give 1.
    return templates && others ? 0 : 1;
}

void QuelmContainer::MarkDraggedObjects(int on)
{
    QuelmDragDropMgr* drags = DragsOf(this);
    QuelmContainer* sourceParent = drags ? drags->pGetSourceParent() : nullptr;
    if (!sourceParent)
        return;
    // Walks the children of the drag's source parent, not of this container. Setting and clearing
    // both go by the selection, so it must not change between the two calls or marks would be left
    // behind.
    for (QuelmObject* child = sourceParent->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (!IsSelected(child))
            continue;
        if (on == 1)
            child->SetStateFlagOn(QUELM_STATE_DRAGGED);
        else
            child->SetStateFlagOff(QUELM_STATE_DRAGGED);
    }
}

// Every path returns 0, so the result does not tell a refused drop from a completed one.
LONG QuelmContainer::Drop(QuelmObject*, ULONG, POINT* point, ULONG*)
{
    QuelmDragDropMgr* drags = DragsOf(this);
    QuelmObject* source = drags ? drags->pGetSourceObject() : nullptr;
    if (!source || !WillIAcceptTheDraggedObjects())
        return 0;
    // The drag image's top-left corner in this window.
    POINT p = point ? *point : POINT{};
    p.x -= drags->nGetHotSpotX();
    p.y -= drags->nGetHotSpotY();
    if (m_hwndObject)
        ScreenToClient(m_hwndObject, &p);
    QuelmObject* after = nullptr;
    if (drags->nGetDropPositionKind() == QUELM_DROP_INSERT) {
        after = drags->pGetTargetObject();
        // Above the target's top edge the objects go before it, which means after its previous
        // sibling: with the top at 100, a y of 90 selects the sibling and 110 the target. A null
        // after means there is no object here to insert behind.
        if (after && after->rcGetImageArea()->top > p.y)
            after = after->pGetPreviousSibling();
        if (after && after->pGetParentContainer() != this)
            after = nullptr;
    }

    if (IsDataDrop(source)) {
        SendDroppedData(m_hwndObject, source);
        return 0;
    }
    if (source->nGetClassID() == QK_CLASSID_EDIT_TOGGLE) {
        // The exclusive or flips one bit and keeps the others: mode 1 becomes 3, and the next drop
        // makes it 1 again. The background must be saved before it is replaced, or leaving edit
        // mode would restore the edit color.
        nSetMode(nGetMode() ^ kModeLayoutEdit);
        if (nGetMode() & kModeLayoutEdit) {
            nSetSnapGrid(kEditSnapGrid);
            nSetSavedBackgroundColor(nGetBackgroundColor());
            nSetBackgroundColor(kEditBackground);
            CloseAutoOpenChildren();
        } else {
            nSetSnapGrid(0);
            nSetBackgroundColor(nGetSavedBackgroundColor());
            OpenAutoOpenChildren();
        }
        Paint(QK_PAINT_FULL, nullptr, nullptr);
        return 0;
    }

    const int operation = drags->nGetOperation();
    // The scroll position turns window coordinates into content coordinates: y 30 in a view
    // scrolled by 200 is 230.
    const int x = p.x + nGetHscrollPos();
    const int y = p.y + nGetVscrollPos();
    QuelmContainer* sourceParent = drags->pGetSourceParent();
    const bool moving = operation == QUELM_DRAGOP_MOVE || operation == QUELM_DRAGOP_MOVELIKE;
    // A move within the same container only repositions the children. The exception is a tree view
    // mapped to a directory with a selected child on another level than the target, which goes on
    // to the real move below.
    if (sourceParent == this && moving) {
        bool acrossLevels = false;
        QuelmObject* target = drags->pGetTargetObject();
        if (QkIsTreeView(nGetViewType()) && bGetMappedToDirectory() == 1 && target) {
            for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
                if (IsSelected(child) && child->nGetTreeLevel() != target->nGetTreeLevel())
                    acrossLevels = true;
            }
        }
        if (!acrossLevels) {
            MarkDraggedObjects(1);
            PositionMarkedChildren(x, y);
            MarkDraggedObjects(0);
            return 0;
        }
    }
    MarkDraggedObjects(1);
    if (sourceParent && (sourceParent == drags->pGetDropContainer() || sourceParent == drags->pGetClipboardContainer())) {
        // Files from another program and pasted objects sit in the manager's own
        // containers, which copy nothing: the target makes its copies of them. The
        // objects made for dropped files are taken over whole, as the drop container
        // goes afterwards; the clipboard keeps its objects for the next paste.
        const bool takeOver = sourceParent == drags->pGetDropContainer();
        // The anchor advances with each object placed, so A, B and C dropped after X end up as X,
        // A, B, C. A clone that fails leaves it where it was.
        QuelmObject* anchor = after;
        QuelmObject* child = sourceParent->pGetFirstChild();
        while (child) {
            // Read first, because taking the child over resets its sibling links.
            QuelmObject* next = child->pGetNextSibling();
            if (child->nGetState() & QUELM_STATE_DRAGGED) {
                child->SetStateFlagOff(QUELM_STATE_DRAGGED);
                if (takeOver) {
                    // The child must leave its old list while its links still describe that list;
                    // only then are parent and siblings set for the new one.
                    child->RemoveFromLinkedList();
                    child->pSetParentContainer(this);
                    child->pSetPreviousSibling(anchor);
                    child->pSetNextSibling(nullptr);
                    child->AddToLinkedList(0);
                    anchor = child;
                } else if (QuelmObject* copy = child->Clone(this, anchor)) {
                    anchor = copy;
                }
            }
            child = next;
        }
        InvalidateObjectWindow(nullptr, 1);
        return 0;
    }
    if (sourceParent)
        sourceParent->CopyMoveMarkedChildren(this, nullptr, operation, x, y, 0, after);
    return 0;
}

// Asks about the selected children, not the container itself. A single restricted, read-only or
// hidden one blocks the deletion of all, and with nothing selected the answer is 1.
int QuelmContainer::AmIDeleteable()
{
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (!IsSelected(child))
            continue;
        if ((child->nGetRestrictedOp() & QUELM_RESTRICT_DELETE) ||
            (child->cGetAttributeFlags() & (QUELM_ATTR_READONLY | QUELM_ATTR_HIDDEN)))
            return 0;
    }
    return 1;
}

// The answer holds the forbidden bit, so 0 means allowed. The tests compare for equality, so ask
// for one operation per call. Menu, drop and insert depend on the container, copy and move on its
// selected children, and drag on both: asking 0x40 gives 0x40 if a selected child alone forbids
// it.
int QuelmContainer::AmIOperable(int operations)
{
    const UINT asked = static_cast<UINT>(operations);
    UINT answer = 0;
    if (asked == kRestrictMenu || asked == kRestrictDrop || asked == kRestrictInsert || asked == kRestrictDrag)
        answer |= m_uRestrictedOp & asked;
    if (asked == kRestrictCopy || asked == kRestrictMove || asked == kRestrictDrag) {
        for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (IsSelected(child))
                answer |= child->nGetRestrictedOp() & asked;
        }
    }
    return static_cast<int>(answer);
}
