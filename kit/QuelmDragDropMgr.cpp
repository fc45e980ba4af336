/*
 * Runs a drag as a small state machine whose fields the other kit objects can read and set.
 * DoDragDrop records the source and saves the screen under the drag picture; MessageProc then asks
 * the source on each event whether to go on, and calls DragObjects, DropObjects or DragEnd.
 * DragEnd restores the screen before DragReset clears the state that restoring depends on. Pasting
 * fills in the same source fields and calls the target's Drop directly, with the hidden clipboard
 * container as the source parent.
 */
#include "kit/QuelmDragDropMgr.h"

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"
#include "win32/dc_scope.h"

namespace {

constexpr int kSmallSave = 32;
constexpr int kLargeSave = 64;
// Half of kLargeSave minus kSmallSave, (64 - 32) / 2, which centres the small square in the large
// one.
constexpr int kMergeMargin = 16;
constexpr UINT kRestrictCopy = 0x1;
constexpr UINT kRestrictMove = 0x2;
// Tested on the source's parent container, while the two flags above are tested on the dragged
// objects themselves.
constexpr UINT kRestrictMoveOut = 0x400;

// GetKeyState sets the high bit while a key is down, which makes its SHORT result negative.
bool IsKeyDown(int key) { return GetKeyState(key) < 0; }

bool IsContainerClass(QuelmObject* object) { return object && (object->nGetClassID() & QK_CLASSBIT_CONTAINER); }

POINT PointOf(LPARAM lParam)
{
    // The casts keep the sign: with the mouse captured, a pointer left of or above the client area
    // has negative coordinates, and 0xFFF6 must become -10, not 65526.
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

}  // namespace

QuelmDragDropMgr::QuelmDragDropMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
    // Virtual calls made from a constructor reach this class's own versions, not the overrides of
    // a derived class.
    DragReset();
    OpenCopyPasteClipboard();
}

// The drop container and the clipboard container belong to the manager.
QuelmDragDropMgr::~QuelmDragDropMgr()
{
    // The field is cleared before the delete, so whatever the container's destruction calls back
    // into the manager finds null instead of a dying object.
    QuelmContainer* drop = m_pDropContainer;
    m_pDropContainer = nullptr;
    delete drop;
    QuelmContainer* clipboard = m_pClipboardContainer;
    m_pClipboardContainer = nullptr;
    delete clipboard;
}

void QuelmDragDropMgr::ForgetObject(QuelmObject* object)
{
    if (!object)
        return;
    // One object can fill several fields at once, such as source parent and target container in a
    // drag within one container, so each field is tested separately. Clearing the two owned
    // containers also keeps the destructor from deleting them a second time.
    if (m_pDragCandidate == object)
        m_pDragCandidate = nullptr;
    if (m_pSourceObject == object)
        m_pSourceObject = nullptr;
    if (m_pTargetObject == object)
        m_pTargetObject = nullptr;
    if (m_pPreviousTargetObject == object)
        m_pPreviousTargetObject = nullptr;
    if (m_pSourceParent == object)
        m_pSourceParent = nullptr;
    if (m_pTargetContainer == object)
        m_pTargetContainer = nullptr;
    if (m_pDropContainer == object)
        m_pDropContainer = nullptr;
    if (m_pClipboardContainer == object)
        m_pClipboardContainer = nullptr;
}

POINT* QuelmDragDropMgr::ptSetCurrentPosition(const POINT* point)
{
    // Null leaves the position as it was, so the call then only returns the address of the live
    // field.
    if (point)
        m_ptCurrent = *point;
    return &m_ptCurrent;
}

POINT* QuelmDragDropMgr::ptSetPreviousPosition(const POINT* point)
{
    if (point)
        m_ptPrevious = *point;
    return &m_ptPrevious;
}

RECT* QuelmDragDropMgr::rcSetDropMark(const RECT* mark)
{
    // Unlike the position setters, null here empties the stored mark.
    m_rcDropMark = mark ? *mark : RECT{};
    return &m_rcDropMark;
}

// --- The clipboards ---------------------------------------------------------------------

