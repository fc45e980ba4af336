// Selecting the children of a container: one alone, one more, or a range; the current
// object and the focus; lookups over the open containers; keyboard mnemonics.
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmTextUtil.h"
#include "kit/QuelmVocabulary.h"

namespace {

// Sent to the container's own window by NotifySelection: wParam is 1 for a child that was selected
// and 0 for one that was unselected, lParam is the child's pointer.
constexpr UINT kMessageSelectionChanged = WM_USER + 201;
// FocusFirstChild passes over a child whose class ID has any one of these bits set; it is a mask,
// not a list of whole class IDs.
constexpr UINT kUnfocusableClassBits = 0x2 | 0x4 | QK_CLASSBIT_CONTAINER | QK_CLASSBIT_STATIC | QK_CLASSBIT_FILE;

// The buffer starts zeroed, so a getter that writes nothing gives an empty name, and its last byte
// is forced to zero so that the copy into the string ends inside it.
std::string FileOf(QuelmObject* object)
{
    char buffer[QK_STRING_COPY_SIZE] = {};
    object->GetFile(buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

std::string TitleOf(QuelmObject* object)
{
    char buffer[QK_STRING_COPY_SIZE] = {};
    object->GetTitle(buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// Two file names name the same file; an empty name names none.
bool SameFile(const std::string& a, const std::string& b)
{
    return !a.empty() && !b.empty() && QuelmTextUtil::EqualsIgnoreCase(a, b);
}

bool IsSelected(QuelmObject* object) { return object->nGetState() & QUELM_STATE_SELECTED; }

// In these views SelectAnObject on a child that is already selected takes the selection away
// again.
bool ViewSelectsByToggle(int view) { return view == QK_VIEW_LIST || view == QK_VIEW_STACKED_LIST; }

}  // namespace

// ---------------------------------------------------------------------------------
// Helpers

int QuelmContainer::RowIndex(QuelmObject* child)
{
    // A viewport index of 0 is taken as "not in the viewport", and the index in the child list is
    // used instead. With the scroll position at 10, viewport index 3 gives row 13.
    const int viewport = nGetChildViewPortIndex(child);
    return viewport ? viewport + nGetVscrollPos() : nGetChildIndex(child);
}

// The message is sent, not posted, so the window procedure has run by the time this returns. Views
// other than list and tree get no message.
void QuelmContainer::NotifySelection(QuelmObject* child, int selected)
{
    const int view = nGetViewType();
    if ((view == QK_VIEW_LIST || view == QK_VIEW_TREE) && m_hwndObject && IsWindow(m_hwndObject))
        SendMessageA(m_hwndObject, kMessageSelectionChanged, static_cast<WPARAM>(selected),
                     reinterpret_cast<LPARAM>(child));
}

// The flag is set before the message goes out, so a window procedure that reads the child's state
// finds it selected. The child is not touched after the message.
void QuelmContainer::Select(QuelmObject* child)
{
    child->SetStateFlagOn(QUELM_STATE_SELECTED);
    child->RequestPaint(0x40, 0, nullptr, nullptr);
    NotifySelection(child, 1);
}

// The ends of the selected range stay as they are, so an unselected child can still be
// m_highestSelected or m_lowestSelected. Code that walks the range has to test each child's flag.
void QuelmContainer::Unselect(QuelmObject* child)
{
    child->SetStateFlagOff(QUELM_STATE_SELECTED);
    child->RequestPaint(0x80, 0, nullptr, nullptr);
    NotifySelection(child, 0);
}

// A replaced end gives up its group order, unless it is the other end as well. An
// order below 0 leaves the new end's group order as it is.
void QuelmContainer::ReplaceHighest(QuelmObject* object, int order)
{
    // If A is both ends and B becomes the highest, A keeps its order, because it is still the
    // lowest end and GrowRangeByRow compares rows with it.
    if (m_highestSelected && m_highestSelected != object && m_highestSelected != m_lowestSelected)
        m_highestSelected->nSetGroupOrder(0);
    m_highestSelected = object;
    if (order >= 0)
        object->nSetGroupOrder(order);
}

void QuelmContainer::ReplaceLowest(QuelmObject* object, int order)
{
    if (m_lowestSelected && m_lowestSelected != object && m_lowestSelected != m_highestSelected)
        m_lowestSelected->nSetGroupOrder(0);
    m_lowestSelected = object;
    if (order >= 0)
        object->nSetGroupOrder(order);
}

// In rows, the group order of an end holds its row, and a smaller row is higher. With ends at rows
// 4 and 7, an object at row 2 becomes the highest, one at row 9 the lowest, and one at row 5
// changes neither. Without ends the object becomes both. The range only grows here;
// SelectSingleObject is what shrinks it.
void QuelmContainer::GrowRangeByRow(QuelmObject* object)
{
    const int row = RowIndex(object);
    if (!m_highestSelected || m_highestSelected->nGetGroupOrder() > row)
        ReplaceHighest(object, row);
    if (!m_lowestSelected || m_lowestSelected->nGetGroupOrder() < row)
        ReplaceLowest(object, row);
}

void QuelmContainer::ScrollIntoView(QuelmObject* object)
{
    int target = 0;
    if (m_uStyle & QUELM_STYLE_ROWS) {
        // A child with a viewport index is in view already, and a cell height of 0 would be
        // divided by below.
        if (nGetChildViewPortIndex(object) != 0 || nGetCellHeight() <= 0)
            return;
        const int i = nGetChildIndex(object);
        const int p = nGetVscrollPos();
        const int n = nGetClientHeight() / nGetCellHeight();
        // The aim is one row before the object. With 10 rows in the client area and the position
        // at 20, index 5 scrolls to 4 and index 40 to 39 - 10 = 29, while index 25 leaves the
        // position alone.
        const int above = i <= 1 ? i : i - 1;
        if (i < p)
            target = above;
        else if (p + n < i)
            target = above - n;
        else
            return;
    } else {
        // Without rows the child's bottom edge alone decides. With the position at 100 and a
        // client height of 300, a bottom of 450 or of 60 scrolls to the child's top; a bottom of
        // 120 does not scroll, even when the top is cut off.
        const RECT area = *object->rcGetImageArea();
        const int position = nGetVscrollPos();
        if (area.bottom > position + nGetClientHeight() || area.bottom < position)
            target = area.top;
        else
            return;
    }
    // The scrolling itself is left to the window's WM_VSCROLL handling, which gets the target in
    // the high word of wParam as if the thumb had been dragged there.
    if (m_hwndObject && IsWindow(m_hwndObject))
        SendMessageA(m_hwndObject, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(target)), 0);
}

// ---------------------------------------------------------------------------------
// Current object and counts

QuelmObject* QuelmContainer::pSetCurrentObject(QuelmObject* object)
{
    // Null works by turns: it clears a current object that is set, and picks the first child when
    // none is set. With an object current, two calls with null therefore end on the first child.
    if (object)
        m_currentObject = object;
    else if (m_currentObject)
        m_currentObject = nullptr;
    else
        m_currentObject = pGetFirstChild();
    return m_currentObject;
}

// A null current object stays null. Only one that has no parent container any more is exchanged
// for the first child, so this getter can change the field.
QuelmObject* QuelmContainer::pGetCurrentObject()
{
    // Unlinking clears the field, so a current object is always a made object here.
    if (m_currentObject && !m_currentObject->pGetParentContainer())
        m_currentObject = pGetFirstChild();
    return m_currentObject;
}

int QuelmContainer::GetTotalChildrenInState(int bits)
{
    int count = 0;
    // In a rows list the selection lies between the two range ends, so only that stretch is
    // walked, and without a highest end the count is 0. This holds for the selected bit alone; a
    // combination of bits goes through all the children.
    if (nGetViewType() == QK_VIEW_LIST && (m_uStyle & QUELM_STYLE_ROWS) && bits == QUELM_STATE_SELECTED) {
        for (QuelmObject* child = m_highestSelected; child; child = child->pGetNextSibling()) {
            if (IsSelected(child))
                ++count;
            if (child == m_lowestSelected)
                break;
        }
        return count;
    }
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        // One of the given bits is enough for a child to count.
        if (child->nGetState() & static_cast<UINT>(bits))
            ++count;
    }
    return count;
}

void QuelmContainer::FocusFirstChild()
{
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if ((child->nGetState() & QUELM_STATE_NOTSHOWN) || (child->nGetClassID() & kUnfocusableClassBits))
            continue;
        // Selecting sends messages and moves the focus, and the child may be deleted on the way,
        // so it is painted only if it is still alive.
        const QkLiveRef<QuelmObject> kept(child);
        SelectSingleObject(child, 0, 0);
        if (kept.Get())
            child->Paint(QK_PAINT_FULL, nullptr, nullptr);
        return;
    }
}

// ---------------------------------------------------------------------------------
// Selecting

void QuelmContainer::SelectAnObject(QuelmObject* object)
{
    if (!object)
        return;
    // The toggle returns before the range is looked at, so unselecting a child never moves the
    // range ends.
    if (ViewSelectsByToggle(nGetViewType()) && IsSelected(object)) {
        Unselect(object);
        return;
    }
    if (!IsSelected(object))
        Select(object);
    // This also runs for a child that was selected already, so that the range takes it in.
    if (m_uStyle & QUELM_STYLE_ROWS)
        GrowRangeByRow(object);
}

// The order matters: the other children are cleared while the old range ends are still known, then
// the ends move to the object, then it gets the focus and the selected flag, and only then is it
// opened. An act of 1 asks for the opening, a nonzero scroll for bringing the object into view.
void QuelmContainer::SelectSingleObject(QuelmObject* object, int act, int scroll)
{
    if (!object)
        return;
    // An object that is selected already is not opened again.
    if (IsSelected(object))
        act = 0;
    const bool rows = m_uStyle & QUELM_STYLE_ROWS;
    // What runs below may delete the object, and make another where it was.
    const QkLiveRef<QuelmObject> kept(object);

    // The others lose selection and focus: in rows only the selected range is walked.
    QuelmObject* from = rows ? m_highestSelected : pGetFirstChild();
    // Without rows there is no last child to stop at, so the walk goes to the end of the list.
    QuelmObject* last = rows ? m_lowestSelected : nullptr;
    for (QuelmObject* child = from; child; child = child->pGetNextSibling()) {
        if (child != object && (child->nGetState() & (QUELM_STATE_SELECTED | QUELM_STATE_FOCUS))) {
            // Read before the flags go: a child that had only the focus is repainted but gets no
            // message about selection.
            const bool wasSelected = IsSelected(child);
            child->SetStateFlagOff(QUELM_STATE_SELECTED | QUELM_STATE_FOCUS);
            child->RequestPaint(0x80, 0, nullptr, nullptr);
            if (wasSelected)
                NotifySelection(child, 0);
        }
        if (child == last)
            break;
    }

    if (bGetMultipleSelection()) {
        if (rows) {
            // The old ends are reset before the object gets its row below. The other way round, an
            // object that was itself an old end would finish with order 0.
            if (m_highestSelected)
                m_highestSelected->nSetGroupOrder(0);
            if (m_lowestSelected)
                m_lowestSelected->nSetGroupOrder(0);
        }
        m_firstSelected = m_lastSelected = m_highestSelected = m_lowestSelected = object;
        SetStateFlagOff(QUELM_STATE_NEWSELECTION);
        if (rows)
            object->nSetGroupOrder(RowIndex(object));
    }

    // Views that show one folder's contents beside them drop the contents shown so far;
    // the object being selected is never among what goes.
    const int view = nGetViewType();
    if (QkIsTextView(view)) {
        for (QuelmObject* child = pGetFirstChild(); child;) {
            // The sibling is read first, because the child's links cannot be read after the
            // deletion.
            QuelmObject* next = child->pGetNextSibling();
            if (child != object && QkAsContainer(child))
                delete child;
            child = next;
        }
    }

    // A child that is itself a container becomes neither the current object nor selected here; for
    // it only the opening step below remains.
    if (!QkAsContainer(object)) {
        m_currentObject = object;
        if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
            containers->SetFocusedObject(object, 1);
        // The focus change can delete the object or move it to another container, and then there
        // is nothing left to select or open here.
        if (!kept.Get() || object->pGetParentContainer() != this)
            return;
        // An object selected before the call kept its flag through the walk above and gets no
        // second message.
        if (!IsSelected(object))
            Select(object);
        if (scroll)
            ScrollIntoView(object);
    }

    // Select and ScrollIntoView send messages too, so the object is checked once more before it is
    // opened.
    if (act != 1 || !kept.Get())
        return;
    QuelmContainer* connected = pGetConnectedContainer();
    if (connected && connected->nGetViewType() != QK_VIEW_HEADER_BAR && (view == QK_VIEW_TREE || view == QK_VIEW_STACKED_TREE || view == QK_VIEW_TABS)) {
        // If this window holds the mouse capture, it gives it up and the drag candidate is cleared
        // before the opening, so that the press does not carry on as a drag.
        if (m_hwndObject && GetCapture() == m_hwndObject) {
            ReleaseCapture();
            if (QuelmDragDropMgr* drags = pGetQuelmDragDropMgr())
                drags->pSetDragCandidate(nullptr);
        }
        PaintRequestedChildren(0, nullptr, nullptr);
        QuelmContainer* opened = object->OpenInContainer(QK_OPEN_REPLACE_CONNECTED, 0, 0, 0, nullptr, nullptr);
        if (opened && QkIsLiveObject(opened)) {
            HWND window = opened->hwndGetObject();
            if (window && IsWindow(window)) {
                SetScrollPos(window, SB_VERT, opened->nGetVscrollPos(), TRUE);
                SetScrollRange(window, SB_VERT, 0, opened->nGetVscrollMax(), TRUE);
                SetScrollPos(window, SB_HORZ, opened->nGetHscrollPos(), TRUE);
                SetScrollRange(window, SB_HORZ, 0, opened->nGetHscrollMax(), TRUE);
            }
        }
    } else if (object->nGetClassID() == QK_CLASSID_FILE_CONTAINER && QkIsTextView(view)) {
        PaintRequestedChildren(0, nullptr, nullptr);
        object->Open(QK_OPEN_FROM_MENU, QK_VIEW_TEXT, 0, 0, nullptr);
    }
}

// Selects the run from anchor to target with both included, whichever of them comes first in the
// list. Views that are not list views have no run and only get the target selected.
void QuelmContainer::ExtendSelection(QuelmObject* anchor, QuelmObject* target, int unselectOthers)
{
    if (!QkIsListView(nGetViewType())) {
        SelectAnObject(target);
        return;
    }
    // The anchor is first made the single selection, so that the range starts from it. The flag is
    // cleared here as well because SelectSingleObject clears it only when multiple selection is
    // on.
    if (nGetState() & QUELM_STATE_NEWSELECTION) {
        SelectSingleObject(anchor, 0, 0);
        SetStateFlagOff(QUELM_STATE_NEWSELECTION);
    }
    if (!m_highestSelected || !m_lowestSelected || !target)
        return;

    // At most one end moves, and a target between the ends moves none. Without rows the title
    // areas are compared instead of group orders, and the -1 keeps the target's group order
    // untouched.
    if (m_uStyle & QUELM_STYLE_ROWS) {
        GrowRangeByRow(target);
    } else if (target->rcGetTitleArea()->top < m_highestSelected->rcGetTitleArea()->top) {
        ReplaceHighest(target, -1);
    } else if (target->rcGetTitleArea()->bottom > m_lowestSelected->rcGetTitleArea()->bottom) {
        ReplaceLowest(target, -1);
    }

    // A run of one object is a plain selection: the others are cleared and both ends come back to
    // it.
    if (target == anchor) {
        SelectSingleObject(target, 1, 0);
        return;
    }

    // True from the first of anchor and target up to and including the second. With children A to
    // F, ends A and F, anchor B and target D, the walk selects B, C and D; A, E and F lose their
    // selection only if unselectOthers is 1.
    bool inside = false;
    for (QuelmObject* child = m_highestSelected; child;) {
        // Select and Unselect send messages that can delete or move children, so the walk goes on
        // only if the next child is alive and still in this container.
        const QkLiveRef<QuelmObject> next(child->pGetNextSibling());
        const bool end = child == m_lowestSelected;
        bool leaveAfter = false;
        if (child == anchor || child == target) {
            if (inside)
                leaveAfter = true;
            inside = true;
        }
        if (inside) {
            if (!IsSelected(child))
                Select(child);
        } else if (unselectOthers == 1 && IsSelected(child)) {
            Unselect(child);
        }
        if (leaveAfter)
            inside = false;
        if (end)
            break;
        QuelmObject* following = next.Get();
        child = following && following->pGetParentContainer() == this ? following : nullptr;
    }
}

// List order decides: the first child that has the focus or is the current object is returned, so
// a focused child ahead of the current one wins. Without multiple selection a selected child will
// do too. Each call also resets the selection size to 0.
QuelmObject* QuelmContainer::GetSelection()
{
    lSetSelectionSize(0);
    const bool multiple = bGetMultipleSelection() != 0;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if ((child->nGetState() & QUELM_STATE_FOCUS) || child == m_currentObject || (!multiple && IsSelected(child)))
            return child;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------
// Lookups over the open containers

QuelmObject* QuelmContainer::ObjectFromContainer(QuelmContainer* opened)
{
    if (!opened)
        return nullptr;
    std::string name = FileOf(opened);
    // A bare drive such as "c:" gets its backslash, so that it can match a directory child whose
    // file is "c:\".
    if (name.size() == 2)
        name += '\\';
    if (name.empty())
        return nullptr;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        // Nested containers are searched in depth as they are met, and the first match in list
        // order ends the search.
        if (child->nGetClassID() == QK_CLASSID_CONTAINER) {
            if (QuelmContainer* container = QkAsContainer(child)) {
                if (QuelmObject* found = container->ObjectFromContainer(opened))
                    return found;
            }
        } else if (child->nGetClassID() == QK_CLASSID_FILE_DIRECTORY && SameFile(FileOf(child), name)) {
            return child;
        }
    }
    return nullptr;
}

// The object is only compared by address and never read. This container is tested before the ones
// inside it.
QuelmContainer* QuelmContainer::ContainerFromOpenedObject(QuelmObject* object)
{
    if (!object)
        return nullptr;
    if (m_objectOpenedFrom == object)
        return this;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (QuelmContainer* found = container->ContainerFromOpenedObject(object))
                return found;
        }
    }
    return nullptr;
}

