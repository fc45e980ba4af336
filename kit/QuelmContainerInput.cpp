// The keyboard and the mouse of a container window: each procedure dispatches to a method
// per message; the methods share the message's context.
#include <cstdlib>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerInputFlags.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmInputContext.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmVocabulary.h"
#include "kit/QuelmWindowProc.h"

namespace {

using quelm_input::DefaultProcessing;
using quelm_input::InputContext;

// Turns the key and mouse messages of a container window into focus, selection, scrolling,
// commands and drags. Each procedure gathers the managers and view settings into an InputContext,
// and a switch passes it to one handler; other messages get the default processing. A left press
// takes the capture and records the pressed object and perhaps a drag candidate, moves turn these
// into a drag or a drag selection, and the release clears both. The container manager's focused
// object links the handlers: keys start from it, and selecting by key or by drag moves it.
constexpr int kDragThreshold = 5;
constexpr int kShowPathTree3DKeys = 99;
// An image or title edge with this value is not a position: the arrow keys do not shift it by the
// scroll row, and an image edge holding it causes no vertical scrolling.
constexpr LONG kOutsideViewPort = 32767;
constexpr UINT kRestrictNoDragPrep = 0x40;
constexpr UINT kRestrictNoRightButton = 0x80;
constexpr UINT kModeLayoutEdit = 0x2;

bool HasOwnWindow(QuelmObject* object)
{
    // A handle whose window is already destroyed counts as no window, so such an object is still
    // served through its container.
    HWND own = object->hwndGetObject();
    return own && IsWindow(own);
}
int ClassOf(QuelmObject* object) { return object->nGetClassID(); }
bool IsContainerClass(QuelmObject* object) { return (ClassOf(object) & QK_CLASSBIT_CONTAINER) != 0; }

// The message handed to an object without a window of its own (never the container itself),
// with the object's paint window and the low word of wParam; the answer is 0 in every case.
LRESULT HandOn(QuelmContainer* c, const InputContext& in, QuelmObject* object)
{
    // An object with a live window is left out because the system delivers input to that window
    // directly.
    if (object && object != c && !HasOwnWindow(object))
        object->MessageProc(object->hwndGetPaintWindow(), in.message, in.low, in.lParam);
    return 0;
}

// The point of a mouse message: signed words of lParam, in client coordinates.
POINT MessagePoint(LPARAM lParam)
{
    // The sign matters while the mouse is captured: a pointer above the client area arrives as
    // 0xFFFB, which must read as -5 for the auto-scroll test in OnMouseMove.
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

// The child under a client point, or the container itself.
OBJECTFROMPOINTSTRUCT ObjectAt(QuelmContainer* c, POINT point, unsigned int flags)
{
    OBJECTFROMPOINTSTRUCT found{};
    c->ChildObjectFromPoint(&point, &found, 0, flags);
    // Callers use the object without a null test and compare it with the container to recognise
    // the background.
    if (!found.object)
        found.object = c;
    return found;
}

// GetCapture returns null when no window has the capture, so without the first test a null window
// would count as holding it.
bool HoldsCapture(const InputContext& in) { return in.window && GetCapture() == in.window; }

// A press, drag or release ends: no drag candidate and no object pressed.
void EndGesture(const InputContext& in)
{
    if (in.drags)
        in.drags->pSetDragCandidate(nullptr);
    if (in.containers)
        in.containers->SetOnLeftButtonDownObject(nullptr);
}

// ---------------------------------------------------------------------------------------
// Keyboard.

// With the 3D key marker, a key goes to the first 3D viewer child as it came.
bool RouteTo3DViewer(QuelmContainer* c, const InputContext& in, LRESULT& result)
{
    // The result is written only when true is returned. With the marker set but no such child
    // present, the key takes the usual path.
    if (c->bGetShowPathTree() != kShowPathTree3DKeys)
        return false;
    for (QuelmObject* child = c->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (ClassOf(child) == static_cast<int>(QK_CLASSID_3D_CONTAINER)) {
            result = child->MessageProc(in.window, in.message, in.wParam, in.lParam);
            return true;
        }
    }
    return false;
}

// The rectangle the arrow keys compare: the title area of a class-0 object, else the image area.
RECT KeyArea(QuelmObject* object)
{
    return ClassOf(object) == 0 ? *object->rcGetTitleArea() : *object->rcGetImageArea();
}

bool ReachableByKeys(QuelmObject* object)
{
    // This filter serves the search by position and by group in KeyNavigate; the sibling step of
    // list views does not use it.
    const int id = ClassOf(object);
    return !(id & QK_CLASSBIT_CONTAINER) && !(id & QK_CLASSBIT_STATIC) && id != static_cast<int>(QK_CLASSID_MESSAGE_HANDLER) &&
           id != static_cast<int>(QK_CLASSID_HIDDEN_TEXT);
}

QuelmContainerMgr* ContainersOf(QuelmContainer* c) { return c->pGetQuelmContainerMgr(); }

void FocusOn(QuelmContainer* c, QuelmObject* object)
{
    // The container's current object and the manager's focused object are set together.
    // KeyboardProc reads the focused one at the next key, so setting just one would let the two
    // drift apart.
    c->pSetCurrentObject(object);
    if (QuelmContainerMgr* containers = ContainersOf(c))
        containers->SetFocusedObject(object, 1);
}

void Scroll(QuelmContainer* c, UINT message, WPARAM code)
{
    // SendMessageA returns after the scroll has been handled, so KeyPage can ask for the first or
    // last object in the viewport right afterwards and get the new one.
    if (HWND own = c->hwndGetObject())
        SendMessageA(own, message, code, 0);
}

// The arrow keys and Tab.
LRESULT KeyNavigate(QuelmContainer* c, int vk, QuelmObject* f0)
{
    // Works in three stages: choose a target by sibling, group or position, then select and focus
    // it, then scroll one line if it reaches past the edge of the view.
    QuelmContainerMgr* containers = ContainersOf(c);
    QuelmResourceMgr* resources = c->pGetQuelmResourceMgr();
    const int view = c->nGetViewType();
    // These views treat Left and Right as Up and Down. The key is rewritten here so that the
    // target search and the scroll switch at the end both see the vertical key.
    if (view == QK_VIEW_LIST || view == QK_VIEW_TABS || view == QK_VIEW_TREE || view == QK_VIEW_STACKED_LIST || view == QK_VIEW_STACKED_TREE) {
        if (vk == VK_LEFT)
            vk = VK_UP;
        else if (vk == VK_RIGHT)
            vk = VK_DOWN;
    }
    // Right selects the starting object of a text view and does not move on. When that start is
    // the container itself, because it has no children, nothing happens.
    if (view == QK_VIEW_TEXT && vk == VK_RIGHT) {
        if (f0 != c)
            c->SelectSingleObject(f0, 1, 0);
        return 0;
    }
    // The previous object is kept apart from the starting point: it stays null when no object had
    // the focus, even though the search then begins at the first child.
    QuelmObject* previous = containers ? containers->GetFocusedObject() : nullptr;
    QuelmObject* f = previous ? previous : c->pGetFirstChild();
    if (!f)
        return 0;

    QuelmObject* target = nullptr;
    // In list views the order of siblings decides. At either end the sibling is null, and the
    // fallback below keeps the starting object.
    if (vk != VK_TAB && QkIsListView(view)) {
        target = vk == VK_UP ? f->pGetPreviousSibling() : f->pGetNextSibling();
    } else {
        // The icon size plus 20 is how far a child may stand off the line of travel. With a width
        // of 40 the limit is 60: from left 100, Down accepts a child at 159 but not one at 160.
        const int iconWidth = resources ? resources->nGetLargeIconWidth() : 40;
        const int iconHeight = resources ? resources->nGetLargeIconHeight() : 40;
        const bool back = InputContext::Held(VK_SHIFT);
        const RECT rF = KeyArea(f);
        RECT rR{};
        for (QuelmObject* k = c->pGetFirstChild(); k; k = k->pGetNextSibling()) {
            if (k == f || !ReachableByKeys(k))
                continue;
            const RECT rK = KeyArea(k);
            const bool hidden = (k->nGetState() & QUELM_STATE_NOTSHOWN) != 0;
            bool accepted = false;
            switch (vk) {
            case VK_TAB:
                // Tab goes by group number: from group 3 it goes to group 4, with Shift to group
                // 2. The continue skips the comparison of positions, so among several children of
                // that group the last one wins.
                if (k->nGetGroupID() == f->nGetGroupID() + (back ? -1 : 1))
                    target = k;
                continue;
            case VK_DOWN:
                // Equality is allowed, so a child at the same height passes too if it is within
                // the sideways limit. Hidden children are refused.
                accepted = rK.top >= rF.top && std::abs(rK.left - rF.left) < iconWidth + 20 && !hidden;
                break;
            case VK_UP:
                accepted = rK.top <= rF.top && std::abs(rK.left - rF.left) < iconWidth + 20 && !hidden;
                break;
            case VK_LEFT:
                accepted = rK.left <= rF.left && std::abs(rK.top - rF.top) < iconHeight + 20 && !hidden;
                break;
            default:
                accepted = rK.left >= rF.left && std::abs(rK.top - rF.top) < iconHeight + 20 && !hidden;
                break;
            }
            if (!accepted)
                continue;
            if (!target) {
                target = k;
                rR = rK;
                continue;
            }
            const bool better = (vk == VK_DOWN && rK.top <= rR.top) || (vk == VK_UP && rK.top >= rR.top) ||
                                (vk == VK_LEFT && rK.left >= rR.left) || (vk == VK_RIGHT && rK.left <= rR.left);
            if (better)
                target = k;
        }
    }
    // With no child in that direction the starting object is selected and focused again, so the
    // code below always has a target.
    if (!target)
        target = f;

    const bool rows = (c->nGetStyle() & QUELM_STYLE_ROWS) != 0;
    const int vpos = c->nGetVscrollPos();
    const int hpos = c->nGetHscrollPos();
    RECT rI = *target->rcGetImageArea();
    RECT rT = *target->rcGetTitleArea();
    if (rows) {
        // Works on copies, so the child's own rectangles stay unchanged. The shift cancels against
        // vpos in the checks below: bottom 410 at row position 3 becomes 413 and is compared with
        // 403 for a client height of 400.
        for (LONG* v : {&rI.top, &rI.bottom, &rT.top, &rT.bottom}) {
            if (*v != kOutsideViewPort)
                *v += vpos;
        }
    }
    const int clientHeight = c->nGetClientHeight();
    const int clientWidth = c->nGetClientWidth();

    // Shift extends the range from the first selected object, which stays as the anchor while the
    // target moves.
    if (InputContext::Held(VK_SHIFT) && c->bGetMultipleSelection() == 1) {
        c->ExtendSelection(c->pGetFirstObjectSelected(), target, 1);
    } else {
        int scroll = 1;
        if (vk == VK_DOWN && previous) {
            const RECT* pi = previous->rcGetImageArea();
            const RECT* pt = previous->rcGetTitleArea();
            if (pi->bottom != kOutsideViewPort && (pi->top < vpos + clientHeight || pt->top < vpos + clientHeight) &&
                (pi->bottom > vpos || pt->bottom > vpos))
                scroll = 0;
        }
        // In extended-selection mode neither branch may apply: then the focus moves and the
        // selection stays, leaving it to Space to toggle the focused child.
        if ((c->pGetResponderObject() || c->pGetConnectedContainer()) && c->nGetShowText() != 2)
            c->SelectSingleObject(target, 1, scroll);
        else if (!containers || containers->nGetKeyboardExtendedSelectionMode() == 0)
            c->SelectSingleObject(target, 0, scroll);
    }
    FocusOn(c, target);

    switch (vk) {
    case VK_DOWN:
        // One line is scrolled only when the image or the title ends below the view. Tab has no
        // case in this switch and scrolls nothing here.
        if (rI.bottom != kOutsideViewPort && (rI.bottom > vpos + clientHeight || rT.bottom > vpos + clientHeight))
            Scroll(c, WM_VSCROLL, SB_LINEDOWN);
        break;
    case VK_UP:
        if (rI.top != kOutsideViewPort && vpos > rI.top)
            Scroll(c, WM_VSCROLL, SB_LINEUP);
        break;
    case VK_RIGHT:
        if (hpos + clientWidth < rT.right)
            Scroll(c, WM_HSCROLL, SB_LINERIGHT);
        break;
    case VK_LEFT:
        if (hpos > rI.left)
            Scroll(c, WM_HSCROLL, SB_LINELEFT);
        break;
    default:
        break;
    }
    c->PaintRequestedChildren(0, nullptr, nullptr);
    return 0;
}

// Page Up, Page Down, End and Home.
LRESULT KeyPage(QuelmContainer* c, int vk)
{
    // Page Up and Page Down go first to the edge of the current view; they scroll by a page only
    // when the focus already stands at that edge.
    QuelmContainerMgr* containers = ContainersOf(c);
    QuelmObject* ff = containers ? containers->GetFocusedObject() : nullptr;
    const int view = c->nGetViewType();
    const bool rows = (c->nGetStyle() & QUELM_STYLE_ROWS) != 0;
    // Accepts null, which happens in an empty container or when no child fits, and then leaves
    // focus and selection alone. In extended-selection mode without Shift only the focus moves.
    auto select = [&](QuelmObject* x) {
        if (!x)
            return;
        FocusOn(c, x);
        if (InputContext::Held(VK_SHIFT) && c->bGetMultipleSelection() == 1)
            c->ExtendSelection(c->pGetFirstObjectSelected(), x, 1);
        else if (!containers || containers->nGetKeyboardExtendedSelectionMode() == 0)
            c->SelectSingleObject(x, 0, 0);
    };
    switch (vk) {
    case VK_PRIOR: {
        if (!ff)
            return 0;
        // Outside row layouts, within one cell height of the upper edge counts as the top: an
        // image top of 130 at scroll position 100 is 30 down, which passes for a cell height of
        // 40.
        const bool atTop = rows ? ff == c->pGetFirstObjectInViewPort()
                                : ff->rcGetImageArea()->top - c->nGetVscrollPos() <= c->nGetCellHeight();
        if (atTop)
            Scroll(c, WM_VSCROLL, SB_PAGEUP);
        if (view == QK_VIEW_LIST || view == QK_VIEW_TREE) {
            QuelmObject* x = nullptr;
            if (rows) {
                x = c->pGetFirstObjectInViewPort();
            } else {
                // Lets a child be cut off at the top by up to a third of a cell. At scroll
                // position 200 with cell height 40, 40 / -3 is -13, so the first child with a top
                // of 187 or more is taken.
                const int limit = c->nGetVscrollPos() + c->nGetCellHeight() / -3;
                for (QuelmObject* k = c->pGetFirstChild(); k && !x; k = k->pGetNextSibling()) {
                    if (k->rcGetImageArea()->top >= limit)
                        x = k;
                }
            }
            select(x);
            c->PaintRequestedChildren(0, nullptr, nullptr);
        }
        return 0;
    }
    case VK_NEXT:
        if (!ff)
            return 0;
        // The test must come before the scroll, and the last visible object is asked for again
        // after it, so that the selection lands on the new page.
        if (ff == c->pGetLastObjectInViewPort())
            Scroll(c, WM_VSCROLL, SB_PAGEDOWN);
        if (view == QK_VIEW_LIST || view == QK_VIEW_TREE) {
            select(c->pGetLastObjectInViewPort());
            c->PaintRequestedChildren(0, nullptr, nullptr);
        }
        return 0;
    case VK_END: {
        // The last child is found by walking the siblings, so the time grows with their number. An
        // empty container gives null, which select ignores.
        QuelmObject* last = c->pGetFirstChild();
        while (last && last->pGetNextSibling())
            last = last->pGetNextSibling();
        select(last);
        Scroll(c, WM_VSCROLL, SB_BOTTOM);
        return 0;
    }
    // OnKeyDown sends four keys here and three have their own case, so this branch is Home.
    default:
        select(c->pGetFirstChild());
        Scroll(c, WM_VSCROLL, SB_TOP);
        Scroll(c, WM_HSCROLL, SB_LEFT);
        return 0;
    }
}

// The text type-ahead compares: a header bar's first field in the details view, else the title.
std::string TypeAheadText(QuelmContainer* c, QuelmObject* object)
{
    char buffer[QK_STRING_COPY_SIZE] = {};
    QuelmContainer* header = c->pGetConnectedContainer();
    if (c->nGetViewType() == QK_VIEW_LIST && c->nGetShowText() == 2 && header) {
        // Field 1 is used when no header column names a field; otherwise the first column with a
        // nonzero specifier decides.
        char field = 1;
        for (QuelmObject* column = header->pGetFirstChild(); column; column = column->pGetNextSibling()) {
            if (column->cGetFieldSpecifier() != 0) {
                field = column->cGetFieldSpecifier();
                break;
            }
        }
        object->GetFieldText(field, buffer);
    } else {
        object->GetTitle(buffer);
    }
    // Ends the text inside the buffer even if the call above filled it to the last byte.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

LRESULT TypeAhead(QuelmContainer* c, char ch)
{
    // Type-ahead needs a selection and at least two children; with a single child there is nowhere
    // to go.
    QuelmObject* first = c->pGetFirstChild();
    if (!c->GetSelection() || !first || !first->pGetNextSibling())
        return 0;
    QuelmContainerMgr* containers = ContainersOf(c);
    QuelmObject* focused = containers ? containers->GetFocusedObject() : nullptr;
    auto matches = [&](QuelmObject* k) {
        const std::string text = TypeAheadText(c, k);
        if (text.empty())
            return false;
        // Both sides are cast to signed char so that letters above 127 compare alike. Subtracting
        // 32 turns a lower-case key into its capital: 'a' is 97 and 'A' is 65, so typing a finds
        // titles with either.
        const signed char initial = static_cast<signed char>(text[0]);
        const signed char key = static_cast<signed char>(ch);
        return initial == key || initial == static_cast<signed char>(key - 32);
    };
    QuelmObject* found = nullptr;
    // Starting behind the focused child makes a repeated letter step from match to match. A
    // focused object of another container is ignored, since its siblings are not children of this
    // one.
    if (focused && focused->pGetParentContainer() == c) {
        for (QuelmObject* k = focused->pGetNextSibling(); k && !found; k = k->pGetNextSibling())
            found = matches(k) ? k : nullptr;
    }
    // Wraps round to the beginning when nothing matched further on. It runs over the focused child
    // as well, which is found again if it is the only match.
    for (QuelmObject* k = first; k && !found; k = k->pGetNextSibling())
        found = matches(k) ? k : nullptr;
    if (found) {
        c->SelectSingleObject(found, 1, 1);
        FocusOn(c, found);
        c->PaintRequestedChildren(0, nullptr, nullptr);
    }
    return 0;
}

}  // namespace

LRESULT QuelmContainer::KeyboardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    InputContext in(window, message, wParam, lParam);
    in.containers = pGetQuelmContainerMgr();
    // The focused object is read once, before any handler runs. A handler that moves the focus
    // must use the new object itself, because in.focused keeps the old one.
    in.focused = in.containers ? in.containers->GetFocusedObject() : nullptr;
    in.view = nGetViewType();
    in.multiple = bGetMultipleSelection() == 1;
    in.extended = in.containers && in.containers->nGetKeyboardExtendedSelectionMode() != 0;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return OnKeyDown(in);
    case WM_KEYUP:
    case WM_SYSKEYUP: return OnKeyUp(in);
    case WM_CHAR: return OnChar(in);
    case WM_SYSCHAR: return OnSysChar(in);
    default: return DefaultProcessing(this, window, message, wParam, lParam);
    }
}