QuelmContainer* QuelmDragDropMgr::NewHiddenContainer()
{
    QuelmContainer* parent = pGetSessionContainer();
    auto* container = new QuelmContainer(QK_CLASSID_CONTAINER, parent, nullptr, pGetSessionMgr());
    container->nSetShowIcons(2);
    container->bSetNeverWriteToDisk(1);
    return container;
}

void QuelmDragDropMgr::OpenCopyPasteClipboard()
{
    if (!m_pClipboardContainer)
        m_pClipboardContainer = NewHiddenContainer();
}

void QuelmDragDropMgr::ClearCopyPasteClipboard()
{
    QuelmContainer* clipboard = m_pClipboardContainer;
    if (!clipboard)
        return;
    // Relies on a child unlinking itself from the container when deleted; otherwise the same
    // pointer would come back and the loop would not advance.
    while (QuelmObject* child = clipboard->pGetFirstChild())
        delete child;
}

void QuelmDragDropMgr::CopyToClipboard(QuelmObject* object)
{
    // Nothing is cleared first, so a caller who wants to replace the contents must call
    // ClearCopyPasteClipboard before copying.
    if (object && m_pClipboardContainer)
        object->Clone(m_pClipboardContainer, nullptr);
}

void QuelmDragDropMgr::PasteFromClipboard(QuelmObject* target)
{
    if (!target || !m_pClipboardContainer || !m_pClipboardContainer->pGetFirstChild())
        return;
    // These fields describe the paste as an icon drag that copies, with the clipboard as source
    // parent, so a target's Drop can query the manager as it would during a drag. Only the first
    // child is named as the source.
    m_nDragMode = QUELM_DRAGMODE_ICON;
    m_pSourceParent = m_pClipboardContainer;
    m_pSourceObject = m_pClipboardContainer->pGetFirstChild();
    m_nOperation = QUELM_DRAGOP_COPY;
    POINT origin{0, 0};
    ULONG effect = 0;
    target->Drop(nullptr, 0, &origin, &effect);
}

void QuelmDragDropMgr::OpenDragDropClipboard()
{
    if (!m_pDropContainer)
        m_pDropContainer = NewHiddenContainer();
}

// --- The drag --------------------------------------------------------------------------