QuelmContainer* QuelmContainer::ContainerFromOpenedFile(char* file)
{
    const std::string name(QuelmTextUtil::View(file));
    if (SameFile(FileOf(this), name))
        return this;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (QuelmContainer* found = container->ContainerFromOpenedFile(file))
                return found;
        }
    }
    return nullptr;
}

QuelmContainer* QuelmContainer::VisibleContainerFromOpenedFile(char* file)
{
    const std::string name(QuelmTextUtil::View(file));
    // A container without a window cannot be the answer itself, but the search still goes on into
    // its children.
    if (nGetWindowType() != QK_WINDOW_NONE && SameFile(FileOf(this), name))
        return this;
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (QuelmContainer* found = container->VisibleContainerFromOpenedFile(file))
                return found;
        }
    }
    return nullptr;
}

// The object does not count as a window of itself, hence the test against this. The search stops
// at the first match, so at most one window is brought to the front.
int QuelmContainer::IsObjectAlreadyOpenOnTheScreen(QuelmObject* object, int value, int bringToFront)
{
    if (!object)
        return 0;
    if (SameFile(FileOf(this), FileOf(object)) && !(nGetState() & QUELM_STATE_NOTSHOWN) && object != this &&
        m_hwndObject && IsWindow(m_hwndObject) && nGetWindowType() != QK_WINDOW_NONE) {
        if (bringToFront == 1)
            BringWindowToFront();
        return 1;
    }
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (container->IsObjectAlreadyOpenOnTheScreen(object, value, bringToFront) == 1)
                return 1;
        }
    }
    return 0;
}