LRESULT QuelmContainer::OnKeyDown(InputContext& in)
{
    // The order decides who gets a key: a 3D viewer first, then a focused control without a
    // window, and only then navigation and commands. Such a control therefore receives arrows, Tab
    // and Delete itself.
    LRESULT routed = 0;
    if (RouteTo3DViewer(this, in, routed))
        return routed;
    // Without a focused object keys act on the first child, and in an empty container on the
    // container itself, so f0 is not null.
    QuelmObject* f0 = in.focused ? in.focused : pGetFirstChild() ? pGetFirstChild() : this;
    // A control without a window of its own takes the keys itself.
    if ((ClassOf(f0) & QK_CLASSBIT_CONTROL) && f0 != this && !HasOwnWindow(f0))
        return HandOn(this, in, f0);
    const int vk = static_cast<int>(in.low);
    switch (vk) {
    case VK_TAB:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return KeyNavigate(this, vk, f0);
    case VK_ESCAPE: return OnEscapeKey(in);
    case VK_SPACE: return OnSpaceKey(in, f0);
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME: return KeyPage(this, vk);
    case VK_DELETE: return CommandProc(in.window, WM_COMMAND, QK_CMD_DELETE, 0);
    case VK_F8: return OnF8Key(in, f0);
    default: return HandOn(this, in, f0);
    }
}