LRESULT QuelmDragDropMgr::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
        ULONG keys = 0;
        if (IsKeyDown(VK_CONTROL))
            keys += MK_CONTROL;
        if (IsKeyDown(VK_SHIFT))
            keys += MK_SHIFT;
        if (IsKeyDown(VK_MENU))
            keys += 0x12;
        const int escape = LOWORD(wParam) == VK_ESCAPE ? 1 : 0;
        if (!m_pSourceObject)
            break;
        // Only a cancel answer has an effect here; a key message neither drops nor moves the drag.
        if (m_pSourceObject->QueryContinueDrag(escape, keys) == QUELM_DRAG_CANCEL) {
            QuelmPreferenceMgr* preferences = pGetQuelmPreferenceMgr();
            QuelmMultiMediaMgr* multimedia = pGetQuelmMultiMediaMgr();
            if (preferences && preferences->UseSounds() && multimedia)
                multimedia->PlaySoundFile(QUELM_SOUND_DRAGCANCEL, 1);
            DragEnd();
        }
        break;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        // Mouse messages carry client coordinates, but the drag works in screen coordinates. With
        // a null window the point is taken as a screen position already.
        POINT pointer = PointOf(lParam);
        if (window)
            ClientToScreen(window, &pointer);
        const ULONG keys = LOWORD(wParam);
        // A missing source counts as a cancel, so a drag whose source was cleared by ForgetObject
        // ends at the next mouse message.
        const LONG answer = m_pSourceObject ? m_pSourceObject->QueryContinueDrag(0, keys) : QUELM_DRAG_CANCEL;
        if (message == WM_MOUSEMOVE) {
            if (answer == QUELM_DRAG_CONTINUE) {
                // A release drops only after at least one accepted move; a plain press and release
                // goes to DragEnd.
                m_nMoved = 1;
                DragObjects(keys, &pointer);
            } else {
                DragEnd();
            }
        } else if (answer == QUELM_DRAG_DROP && m_nMoved) {
            DropObjects(keys, &pointer);
        } else {
            DragEnd();
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

void QuelmDragDropMgr::DoDragDrop(QuelmObject* source, POINT* pointer, int mode, QuelmObject*)
{
    if (!source || !pointer)
        return;
    m_nDragMode = mode;
    m_nDragState = 1;
    // An icon set beforehand through hSetDragIcon is kept; the source's own image is only the
    // fallback.
    if (mode == QUELM_DRAGMODE_ICON && !m_hDragIcon)
        m_hDragIcon = static_cast<HICON>(source->hGetImage());
    m_pSourceObject = source;
    m_pSourceParent = source->pGetParentContainer();

    if (IsContainerClass(source)) {
        POINT client = *pointer;
        if (HWND own = source->hwndGetObject())
            ScreenToClient(own, &client);
        const int method = source->nGetPositionMethod();
        if (QkIsUndocked(method)) {
            // With the client origin at (300,200) and the pointer at (320,210), the hot spot is
            // (27,17) and the drag position (293,193): 7 pixels up and left of the client origin,
            // wherever the window was gripped.
            m_nHotSpotX = client.x + 7;
            m_nHotSpotY = client.y + 7;
        } else {
            m_nHotSpotX = 100;
            m_nHotSpotY = 50;
        }
    } else if (source->nGetClassID() == QK_CLASSID_CONTROL_POINT) {
        m_nHotSpotX = m_nHotSpotY = 0;
    } else {
        const int show = m_pSourceParent ? m_pSourceParent->nGetShowIcons() : 0;
        // Both offsets are below kSmallSave, so the pointer stays inside the saved square. A
        // source without a parent gets 10.
        m_nHotSpotX = m_nHotSpotY = (show == 2 || show == 3) ? 23 : 10;
    }
    m_ptCurrent = POINT{pointer->x - m_nHotSpotX, pointer->y - m_nHotSpotY};
    // Both positions start equal because the first restore writes at m_ptPrevious the pixels that
    // the save below takes at m_ptCurrent. SetupDragScreen has to come first, since saving does
    // nothing without its DCs and bitmap.
    m_ptPrevious = m_ptCurrent;
    SetupDragScreen();
    SaveDragScreen(0);
}

void QuelmDragDropMgr::SetArrowCursor() { SetCursor(LoadCursorA(nullptr, IDC_ARROW)); }

void QuelmDragDropMgr::SetNoDropCursor()
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources && resources->hGetNoDropCursor())
        SetCursor(resources->hGetNoDropCursor());
}

void QuelmDragDropMgr::SetCopyCursor()
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources && resources->hGetDragCopyCursor())
        SetCursor(resources->hGetDragCopyCursor());
}

