/*
 * Turns file lists dropped by other programs into drags within the kit, and hands objects dragged
 * out of the kit to windows that accept files. An incoming WM_DROPFILES goes from MessageProc to
 * DropFiles, which fills the drop container through CopyWin31ToClipBoard and then plays a whole
 * drag onto the object under the point. Outgoing drags run the base class first; DragObjects then
 * adjusts the cursor, and DropObjects packs the selected names into a memory block and sends it.
 * The steps share the source parent, drop container and drag state through the base class's
 * setters and getters, so their order matters.
 */
#include "kit/QuelmWin31DragDropMgr.h"

#include <cstring>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"

namespace {

// IsFileDragMessage in the window procedure repeats these four numbers as literals to decide what
// reaches MessageProc, so both places must change together.
constexpr UINT WM_DROPOBJECT_ = 0x22A;
constexpr UINT WM_QUERYDROPOBJECT_ = 0x22B;
constexpr UINT WM_DRAGSELECT_ = 0x22E;
constexpr UINT WM_DRAGMOVE_ = 0x22F;
// Five 32-bit fields stand before the names: their offset, x, y, the non-client flag and the
// wide-character flag, 5 * 4 = 20 bytes.
constexpr DWORD kDropFilesHeader = 20;
constexpr UINT kBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;
// Text getters copy without a length; this is more than any of them writes.
constexpr size_t kNameBuffer = 4096;

bool AcceptsFiles(HWND window) { return window && (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES); }

// The window that takes dropped files at a point: the window itself or, as the shell
// finds it, its nearest ancestor that accepts files; null when none does.
HWND FileDropWindow(HWND window)
{
    while (window && !AcceptsFiles(window)) {
        // For a window that is not a child, GetParent can answer its owner, which does not contain
        // it; the walk therefore ends here.
        if (!(GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
            return nullptr;
        window = GetParent(window);
    }
    return window;
}

void PutDword(BYTE* at, DWORD value)
{
    // Lowest byte first: 20 becomes the bytes 14 00 00 00 in hexadecimal.
    for (int k = 0; k < 4; ++k)
        at[k] = static_cast<BYTE>(value >> (8 * k));
}

// The name and extension of a path: what follows its last separator.
std::string NameAndExtension(const std::string& path)
{
    // "c:\maps\a.txt" gives "a.txt", and so does "c:a.txt", because the colon counts as a
    // separator too.
    const size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace

QuelmWin31DragDropMgr::QuelmWin31DragDropMgr(QuelmSessionMgr* manager)
    : QuelmDragDropMgr(manager)
{
}

QuelmWin31DragDropMgr::~QuelmWin31DragDropMgr() = default;

void QuelmWin31DragDropMgr::OpenCopyPasteClipboard() { QuelmDragDropMgr::OpenCopyPasteClipboard(); }
void QuelmWin31DragDropMgr::ClearCopyPasteClipboard() { QuelmDragDropMgr::ClearCopyPasteClipboard(); }
void QuelmWin31DragDropMgr::CopyToClipboard(QuelmObject* object) { QuelmDragDropMgr::CopyToClipboard(object); }
void QuelmWin31DragDropMgr::PasteFromClipboard(QuelmObject* target) { QuelmDragDropMgr::PasteFromClipboard(target); }
void QuelmWin31DragDropMgr::DragReset() { QuelmDragDropMgr::DragReset(); }

LRESULT QuelmWin31DragDropMgr::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DROPOBJECT_:
        return QUELM_DROPOBJECT_FILE;
    case WM_QUERYDROPOBJECT_:
        return LOWORD(wParam) == 0 ? 1 : 0;
    case WM_DRAGSELECT_:
    case WM_DRAGMOVE_:
        return 1;
    case WM_DROPFILES: {
        HDROP drop = reinterpret_cast<HDROP>(wParam);
        if (drop) {
            POINT point{};
            // A drop in the non-client area already carries a screen point.
            if (DragQueryPoint(drop, &point) && window)
                ClientToScreen(window, &point);
            HWND under = WindowFromPoint(point);
            QuelmContainerMgr* containers = pGetQuelmContainerMgr();
            QuelmContainer* container = containers ? containers->ContainerFromWindow(under) : nullptr;
            if (!container) {
                // The drop handle must be released on every path: here when no container lies
                // under the point, otherwise within DropFiles.
                DragFinish(drop);
            } else {
                // The hit test wants client coordinates, while DropFiles needs the screen point,
                // so only a copy is converted.
                POINT client = point;
                ScreenToClient(under, &client);
                OBJECTFROMPOINTSTRUCT found{};
                container->ChildObjectFromPoint(&client, &found, 0, 0);
                QuelmObject* hit = found.object ? found.object : container;
                DropFiles(drop, hit, point);
            }
        }
        QuelmDragDropMgr::MessageProc(window, message, wParam, lParam);
        return 0;
    }
    default:
        QuelmDragDropMgr::MessageProc(window, message, wParam, lParam);
        return 0;
    }
}

// Performs a complete drag in one call, since the files arrive already dropped. Takes over the
// drop handle; the point is in screen coordinates.
void QuelmWin31DragDropMgr::DropFiles(HDROP drop, QuelmObject* hit, POINT point)
{
    OpenDragDropClipboard();
    QuelmContainer* dropContainer = pGetDropContainer();
    if (!dropContainer) {
        // CopyWin31ToClipBoard, which normally releases the handle, is not reached on this path.
        DragFinish(drop);
        return;
    }
    // Must come before the copy, which creates its objects in whatever the source parent is at
    // that moment.
    pSetSourceParent(dropContainer);
    CopyWin31ToClipBoard(drop);

    nSetDragState(1);
    nSetDragMode(QUELM_DRAGMODE_FILES);
    // Read only after the copy has made the children; it is null when no file object could be
    // made.
    pSetSourceObject(dropContainer->pGetFirstChild());
    pSetSourceParent(dropContainer);
    ptSetCurrentPosition(&point);
    ptSetPreviousPosition(&point);
    nSetOperation(QUELM_DRAGOP_COPY);
    // Drop gets the effect by address and may change it, so the result is stored back afterwards.
    ULONG effect = ulGetEffect();
    hit->Drop(pGetDataObject(), 0, &point, &effect);
    ulSetEffect(effect);

    // The target may have dropped the drop container itself; look again before deleting.
    if (QuelmContainer* left = pGetDropContainer()) {
        // Cleared before the delete, so that code run by the destructor does not find a
        // half-destroyed container through the manager.
        pSetDropContainer(nullptr);
        delete left;
    }
    DragReset();
}

void QuelmWin31DragDropMgr::CopyWin31ToClipBoard(HDROP drop)
{
    if (!drop)
        return;
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    QuelmContainer* parent = pGetSourceParent();
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    // A missing factory or parent skips the loop rather than returning, so that DragFinish below
    // still runs.
    for (UINT index = 0; index < count && factory && parent; ++index) {
        QuelmObject* object = factory->NewObject(QK_CLASSID_FILE, "", parent, nullptr);
        if (!object)
            continue;
        // The whole name, however long: the length first, then the name.
        const UINT length = DragQueryFileA(drop, index, nullptr, 0);
        // The reported length leaves out the terminating null: a path of 8 characters needs 9
        // bytes.
        std::vector<char> path(static_cast<size_t>(length) + 1, '\0');
        DragQueryFileA(drop, index, path.data(), length + 1);
        CharLowerA(path.data());
        object->SetFile(path.data());
        std::string title = NameAndExtension(path.data());
        object->SetTitle(title.data());
        object->SetStateFlagOn(QUELM_STATE_SELECTED);
    }
    DragFinish(drop);
}

int QuelmWin31DragDropMgr::DragObjects(ULONG keyState, POINT* pointer)
{
    // The base call comes first because the code below judges the target container and the cursor
    // as that move left them.
    QuelmDragDropMgr::DragObjects(keyState, pointer);
    QuelmObject* source = pGetSourceObject();
    // Over a window of another program only the no-drop cursor is the concern here: where
    // the window (or one it lies in) takes files it gives way to the arrow, and any other
    // cursor the move chose (the copy cursor) stays.
    if (!pGetTargetContainer() && !(source && (source->nGetClassID() & QK_CLASSBIT_CONTAINER))) {
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        HCURSOR noDrop = resources ? resources->hGetNoDropCursor() : nullptr;
        if (!FileDropWindow(hwndGetWindowUnderPointer()))
            SetNoDropCursor();
        else if (!noDrop || GetCursor() == noDrop)
            SetArrowCursor();
    }
    return 0;
}

// Returns 1 when the base class completed the drop, when there is nothing to hand over, or once
// the list was sent; 0 when no window takes files, nothing is selected or memory fails.
int QuelmWin31DragDropMgr::DropObjects(ULONG keyState, POINT* pointer)
{
    // Window and source parent are read before the base call, so the code below does not depend on
    // what that call leaves behind.
    HWND under = hwndGetWindowUnderPointer();
    QuelmContainer* sourceParent = pGetSourceParent();
    if (QuelmDragDropMgr::DropObjects(keyState, pointer) == 1)
        return 1;
    if (!sourceParent || !pointer || !IsWindow(under))
        return 1;
    HWND target = FileDropWindow(under);
    if (!target)
        return 0;

    // The names of the selected children, in child order, each whole.
    std::vector<std::string> names;
    // The extra byte is the empty name that ends the list. Two names of 8 characters need 21 + 9 +
    // 9 = 39 bytes.
    size_t size = kDropFilesHeader + 1;
    std::vector<char> buffer(kNameBuffer, '\0');
    for (QuelmObject* child = sourceParent->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (!(child->nGetState() & QUELM_STATE_SELECTED))
            continue;
        // The buffer is reused, so it is cleared to keep the previous name from showing through.
        std::fill(buffer.begin(), buffer.end(), '\0');
        child->GetCFTextData(buffer.data());
        buffer.back() = '\0';
        names.emplace_back(buffer.data());
        size += names.back().size() + 1;
    }
    if (names.empty())
        return 0;
    HGLOBAL block = GlobalAlloc(kBlockFlags, size);
    if (!block)
        return 0;
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    if (!bytes) {
        GlobalFree(block);
        return 0;
    }
    POINT client = *pointer;
    ScreenToClient(target, &client);
    const LRESULT hit =
        SendMessageA(target, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(pointer->x), static_cast<WORD>(pointer->y)));
    PutDword(bytes, kDropFilesHeader);
    PutDword(bytes + 4, static_cast<DWORD>(client.x));
    PutDword(bytes + 8, static_cast<DWORD>(client.y));
    PutDword(bytes + 12, hit == HTCLIENT ? 0 : 1);
    // Zero marks the names as single-byte text, matching the char strings copied below.
    PutDword(bytes + 16, 0);
    size_t at = kDropFilesHeader;
    for (const std::string& name : names) {
        std::memcpy(bytes + at, name.c_str(), name.size() + 1);
        at += name.size() + 1;
    }
    // The last byte was never written; GMEM_ZEROINIT left it zero, and that closes the list.
    GlobalUnlock(block);
    // The block is not freed after sending: by the WM_DROPFILES convention the receiver releases
    // it with DragFinish.
    SendMessageA(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
    return 1;
}