LRESULT QuelmContainer::OnEscapeKey(InputContext& in)
{
    RenderTip(const_cast<char*>(""), 0);
    // The high bit tells that the button is down at this moment. The container must then outlive
    // the key, since the release of the button is still to come to it.
    if (GetAsyncKeyState(VK_LBUTTON) & 0x8000)
        return 0;
    // No member may be used after the delete. KeyboardProc only passes the returned value on, and
    // the context lives on its stack, not in the container.
    if (in.view == QK_VIEW_TEXT)
        delete this;
    return 0;
}

// In extended-selection mode Space toggles the focused child and moves the ends of the range.
LRESULT QuelmContainer::OnSpaceKey(InputContext& in, QuelmObject* f0)
{
    if (IsContainerClass(f0))
        return 0;
    if (in.multiple && in.extended && (in.view == QK_VIEW_LIST || in.view == QK_VIEW_TREE) && f0 != this) {
        pSetCurrentObject(f0);
        if (in.containers)
            in.containers->SetFocusedObject(f0, 1);
        SelectAnObject(f0);
        pSetLastObjectSelected(f0);
        QuelmObject* highest = pGetHighestObjectSelected();
        QuelmObject* lowest = pGetLowestObjectSelected();
        // The highest object is the one with the smallest index. With a range from 3 to 7,
        // toggling child 1 makes it the highest, child 9 becomes the lowest, and child 5 changes
        // neither end.
        const int at = nGetChildIndex(f0);
        const bool beforeHighest = !highest || at < nGetChildIndex(highest);
        const bool lowestBefore = lowest && nGetChildIndex(lowest) < at;
        if (beforeHighest)
            ReplaceHighest(f0, RowIndex(f0));
        else if (lowestBefore)
            ReplaceLowest(f0, RowIndex(f0));
        PaintRequestedChildren(0, nullptr, nullptr);
        return 0;
    }
    return HandOn(this, in, f0);
}