int QuelmDragDropMgr::DragObjects(ULONG keyState, POINT* pointer)
{
    if (!pointer)
        return 0;
    m_ptCurrent = POINT{pointer->x - m_nHotSpotX, pointer->y - m_nHotSpotY};
    // Kept before the new lookup so that the enter and leave calls further down can tell whether
    // the target changed.
    m_pPreviousTargetObject = m_pTargetObject;

    m_hwndUnderPointer = WindowFromPoint(*pointer);
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    m_pTargetContainer = containers ? containers->ContainerFromWindow(m_hwndUnderPointer) : nullptr;
    // A container of another session is treated as no target at all.
    if (m_pTargetContainer && m_pTargetContainer->pGetSessionMgr() != pGetSessionMgr())
        m_pTargetContainer = nullptr;

    m_pTargetObject = nullptr;
    if (m_pTargetContainer) {
        POINT client = *pointer;
        ScreenToClient(m_hwndUnderPointer, &client);
        OBJECTFROMPOINTSTRUCT found{};
        m_pTargetContainer->ChildObjectFromPoint(&client, &found, 0, 0);
        m_pTargetObject = found.object;
    }

    // Stores m_nOperation from the present state of Ctrl, so it has to run before
    // ValidateDropOperation, which reads that field.
    GetDragDropOperation();

    if (m_pSourceObject && m_pSourceObject->nGetClassID() != QK_CLASSID_CONTROL_POINT && !IsContainerClass(m_pSourceObject)) {
        const int valid = ValidateDropOperation();
        // Outline drags, and valid operations other than a plain copy, take their cursor from the
        // window under the pointer. WS_EX_ACCEPTFILES is the style DragAcceptFiles sets, so
        // windows passed to RegisterDragDrop show the arrow.
        const bool windowRule = m_nDragMode == QUELM_DRAGMODE_OUTLINE || (valid && m_nOperation != QUELM_DRAGOP_COPY);
        if (windowRule) {
            if (m_hwndUnderPointer && (GetWindowLongA(m_hwndUnderPointer, GWL_EXSTYLE) & WS_EX_ACCEPTFILES))
                SetArrowCursor();
            else
                SetNoDropCursor();
        } else if (valid) {
            SetCopyCursor();
        } else {
            SetNoDropCursor();
        }
    }

    // The old picture goes first, so DragLeave and DragEnter can repaint on a clean screen. The
    // new background is saved before GiveFeedback draws; saved later, it would contain the drag
    // picture and leave a trail. With a hot spot of 23, moving the pointer from (200,150) to
    // (210,150) restores at (177,127) and saves at (187,127).
    RestoreDragScreen(0);
    if (m_pTargetObject != m_pPreviousTargetObject) {
        if (m_pPreviousTargetObject)
            m_pPreviousTargetObject->DragLeave();
        if (m_pTargetObject)
            m_pTargetObject->DragEnter(m_pDataObject, keyState, pointer, &m_ulEffect);
    }
    SaveDragScreen(0);
    if (m_pSourceObject)
        m_pSourceObject->GiveFeedback(m_ulEffect, m_hScreenDC, m_ptCurrent.x, m_ptCurrent.y);
    // The target can change m_ulEffect here, after the feedback is drawn, so GiveFeedback sees
    // that answer only on the next move.
    if (m_pTargetObject)
        m_pTargetObject->DragOver(keyState, pointer, &m_ulEffect);
    m_ptPrevious = m_ptCurrent;
    return 0;
}

int QuelmDragDropMgr::DropObjects(ULONG keyState, POINT* pointer)
{
    // Restores the screen and releases the mouse capture before any drop code runs. DragEnd
    // repeats the call below, which then finds only null handles.
    CleanUpDragScreen();
    // The source is asked first; a nonzero answer means the drop is settled and no target is
    // called.
    int taken = m_pSourceObject ? m_pSourceObject->DropThisObject(nullptr, 0, pointer) : 0;
    if (!taken && m_pTargetContainer) {
        // An insert position lies between objects, so the container receives the drop instead of
        // the object under the pointer.
        if (m_nDropPositionKind == QUELM_DROP_INSERT) {
            m_pTargetContainer->Drop(m_pDataObject, keyState, pointer, &m_ulEffect);
            taken = 1;
        } else if (QuelmObject* target = m_pTargetObject) {
            if (target->WillIAcceptTheDraggedObjects())
                target->Drop(m_pDataObject, keyState, pointer, &m_ulEffect);
            taken = 1;
        }
    }
    DragEnd();
    return taken;
}

void QuelmDragDropMgr::DragEnd()
{
    // The field is read again here, so a target that was destroyed during the drop and reported to
    // ForgetObject is not called.
    if (m_pTargetObject)
        m_pTargetObject->DragLeave();
    // Must precede DragReset, which zeroes the drag mode: RestoreDragScreen would then return
    // early and leave the picture or outline on the screen.
    CleanUpDragScreen();
    SetArrowCursor();
    DragReset();
}