void QuelmContainer::BringWindowToFront()
{
    if (!m_hwndObject || !IsWindow(m_hwndObject))
        return;
    if (IsIconic(m_hwndObject))
        OpenIcon(m_hwndObject);
    else
        BringWindowToTop(m_hwndObject);
    SetFocus(m_hwndObject);
}

// ---------------------------------------------------------------------------------
// Mnemonics

QuelmObject* QuelmContainer::ObjectWithMnemonic(char key)
{
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        const std::string title = TitleOf(child);
        const size_t amp = title.find('&');
        // An ampersand at the very end of a title has no character after it and gives no mnemonic.
        // Otherwise case does not matter: "&Save" answers to both s and S.
        if (amp != std::string::npos && amp + 1 < title.size() &&
            QuelmTextUtil::ToLower(title[amp + 1]) == QuelmTextUtil::ToLower(key))
            return child;
    }
    return nullptr;
}

// The key is turned into a mouse click just inside the child's title, in client coordinates. A
// title at (110, 250) with the scroll positions at 10 and 200 is clicked at (102, 52). The
// container's own children come before those of nested containers.
int QuelmContainer::CheckForAccelerators(char key, POINT* clickPoint)
{
    if (QuelmObject* child = ObjectWithMnemonic(key)) {
        const RECT* title = child->rcGetTitleArea();
        POINT at{title->left + 2 - nGetHscrollPos(), title->top + 2 - nGetVscrollPos()};
        if (clickPoint)
            *clickPoint = at;
        if (m_hwndObject && IsWindow(m_hwndObject)) {
            const LPARAM where = MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
            // The button-down can end with this container deleted, so the handle is kept in a
            // local and no member is read after that message.
            HWND window = m_hwndObject;
            SendMessageA(window, WM_LBUTTONDOWN, 0, where);
            if (IsWindow(window))
                SendMessageA(window, WM_LBUTTONUP, 0, where);
        }
        // The key counts as used even when there is no window to click in.
        return 1;
    }
    for (QuelmObject* child = pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (QuelmContainer* container = QkAsContainer(child)) {
            if (container->CheckForAccelerators(key, clickPoint) == 1)
                return 1;
        }
    }
    return 0;
}

QuelmObject* QuelmContainer::AnnotateContainer(POINT*, char*) { return nullptr; }