// Shift with F8 switches the extended-selection mode in a list with multiple selection.
LRESULT QuelmContainer::OnF8Key(InputContext& in, QuelmObject* f0)
{
    if (InputContext::Held(VK_SHIFT) && in.multiple && (in.view == QK_VIEW_LIST || in.view == QK_VIEW_TREE)) {
        if (in.containers)
            in.containers->ToggleKeyboardExtendedSelectionMode();
        return 0;
    }
    return HandOn(this, in, f0);
}

LRESULT QuelmContainer::OnKeyUp(InputContext& in)
{
    LRESULT routed = 0;
    if (RouteTo3DViewer(this, in, routed))
        return routed;
    // Unlike a key press, a release without a focused object falls back to the container, not to
    // its first child.
    QuelmObject* fu = in.focused ? in.focused : this;
    const int vk = static_cast<int>(in.low);
    // An edit field gets the releases of the arrow keys too, so this test must stand before the
    // one that drops them. F1 and Tab go on to the general path.
    if (vk != VK_F1 && vk != VK_TAB && ClassOf(fu) == static_cast<int>(QK_CLASSID_EDIT_FIELD)) {
        fu->MessageProc(fu->hwndGetPaintWindow(), in.message, in.low, in.lParam);
        return 0;
    }
    // The virtual key codes of Left, Up, Right and Down follow one another, so the range covers
    // exactly the four arrows.
    if (vk >= VK_LEFT && vk <= VK_DOWN)
        return 0;
    if (fu != this && !HasOwnWindow(fu))
        fu->MessageProc(in.window, in.message, in.low, in.lParam);
    return 0;
}