void QuelmDragDropMgr::DragReset()
{
    // Clears the state of one drag only. The clipboard and drop containers, the screen handles,
    // the outline rectangle and the drop mark keep their values, and the icon is forgotten without
    // being destroyed.
    m_pSourceParent = nullptr;
    m_pDragCandidate = nullptr;
    m_pDataObject = nullptr;
    m_pSourceObject = nullptr;
    m_pTargetContainer = nullptr;
    m_pTargetObject = nullptr;
    m_pPreviousTargetObject = nullptr;
    m_ulEffect = 0;
    m_hwndUnderPointer = nullptr;
    m_hwndDockingWindow = nullptr;
    m_hDragIcon = nullptr;
    m_ptCurrent = m_ptPrevious = POINT{};
    m_nMoved = 0;
    m_nDocking = 0;
    m_nOutlineShown = 0;
    m_nDragState = 0;
    m_nDragMode = 0;
    m_nOutlineKind = 0;
    m_nDropPositionKind = QUELM_DROP_ON_OBJECT;
    m_nHotSpotX = m_nHotSpotY = 0;
    m_nOperation = 0;
}

// --- Feedback on the screen -------------------------------------------------------------

void QuelmDragDropMgr::SetupDragScreen()
{
    switch (m_nDragMode) {
    case QUELM_DRAGMODE_ICON:
    case QUELM_DRAGMODE_ICON_UNSAVED:
        m_hScreenDC = GetDC(nullptr);
        m_hMemoryDC = CreateCompatibleDC(m_hScreenDC);
        m_hSmallSave = CreateCompatibleBitmap(m_hScreenDC, kSmallSave, kSmallSave);
        m_hLargeSave = CreateCompatibleBitmap(m_hScreenDC, kLargeSave, kLargeSave);
        break;
    case QUELM_DRAGMODE_OUTLINE:
        // An outline is erased by drawing it again, so this mode needs no memory DC or save
        // bitmaps.
        m_hScreenDC = GetDC(nullptr);
        break;
    default:
        m_hScreenDC = nullptr;
        break;
    }
}

void QuelmDragDropMgr::CleanUpDragScreen()
{
    ReleaseCapture();
    // Restoring needs the screen DC, the memory DC and the saved bitmap, so it comes before they
    // are freed.
    if (m_hScreenDC)
        RestoreDragScreen(0);
    // DeleteObject fails on a bitmap that is still selected into a DC, so neither bitmap may be
    // left selected at this point.
    if (m_hLargeSave)
        DeleteObject(m_hLargeSave);
    if (m_hSmallSave)
        DeleteObject(m_hSmallSave);
    if (m_hScreenDC)
        ReleaseDC(nullptr, m_hScreenDC);
    if (m_hMemoryDC)
        DeleteDC(m_hMemoryDC);
    // Null handles make a second call harmless, which DropObjects followed by DragEnd depends on.
    m_hLargeSave = m_hSmallSave = nullptr;
    m_hScreenDC = m_hMemoryDC = nullptr;
}

void QuelmDragDropMgr::SaveDragScreen(int merge)
{
    if (m_nDragMode != QUELM_DRAGMODE_ICON || !m_hScreenDC || !m_hMemoryDC || !m_hSmallSave)
        return;
    if (!merge) {
        win32::SelectedObject small(m_hMemoryDC, m_hSmallSave);
        BitBlt(m_hMemoryDC, 0, 0, kSmallSave, kSmallSave, m_hScreenDC, m_ptCurrent.x, m_ptCurrent.y, SRCCOPY);
        return;
    }
    if (!m_hLargeSave)
        return;
    // A DC holds one bitmap at a time, so copying between the small and the large bitmap takes a
    // second memory DC.
    m_hScratchDC = CreateCompatibleDC(m_hScreenDC);
    if (!m_hScratchDC)
        return;
    {
        win32::SelectedObject large(m_hMemoryDC, m_hLargeSave);
        win32::SelectedObject small(m_hScratchDC, m_hSmallSave);
        // The merge works out the clean background of the new position while the old picture is
        // still on the screen. This first copy takes a 64-pixel square around the new position,
        // old picture included.
        BitBlt(m_hMemoryDC, 0, 0, kLargeSave, kLargeSave, m_hScreenDC, m_ptCurrent.x - kMergeMargin,
               m_ptCurrent.y - kMergeMargin, SRCCOPY);
        // Covers the old picture with its saved background. With current (100,100) and previous
        // (94,97) the patch lands at (10,13) in the large bitmap. It fits whole only while the
        // move is at most 16 pixels on each axis.
        BitBlt(m_hMemoryDC, m_ptPrevious.x - m_ptCurrent.x + kMergeMargin,
               m_ptPrevious.y - m_ptCurrent.y + kMergeMargin, kSmallSave, kSmallSave, m_hScratchDC, 0, 0, SRCCOPY);
        // The centre of the patched square is the clean background under the new position, ready
        // for the next restore.
        BitBlt(m_hScratchDC, 0, 0, kSmallSave, kSmallSave, m_hMemoryDC, kMergeMargin, kMergeMargin, SRCCOPY);
    }
    DeleteDC(m_hScratchDC);
    m_hScratchDC = nullptr;
}

void QuelmDragDropMgr::RestoreDragScreen(int merge)
{
    if (m_nDragMode == QUELM_DRAGMODE_OUTLINE) {
        HideDragOutline();
        return;
    }
    if (m_nDragMode != QUELM_DRAGMODE_ICON || !m_hScreenDC || !m_hMemoryDC)
        return;
    if (!merge) {
        if (!m_hSmallSave)
            return;
        win32::SelectedObject small(m_hMemoryDC, m_hSmallSave);
        // Writes at m_ptPrevious because DragObjects has already moved m_ptCurrent, and the saved
        // pixels came from the old position.
        BitBlt(m_hScreenDC, m_ptPrevious.x, m_ptPrevious.y, kSmallSave, kSmallSave, m_hMemoryDC, 0, 0, SRCCOPY);
        return;
    }
    if (!m_hLargeSave)
        return;
    win32::SelectedObject large(m_hMemoryDC, m_hLargeSave);
    // Puts back the whole patched square in one copy, which wipes the old picture. It uses
    // m_ptCurrent, so the position must not change after the merging save.
    BitBlt(m_hScreenDC, m_ptCurrent.x - kMergeMargin, m_ptCurrent.y - kMergeMargin, kLargeSave, kLargeSave, m_hMemoryDC,
           0, 0, SRCCOPY);
}

// Focus rectangles are drawn by inversion, so drawing the same ones again erases them.
void QuelmDragDropMgr::DrawOutline(const RECT& rectangle)
{
    if (!m_hScreenDC)
        return;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    win32::SelectedObject pen(m_hScreenDC, resources ? resources->hGetPen(2) : nullptr);
    const int oldMix = SetROP2(m_hScreenDC, R2_NOT);
    DrawFocusRect(m_hScreenDC, &rectangle);
    // Kinds 4 to 11 get a single line; others get three nested rectangles, so (10,10,50,40) adds
    // (9,9,51,41) and (11,11,49,39). The kind must stay the same between showing and hiding, or
    // the second drawing would not cancel the first.
    if (m_nOutlineKind < 4 || m_nOutlineKind > 11) {
        RECT grown = rectangle;
        InflateRect(&grown, 1, 1);
        DrawFocusRect(m_hScreenDC, &grown);
        RECT shrunk = rectangle;
        InflateRect(&shrunk, -1, -1);
        DrawFocusRect(m_hScreenDC, &shrunk);
    }
    SetROP2(m_hScreenDC, oldMix);
}

void QuelmDragDropMgr::ShowDragOutline(RECT* rectangle)
{
    m_nOutlineShown = 1;
    if (rectangle) {
        // Kept as a copy because HideDragOutline must draw exactly the same rectangle. An outline
        // already on the screen is not erased here, so hide it before showing another.
        m_rcOutline = *rectangle;
    } else {
        RECT image{};
        if (m_pSourceObject && m_pSourceObject->rcGetImageArea())
            image = *m_pSourceObject->rcGetImageArea();
        // An image area 48 wide and 20 high at position (100,60) gives (100,60,148,80).
        m_rcOutline = RECT{m_ptCurrent.x, m_ptCurrent.y, m_ptCurrent.x + (image.right - image.left),
                           m_ptCurrent.y + (image.bottom - image.top)};
    }
    DrawOutline(m_rcOutline);
}

void QuelmDragDropMgr::HideDragOutline()
{
    const RECT& r = m_rcOutline;
    // The flag guards the inversion: a second hide would otherwise draw the outline back onto the
    // screen.
    if (!m_nOutlineShown || (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0))
        return;
    m_nOutlineShown = 0;
    DrawOutline(m_rcOutline);
}