LRESULT QuelmContainer::OnChar(InputContext& in)
{
    const WPARAM low = in.low;
    char ch = static_cast<char>(low);
    // Ctrl with a letter arrives as its control character: 0x03, 0x18 and 0x16 are
    // the copy, cut and paste shortcuts as the letters with Ctrl are.
    if (low == 0x03 || low == 0x18 || low == 0x16) {
        const UINT command = low == 0x03 ? QK_CMD_COPY : low == 0x18 ? QK_CMD_CUT : QK_CMD_PASTE;
        MessageProc(in.window, WM_COMMAND, command, 0);
        return 0;
    }
    // Other control characters, such as those of Enter, Tab and Escape, stop here and do not start
    // a type-ahead search.
    if (low < 32)
        return 0;
    QuelmObject* focused = in.focused;
    // Stands after the shortcut test, so control characters for copy, cut and paste become
    // container commands even while a control has the focus.
    if (focused && (ClassOf(focused) & QK_CLASSBIT_CONTROL) && focused != this && !HasOwnWindow(focused)) {
        focused->MessageProc(focused->hwndGetPaintWindow(), in.message, low, in.lParam);
        return 0;
    }
    if (InputContext::Held(VK_CONTROL)) {
        UINT command = 0;
        if (ch == 'c' || ch == 'C')
            command = QK_CMD_COPY;
        else if (ch == 'x' || ch == 'X')
            command = QK_CMD_CUT;
        else if (ch == 'v' || ch == 'V')
            command = QK_CMD_PASTE;
        if (command) {
            MessageProc(in.window, WM_COMMAND, command, 0);
            return 0;
        }
    }
    // 0x2000 in the high word is bit 29 of lParam, which is set while Alt is held. The comparison
    // is for equality, so the scan code and the other bits of that word must be zero.
    if (HIWORD(in.lParam) == 0x2000 || in.view == QK_VIEW_TEXT) {
        if (CheckForAccelerators(ch, nullptr))
            return 0;
    }
    return TypeAhead(this, ch);
}

// A system character reaches the selected windowless child and still the default
// processing, for the menu mnemonics.
LRESULT QuelmContainer::OnSysChar(InputContext& in)
{
    // Goes by the selection, not by the focused object as the other key handlers do.
    QuelmObject* selection = GetSelection();
    if (selection && selection != this && !HasOwnWindow(selection))
        selection->MessageProc(selection->hwndGetPaintWindow(), in.message, in.low, in.lParam);
    return DefaultProcessing(this, in.window, in.message, in.wParam, in.lParam);
}

// ---------------------------------------------------------------------------------------
// Mouse.

LRESULT QuelmContainer::MouseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    InputContext in(window, message, wParam, lParam);
    in.containers = pGetQuelmContainerMgr();
    in.drags = pGetQuelmDragDropMgr();
    in.resources = pGetQuelmResourceMgr();
    QuelmPreferenceMgr* preferences = pGetQuelmPreferenceMgr();
    // Without a preference manager dragging by the title counts as on, which also turns off the
    // drag selection in OnMouseMove.
    in.dragWithTitle = preferences ? preferences->DragWithTitle() != 0 : true;
    in.view = nGetViewType();
    in.multiple = bGetMultipleSelection() == 1;
    in.rows = (nGetStyle() & QUELM_STYLE_ROWS) != 0;
    in.layoutEdit = (nGetMode() & kModeLayoutEdit) != 0;
    in.at = MessagePoint(lParam);
    switch (message) {
    case WM_MOUSEMOVE: return OnMouseMove(in);
    case WM_LBUTTONDOWN: return OnLeftButtonDown(in);
    case WM_LBUTTONUP: return OnLeftButtonUp(in);
    case WM_LBUTTONDBLCLK: return OnLeftButtonDoubleClick(in);
    case WM_RBUTTONDOWN: return OnRightButtonDown(in);
    case WM_RBUTTONUP: return OnRightButtonUp(in);
    default: return DefaultProcessing(this, window, message, wParam, lParam);
    }
}

// With the button held: past 5 pixels the drag candidate prepares its drag; without one,
// drag selection, scrolling a list while the pointer is above or below it.
LRESULT QuelmContainer::OnMouseMove(InputContext& in)
{
    QuelmContainerMgr* containers = in.containers;
    QuelmDragDropMgr* drags = in.drags;
    // Each move starts with auto-scroll off; it is set again below only if the pointer is still
    // outside the list.
    if (containers)
        containers->nSetAutoScrollDirection(0);
    QuelmObject* focused = containers ? containers->GetFocusedObject() : nullptr;
    // A focused text frame without style bit 0x2 follows the pointer even with no button held, so
    // this comes before the button test. It gets a null window.
    if (focused && focused != this && ClassOf(focused) == static_cast<int>(QK_CLASSID_TEXT_FRAME) &&
        !(focused->nGetStyle() & 0x2)) {
        focused->MessageProc(nullptr, in.message, in.low, in.lParam);
        return DefaultProcessing(this, in.window, in.message, in.wParam, in.lParam);
    }
    if (!(in.wParam & MK_LBUTTON))
        return 0;
    // While a candidate exists the move belongs to the drag, and each path in this block returns
    // before drag selection can begin.
    if (QuelmObject* candidate = drags ? drags->pGetDragCandidate() : nullptr) {
        if (drags->nGetDragState() != 0)
            return 0;
        POINT screen = in.at;
        ClientToScreen(in.window, &screen);
        // The press was stored in screen coordinates, so the move is converted before the two are
        // compared. A distance of 5 on both axes is still a click; 6 on either one calls PrepDrag.
        // The candidate is compared again afterwards because that call may have replaced it.
        const POINT press = *drags->ptGetCurrentPosition();
        // Once the drag starts the press is no longer a candidate. An object that refuses
        // the drag keeps the gesture: its button release still comes here and reaches it.
        if ((std::abs(screen.x - press.x) > kDragThreshold || std::abs(screen.y - press.y) > kDragThreshold) &&
            candidate->PrepDrag(in.window, static_cast<USHORT>(in.low), &screen) == 0 &&
            drags->pGetDragCandidate() == candidate)
            drags->pSetDragCandidate(nullptr);
        return 0;
    }
    // Drag selection needs the capture from a press in this window. It is off when titles can be
    // dragged, since the same movement would then mean two things.
    if (InputContext::Held(VK_MENU) || in.dragWithTitle || !HoldsCapture(in) || quelm_input::ActivationFlag())
        return 0;
    QuelmObject* candidate = nullptr;
    int direction = 0;
    // Auto-scroll steps on from the last selected object, or from the focused one if there is
    // none.
    QuelmObject* last = pGetLastObjectSelected();
    QuelmObject* from = last ? last : focused;
    if (QkIsListView(in.view)) {
        // The probe stands just inside the left margin and asks for whole rows, so in a list only
        // the height of the pointer counts.
        POINT row{nGetLeftMargin() + 1, in.at.y};
        if (in.at.y < 0) {
            Scroll(this, WM_VSCROLL, SB_LINEUP);
            candidate = from ? from->pGetPreviousSibling() : nullptr;
            direction = 1;
        } else if (in.at.y > nGetClientHeight()) {
            Scroll(this, WM_VSCROLL, SB_LINEDOWN);
            candidate = from ? from->pGetNextSibling() : nullptr;
            direction = 2;
        } else {
            candidate = ObjectAt(this, row, 1).object;
        }
    } else {
        candidate = ObjectAt(this, in.at, 0).object;
    }
    if (containers)
        containers->nSetAutoScrollDirection(direction);
    // Staying on the same object does no work. At the first or last sibling the candidate is null,
    // so the return here also ends the chain of reposted moves.
    if (!candidate || IsContainerClass(candidate) || candidate == this || candidate == last)
        return 0;
    if (!in.multiple)
        SelectSingleObject(candidate, 1, 0);
    else
        ExtendSelection(pGetFirstObjectSelected(), candidate, 1);
    pSetLastObjectSelected(candidate);
    FocusOn(this, candidate);
    PaintRequestedChildren(0, nullptr, nullptr);
    // A resting pointer sends no moves, so this one is posted again to keep the list scrolling. If
    // a move, press or release is already waiting, nothing is posted, and the release can end the
    // scrolling.
    if (direction != 0) {
        MSG waiting{};
        if (!PeekMessageA(&waiting, in.window, WM_MOUSEMOVE, WM_LBUTTONUP, PM_NOREMOVE))
            PostMessageA(in.window, WM_MOUSEMOVE, in.low, in.lParam);
    }
    return 0;
}