// --- Operations and validation ----------------------------------------------------------

int QuelmDragDropMgr::GetDragDropOperation()
{
    int operation = IsKeyDown(VK_CONTROL) ? QUELM_DRAGOP_COPY : QUELM_DRAGOP_MOVE;
    if (QuelmObject* source = m_pSourceObject) {
        const bool moving = operation == QUELM_DRAGOP_MOVE || operation == QUELM_DRAGOP_MOVELIKE;
        // The template style outranks both the Ctrl key and the move restrictions.
        if (source->nGetStyle() & QUELM_STYLE_TEMPLATE) {
            operation = QUELM_DRAGOP_TEMPLATE;
        } else if (moving && (source->nGetRestrictedOp() & kRestrictMove)) {
            operation = operation == QUELM_DRAGOP_MOVE ? QUELM_DRAGOP_COPY : QUELM_DRAGOP_COPYLIKE;
        }
        // Tests the operation afresh because the lines above may have changed it. A parent that
        // forbids moving out turns a remaining move into a copy instead of refusing the drag.
        if ((operation == QUELM_DRAGOP_MOVE || operation == QUELM_DRAGOP_MOVELIKE) && m_pSourceParent &&
            (m_pSourceParent->nGetRestrictedOp() & kRestrictMoveOut))
            operation = operation == QUELM_DRAGOP_MOVE ? QUELM_DRAGOP_COPY : QUELM_DRAGOP_COPYLIKE;
    }
    return m_nOperation = operation;
}

int QuelmDragDropMgr::ValidateDropOperation()
{
    UINT restrictions = 0;
    QuelmObject* source = m_pSourceObject;
    const bool sourceSelected = source && (source->nGetState() & QUELM_STATE_SELECTED);
    // When the source is one of several selected objects, the restrictions of the whole selection
    // are combined: 0x1 on one and 0x2 on another give 0x3, so a single object can block the
    // operation for all. An unselected source adds no restriction.
    if (m_pSourceParent && m_pSourceParent->GetTotalChildrenInState(QUELM_STATE_SELECTED) > 1 && sourceSelected) {
        for (QuelmObject* child = m_pSourceParent->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (child->nGetState() & QUELM_STATE_SELECTED)
                restrictions |= child->nGetRestrictedOp() & (kRestrictCopy | kRestrictMove);
        }
    } else if (sourceSelected) {
        restrictions |= source->nGetRestrictedOp() & (kRestrictCopy | kRestrictMove);
    }
    const int op = m_nOperation;
    if ((op == QUELM_DRAGOP_COPY || op == QUELM_DRAGOP_COPYLIKE) && (restrictions & kRestrictCopy))
        return 0;
    // A restricted move is refused only into a different container; rearranging within the
    // source's own parent stays possible.
    if ((op == QUELM_DRAGOP_MOVE || op == QUELM_DRAGOP_MOVELIKE) && (restrictions & kRestrictMove) &&
        m_pTargetContainer && m_pTargetContainer != m_pSourceParent)
        return 0;
    // For an insert position the container is asked, even when an object lies under the pointer.
    if (m_pTargetObject && m_nDropPositionKind != QUELM_DROP_INSERT)
        return m_pTargetObject->WillIAcceptTheDraggedObjects() ? 1 : 0;
    if (m_pTargetContainer)
        return m_pTargetContainer->WillIAcceptTheDraggedObjects() ? 1 : 0;
    // With no kit target there is nobody to ask, so the result is valid and DragObjects goes on to
    // check the window's style.
    return 1;
}

// --- Files from other programs ----------------------------------------------------------

void QuelmDragDropMgr::RegisterDragDrop(HWND window)
{
    // Sets the window style that DragObjects looks for when it chooses the cursor; a handle that
    // is not a window is ignored.
    if (IsWindow(window))
        DragAcceptFiles(window, TRUE);
}

void QuelmDragDropMgr::UnRegisterDragDrop(HWND window)
{
    if (IsWindow(window))
        DragAcceptFiles(window, FALSE);
}