LRESULT QuelmContainer::OnLeftButtonDown(InputContext& in)
{
    QuelmContainerMgr* containers = in.containers;
    QuelmDragDropMgr* drags = in.drags;
    // Any left press ends the extended-selection mode of the keyboard.
    if (containers)
        containers->nSetKeyboardExtendedSelectionMode(0);
    if (drags)
        drags->pSetDragCandidate(nullptr);
    quelm_input::ActivationFlag() = 0;
    // The capture brings moves and the release here even from outside the window. OnLeftButtonUp
    // treats a release without it as an abandoned gesture.
    if (in.window)
        SetCapture(in.window);
    if (bGetFocusable()) {
        if (in.window)
            SetFocus(in.window);
    } else if (HWND application = in.resources ? in.resources->hwndGetAppWindow() : nullptr) {
        if (IsWindow(application) && GetActiveWindow() != application)
            SetActiveWindow(application);
    }
    // Flag 8 searches inside child containers, so the object may belong to a nested container and
    // not be a direct child.
    const OBJECTFROMPOINTSTRUCT hit = ObjectAt(this, in.at, 8);
    QuelmObject* object = hit.object;
    if (containers)
        containers->SetOnLeftButtonDownObject(object);
    // A press on a title alone prepares a drag only in layout edit mode, in a tab view or when
    // titles can be dragged. The screen position stored here is the origin for the distance test
    // in OnMouseMove.
    if (!(object->nGetRestrictedOp() & kRestrictNoDragPrep) &&
        (hit.onImage || in.layoutEdit || in.view == QK_VIEW_TABS || in.dragWithTitle) && drags) {
        POINT screen = in.at;
        ClientToScreen(in.window, &screen);
        drags->ptSetCurrentPosition(&screen);
        drags->pSetDragCandidate(object);
        quelm_input::DoubleClickFlag() = 0;
    }
    // A press on the background with Ctrl starts an annotation and selects nothing. Otherwise it
    // clears the selected state of the children if several can be selected and the layout has no
    // rows.
    if (object == this) {
        if (InputContext::Held(VK_CONTROL)) {
            AnnotateContainer(&in.at, nullptr);
            return 0;
        }
        if (in.multiple && !in.rows)
            SetStateForAllChildren(0, QUELM_STATE_SELECTED);
    }
    const bool shift = InputContext::Held(VK_SHIFT);
    const bool ctrl = InputContext::Held(VK_CONTROL);
    if (object != this) {
        // The cases run from the most specific to the plainest, so Shift with Ctrl must be tested
        // before either key alone.
        if (shift && ctrl && hit.onTitle && in.multiple) {
            ExtendSelection(pGetFirstObjectSelected(), object, 0);
        } else if (ctrl && hit.onTitle && in.multiple) {
            // The clicked object becomes both ends of the range, so a later press with Shift
            // extends from here.
            SelectAnObject(object);
            pSetFirstObjectSelected(object);
            pSetLastObjectSelected(object);
        } else if (shift && in.multiple) {
            ExtendSelection(pGetFirstObjectSelected(), object, 1);
        } else {
            // An object already selected keeps the whole selection, so that several objects can be
            // dragged together. If no drag follows, OnLeftButtonUp may narrow the selection to the
            // pressed one.
            const bool keep = (object->nGetState() & QUELM_STATE_SELECTED) && (!hit.onTitle || in.dragWithTitle);
            if (!keep && !IsContainerClass(object))
                SelectSingleObject(object, 1, 0);
        }
    }
    // The object sees the press only after the selection has been updated.
    HandOn(this, in, object);
    PaintRequestedChildren(0, nullptr, nullptr);
    return 0;
}

LRESULT QuelmContainer::OnLeftButtonUp(InputContext& in)
{
    QuelmContainerMgr* containers = in.containers;
    quelm_input::ActivationFlag() = 0;
    if (containers)
        containers->nSetAutoScrollDirection(0);
    if (!HoldsCapture(in)) {
        EndGesture(in);
        return 0;
    }
    ReleaseCapture();
    // The flag is held by reference, so clearing it here changes the shared one. The release that
    // belongs to a double-click ends without acting as another click.
    int& doubleClicked = quelm_input::DoubleClickFlag();
    if (doubleClicked) {
        doubleClicked = 0;
        EndGesture(in);
        return 0;
    }
    QuelmObject* object = ObjectAt(this, in.at, 0).object;
    QuelmObject* pressed = containers ? containers->GetOnLeftButtonDownObject() : nullptr;
    // Completes what the press put off: a plain click in such a list leaves only the pressed
    // object selected. Containers are left out, as they are at the press.
    if (pressed && in.view == QK_VIEW_LIST && in.dragWithTitle && in.multiple && !InputContext::Held(VK_SHIFT) &&
        !InputContext::Held(VK_MENU) && !InputContext::Held(VK_CONTROL) && !IsContainerClass(pressed))
        SelectSingleObject(pressed, 0, 0);
    // The gesture is ended first, so the managers hold no pressed object of this container when it
    // goes. Open comes before the delete because the object is found through this container, and
    // no member may be used afterwards.
    if (QkIsTextView(in.view) && !in.layoutEdit) {
        // A menu opens only a real child; a click on empty space just closes it.
        EndGesture(in);
        if (object != this)
            object->Open(1, 0, 0, 0, nullptr);
        delete this;
        return 0;
    }
    // The object gets the release before the gesture is cleared, so it can still find the drag
    // candidate and the pressed object in the managers.
    HandOn(this, in, object);
    EndGesture(in);
    return 0;
}

LRESULT QuelmContainer::OnLeftButtonDoubleClick(InputContext& in)
{
    QuelmDragDropMgr* drags = in.drags;
    // The candidate left by the first press is read before it is cleared below.
    QuelmObject* candidate = drags ? drags->pGetDragCandidate() : nullptr;
    // On a button the second click of a double-click is posted again as an ordinary press, so two
    // quick clicks count as two.
    if (candidate && (ClassOf(candidate) & QK_CLASSBIT_BUTTON)) {
        PostMessageA(in.window, WM_LBUTTONDOWN, in.low, in.lParam);
        return DefaultProcessing(this, in.window, in.message, in.wParam, in.lParam);
    }
    if (drags)
        drags->pSetDragCandidate(nullptr);
    quelm_input::DoubleClickFlag() = 1;
    // Text and tab views outside layout edit mode do not pass the double-click to an object. The
    // flag is already set by then, for the release that follows.
    if ((in.view == QK_VIEW_TEXT || in.view == QK_VIEW_TABS || in.view == QK_VIEW_TEXT_2) && !in.layoutEdit)
        return DefaultProcessing(this, in.window, in.message, in.wParam, in.lParam);
    if (HoldsCapture(in))
        ReleaseCapture();
    QuelmObject* object = ObjectAt(this, in.at, 0).object;
    if (object != this && !HasOwnWindow(object))
        object->MessageProc(nullptr, in.message, in.low, in.lParam);
    return DefaultProcessing(this, in.window, in.message, in.wParam, in.lParam);
}

LRESULT QuelmContainer::OnRightButtonDown(InputContext& in)
{
    // The capture is held until OnRightButtonUp, so a release outside the window still arrives
    // there.
    if (in.window)
        SetCapture(in.window);
    if (bGetFocusable() && in.window)
        SetFocus(in.window);
    if (in.drags)
        in.drags->pSetDragCandidate(nullptr);
    QuelmObject* object = ObjectAt(this, in.at, 8).object;
    if ((object->nGetRestrictedOp() & kRestrictNoRightButton) || object == this)
        return 0;
    // The first right press on an unselected object only selects it; an object that is already
    // selected gets the message itself.
    if (!(object->nGetState() & QUELM_STATE_SELECTED)) {
        SelectSingleObject(object, 0, 0);
        return 0;
    }
    HandOn(this, in, object);
    return 0;
}

// The release opens the menu of the object under it, the container's own on the background.
LRESULT QuelmContainer::OnRightButtonUp(InputContext& in)
{
    if (in.drags)
        in.drags->pSetDragCandidate(nullptr);
    // The capture must be given up before the menu opens, because a menu needs the mouse for
    // itself.
    if (HoldsCapture(in))
        ReleaseCapture();
    QuelmObject* object = ObjectAt(this, in.at, 8).object;
    HandOn(this, in, object);
    // The menu is placed in screen coordinates. The conversion works on a copy, so in.at stays in
    // client coordinates.
    POINT screen = in.at;
    ClientToScreen(in.window, &screen);
    object->OpenObjectMenu(nullptr, screen.x, screen.y, 0);
    return 0;
}
