/*
 * Opens an object's file in a container, or plays it when its name is that of a sound, and decides
 * which drags the object takes. OpenInContainer leads the opening: it settles the method, finds
 * the parent and the container to replace, then makes or reuses a container, sets it up, fills it
 * and shows it. The object and its container point at each other, and the destructor undoes the
 * container's half. A replaced container is queued and deleted from a timer, because the running
 * call may still be inside it. The drag checks compare file names in upper case.
 */
#include "shell/QuelmFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmVocabulary.h"
#include "kit/QuelmWindowProc.h"

namespace {

// Size of the text buffers handed to GetFile and GetTitle. Neither call is told the length, so
// what they write must fit.
constexpr int kText = 1024;

// Gives "" for a null object, so callers can pass a parent or tree link unchecked. As a result,
// two objects without a file compare as equal.
std::string FileOf(QuelmObject* object)
{
    char buffer[kText] = {};
    if (object)
        object->GetFile(buffer);
    return buffer;
}

std::string Upper(std::string text)
{
    // The cast to unsigned char matters: toupper is undefined for negative values, which accented
    // letters have where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Containers waiting to be deleted once the message that asked for it has been handled.
std::vector<QkLiveRef<QuelmContainer>>& Pending()
{
    static std::vector<QkLiveRef<QuelmContainer>> pending;
    return pending;
}

// The timer of the current batch, or 0 when none is running.
UINT_PTR g_deleteTimer = 0;

void CALLBACK DeletePending(HWND, UINT, UINT_PTR id, DWORD)
{
    // A Windows timer repeats until it is killed, so this makes it fire once. The id is 0 when
    // DeleteAfterReturn calls directly.
    if (id)
        KillTimer(nullptr, id);
    g_deleteTimer = 0;
    std::vector<QkLiveRef<QuelmContainer>> pending;
    // The batch is moved out before the first delete. A destructor that queues another container
    // then starts a new batch with its own timer, instead of growing the vector this loop is
    // walking.
    pending.swap(Pending());
    for (const QkLiveRef<QuelmContainer>& kept : pending)
        delete kept.Get();
}

}  // namespace

QuelmFile::QuelmFile(unsigned int classID, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmObject(classID, parent, after, manager)
{
}

QuelmFile::QuelmFile(QuelmObject* source, QuelmContainer* parent, QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmObject(source, parent, after, manager)
{
    // Flag 0 just clears the opened container; the object's own attributes are the base
    // constructor's work.
    QuelmFile::AbsorbAttributes(source, 0);
}

QuelmFile::~QuelmFile()
{
    // Containers keep a plain pointer back to the object they were opened from, which would dangle
    // after this. It is cleared just where it still names this object, as the container may since
    // have been tied to another one.
    if (QuelmContainer* opened = m_containerOpenedTo.Get(); opened && opened->pGetObjectOpenedFrom() == this)
        opened->pSetObjectOpenedFrom(nullptr);
    // The parent's connected container can name this object too, even when m_containerOpenedTo
    // refers to a different container or to none.
    if (QuelmContainer* parent = pGetParentContainer()) {
        QuelmContainer* connected = parent->pGetLiveConnectedContainer();
        if (connected && connected->pGetObjectOpenedFrom() == this)
            connected->pSetObjectOpenedFrom(nullptr);
    }
}

void QuelmFile::DeleteAfterReturn(QuelmContainer* container)
{
    if (!container)
        return;
    // A container already waiting is not queued again. Three different containers passed in a row
    // share one timer and go in one batch, because just the push that brings the size to 1 starts
    // a timer.
    if (std::find_if(Pending().begin(), Pending().end(),
                     [container](const QkLiveRef<QuelmContainer>& kept) { return kept.Get() == container; }) !=
        Pending().end())
        return;
    Pending().push_back(container);
    // A new batch gets a timer of its own.
    if (Pending().size() == 1)
        g_deleteTimer = SetTimer(nullptr, 0, 0, &DeletePending);
    if (!g_deleteTimer)
        DeletePending(nullptr, 0, 0, 0);
}

QuelmObject* QuelmFile::Clone(QuelmContainer* parent, QuelmObject* after)
{
    // Gives null when memory runs out, as do CreateFromTemplate and both forms of OpenContainer,
    // so callers have to test the result.
    return new (std::nothrow) QuelmFile(this, parent, after, pGetSessionMgr());
}

QuelmObject* QuelmFile::CreateFromTemplate(QuelmContainer* target, QuelmObject* after)
{
    return new (std::nothrow) QuelmFile(this, target, after, pGetSessionMgr());
}

void QuelmFile::AbsorbAttributes(QuelmObject* source, int flag)
{
    // Cleared whatever the flag, so that a copy does not claim the container its source opened.
    m_containerOpenedTo = nullptr;
    if (flag)
        QuelmObject::AbsorbAttributes(source, flag);
}

QuelmContainer* QuelmFile::pSetContainerOpenedTo(QuelmContainer* container) {
    // Sets one half of the link. The container's pointer back is set separately with
    // pSetObjectOpenedFrom, as OpenInContainer does.
    m_containerOpenedTo = container;
    return container;
}
QuelmContainer* QuelmFile::pGetContainerOpenedTo() { return m_containerOpenedTo.Pointer(); }

int QuelmFile::Copy(QuelmContainer*) { return 0; }
int QuelmFile::Move(QuelmContainer*) { return 0; }
int QuelmFile::Erase() { return 0; }
int QuelmFile::Rename(char*) { return 0; }
int QuelmFile::CopyMoveDirectory(QuelmContainer*, int) { return 0; }
int QuelmFile::ConfirmFolderDelete(char*) { return 0; }
void QuelmFile::ExpandCollapse(int) {}
int QuelmFile::IsExpandable() { return 0; }

// The drive number counts from 0 for A, taken from the first character in either case: "c:\docs"
// gives 2, an empty name -1. The number means a drive just for names that begin with a letter.
int QuelmFile::GetDrive()
{
    const std::string file = FileOf(this);
    if (file.empty())
        return -1;
    return std::toupper(static_cast<unsigned char>(file[0])) - 'A';
}

bool QuelmFile::NamesASound(const char* file)
{
    if (!file)
        return false;
    // The form may stand anywhere in the name, in wholly lower or wholly upper case: "a.mid" and
    // "A.MID" match, "a.Mid" does not.
    for (const char* form : {".wav", ".WAV", ".mid", ".MID"}) {
        if (std::strstr(file, form))
            return true;
    }
    return false;
}

QuelmContainer* QuelmFile::OpenContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmContainer(classID, parent, after, pGetSessionMgr());
}

QuelmContainer* QuelmFile::OpenContainer(QuelmContainer* source, QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmContainer(source, parent, after, pGetSessionMgr());
}

// Returns the opened container, or null when none was opened. Null is not always a failure: it
// also comes back after a sound was handed on for playing and when the wanted page is already in
// place. The open state is set at the start and taken back by FailToOpen on the other early exits.
QuelmContainer* QuelmFile::OpenInContainer(int method, int viewType, int showIcons, int showText, RECT* rect,
                                           QuelmContainer*)
{
    QuelmSessionMgr* session = pGetSessionMgr();
    QuelmContainer* parent = pGetParentContainer();
    SetStateFlagOn(QUELM_STATE_OPEN);
    if (!session || !parent)
        return FailToOpen();
    // Settled first, because the parent, the rectangle, the replaced container and the later
    // set-up are all chosen by the method.
    method = SettledOpenMethod(method, parent);
    QuelmContainer* sessionContainer = session->pGetSessionContainer();
    QuelmContainer* targetParent = OpenTargetParent(method, parent, sessionContainer);
    if (!targetParent)
        return FailToOpen();
    const RECT window = OpenWindowRect(method, viewType, rect);
    QuelmContainer* replaced = ContainerToReplace(method, parent);
    // Tested before a container is made, so there is nothing to undo when the object turns out to
    // be open already.
    if (IsOpenOnTheScreen(method, viewType, parent, sessionContainer))
        return FailToOpen();

    // SettleReplaced sets this flag when the parent shows tabs. The next opening then finds the
    // container kept in m_containerOpenedTo and brings it back as it is, without loading the file
    // again.
    const bool cachedPage = (nGetState() & QUELM_STATE_AUTOOPENED) != 0;
    QuelmContainer* opened = nullptr;
    if (QuelmContainer* kept = m_containerOpenedTo.Get(); cachedPage && kept) {
        // The open state stays on here, unlike on the failing exits, since the page remains open.
        if (kept == replaced)
            return nullptr;  // the page is already the one in place
        opened = ReuseOpenedContainer(targetParent);
    } else {
        const std::string file = FileOf(this);
        if (PlayIfSound(file))
            return FailToOpen();
        opened = MakeOpenedContainer(method, replaced, targetParent);
        if (!opened)
            return FailToOpen();
        FillOpenedFromFile(opened, file, viewType);
    }

    SetUpOpenedByMethod(opened, method, viewType, showIcons, showText, window, parent, replaced, cachedPage);
    // Both halves of the link are in place before the filling starts, so code run by Fill can
    // already reach the object behind the container.
    opened->pSetObjectOpenedFrom(this);
    m_containerOpenedTo = opened;
    if (!cachedPage)
        FillOpened(opened, method);
    TitleOpenedWindow(opened);
    if (method != QK_OPEN_AUTO_HIDDEN)
        ShowOpened(opened, method, cachedPage);
    // Comes last, as it can queue for deletion the container that holds this object.
    SettleReplaced(parent, replaced, method);
    return opened;
}

// Lets a caller drop the open state and leave in one statement. It deletes nothing, so it suits
// exits where no new container exists yet.
QuelmContainer* QuelmFile::FailToOpen()
{
    SetStateFlagOff(QUELM_STATE_OPEN);
    return nullptr;
}

int QuelmFile::SettledOpenMethod(int method, QuelmContainer* parent)
{
    // If the parent's replace setting is 1, both of these methods become 6. Otherwise an ordinary
    // opening becomes 9 and one in the application stays as it is. Other methods pass through
    // whatever the setting.
    if (method == QK_OPEN_ORDINARY || method == QK_OPEN_IN_APPLICATION) {
        if (parent->bGetReplaceOnOpening() == 1)
            return 6;
        if (method == QK_OPEN_ORDINARY)
            return 9;
    }
    return method;
}

// A replacing container goes beside the one it replaces, so it gets that one's parent; a drop or a
// menu opening goes inside the object's own container, and the rest go under the session
// container. The result can be null, for example when the parent to be replaced has no parent
// itself, and the opening then fails.
QuelmContainer* QuelmFile::OpenTargetParent(int method, QuelmContainer* parent, QuelmContainer* sessionContainer)
{
    switch (method) {
    case QK_OPEN_REPLACE_CONNECTED:
        if (QuelmContainer* connected = parent->pGetConnectedContainer())
            return connected->pGetParentContainer();
        return sessionContainer;
    case QK_OPEN_REPLACE_PARENT: return parent->pGetParentContainer();
    case QK_OPEN_AT_DROP_POINT:
    case QK_OPEN_FROM_MENU: return parent;
    default:
        return sessionContainer;
    }
}

RECT QuelmFile::OpenWindowRect(int method, int viewType, const RECT* rect)
{
    RECT window{};
    // A replacing container takes its area from the one it replaces, so its rectangle stays empty.
    if (method == QK_OPEN_REPLACE_PARENT || method == QK_OPEN_REPLACE_CONNECTED)
        return window;
    if (rect)
        return *rect;
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmFontMgr* fonts = pGetQuelmFontMgr();
    const int n = containers ? containers->nGetContainerCount() : 0;
    const int w = resources ? resources->nGetLayoutMetric(QK_METRIC_OPEN_CONTAINER) : 150;
    const int cw = fonts ? fonts->nGetCharWidth(1) : 0;
    const int lh = fonts ? fonts->nGetRowHeight(1) : 0;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (QkIsTreeView(viewType)) {
        // New windows step right and down with the number of containers. A tree with n = 3 and w =
        // 150 runs from 45, 21 to 325 across, and ends 20 above the bottom of the screen.
        SetRect(&window, 15 * n, 7 * n, 15 * n + 2 * w - 20, screenHeight - 20);
    } else {
        SetRect(&window, 15 * n, 15 * n, 15 * n + 70 * cw + w, 15 * n + 20 * lh);
        if (window.right > screenWidth) {
            // The left edge has to be worked out while the old right edge is still there. With a
            // screen 1024 wide, a window from 450 to 1160 becomes 334 to 1024: moved back onto the
            // screen and 20 narrower.
            window.left = window.left + screenWidth - window.right + 20;
            window.right = screenWidth;
        }
    }
    return window;
}

QuelmContainer* QuelmFile::ContainerToReplace(int method, QuelmContainer* parent)
{
    if (method == QK_OPEN_REPLACE_CONNECTED)
        return parent->pGetConnectedContainer();
    if (method == QK_OPEN_REPLACE_PARENT)
        return parent;
    return nullptr;
}

bool QuelmFile::IsOpenOnTheScreen(int method, int viewType, QuelmContainer* parent, QuelmContainer* sessionContainer)
{
    char spec[QK_SEARCH_SPEC_SIZE] = {};
    // The search is skipped, and the answer is false, when the parent's first search spec is of
    // kind 19, when the method is the sized one or when there is no session container. Just the
    // kind is used here; the text read into the buffer is dropped.
    return parent->GetSearchSpec(0, spec) != 19 && method != QK_OPEN_SIZED && sessionContainer &&
        sessionContainer->IsObjectAlreadyOpenOnTheScreen(this, viewType, 1) == 1;
}

QuelmContainer* QuelmFile::ReuseOpenedContainer(QuelmContainer* targetParent)
{
    // The caller has already checked that the container exists.
    QuelmContainer* opened = m_containerOpenedTo.Pointer();
    if (opened->pGetParentContainer() != targetParent) {
        // The container leaves its old list while its parent and sibling links still describe that
        // list. It then gets the new parent, with the last child there as its previous sibling,
        // before it is linked in again.
        opened->RemoveFromLinkedList();
        opened->pSetParentContainer(targetParent);
        opened->pSetPreviousSibling(targetParent->pGetLastChild());
        opened->AddToLinkedList(0);
    }
    return opened;
}

bool QuelmFile::PlayIfSound(const std::string& file)
{
    if (!NamesASound(file.c_str()))
        return false;
    // PlaySoundFile takes a writable buffer, hence the copy. The result is true even without a
    // multimedia manager, so a sound file is not opened as a container instead.
    std::string played = file;
    if (QuelmMultiMediaMgr* multimedia = pGetQuelmMultiMediaMgr())
        multimedia->PlaySoundFile(played.data(), 1);
    return true;
}

QuelmContainer* QuelmFile::MakeOpenedContainer(int method, QuelmContainer* replaced, QuelmContainer* targetParent)
{
    // A replacing container starts as a clone of the one it replaces. With nothing to replace the
    // result is null, and OpenInContainer gives up.
    if (method == QK_OPEN_REPLACE_PARENT || method == QK_OPEN_REPLACE_CONNECTED)
        return replaced ? OpenContainer(replaced, targetParent, nullptr) : nullptr;
    return OpenContainer(32u, targetParent, nullptr);
}

void QuelmFile::FillOpenedFromFile(QuelmContainer* opened, const std::string& file, int viewType)
{
    if (!file.empty()) {
        std::string name = file;
        opened->LoadHeader(name.data());
    }
    char title[kText] = {};
    GetTitle(title);
    // Set after the header is loaded, so this object's title stands even if the header brings one
    // of its own.
    opened->SetTitle(title);
    if (nGetClassID() == QK_CLASSID_FILE_DIRECTORY) {
        std::string directory = file;
        // Avoids a doubled backslash: "c:\docs" becomes "c:\docs\*.*", and "c:\" becomes "c:\*.*".
        if (directory.empty() || directory.back() != '\\')
            directory += '\\';
        directory += "*.*";
        char second[QK_SEARCH_SPEC_SIZE] = {};
        // SetSearchSpecs takes the specs together, so the kind of the second is read first and
        // handed back unchanged, with an empty text.
        const int secondKind = opened->GetSearchSpec(1, second);
        opened->SetSearchSpecs(directory.c_str(), QkIsTreeView(viewType) ? 13 : 1, "", secondKind, "", 0, "", 0, "", 0);
    }
}

void QuelmFile::SetUpOpenedByMethod(QuelmContainer* opened, int method, int viewType, int showIcons, int showText,
                                    const RECT& window, QuelmContainer* parent, QuelmContainer* replaced,
                                    bool cachedPage)
{
    switch (method) {
    case QK_OPEN_REPLACE_PARENT:
    case QK_OPEN_REPLACE_CONNECTED:
        if (replaced) {
            replaced->Show(0, 1);
            QkTakeContainerPlace(replaced, opened, parent->pGetParentContainer());
            opened->SetRestrictedOpFlagOn(0x40);
            opened->nSetBorderStyle(1);
            opened->nSetWindowType(replaced->nGetWindowType());
            QuelmContainer* replacedParent = replaced->pGetParentContainer();
            // View type, icons, text and the replace setting carry over from the replaced
            // container, unless it has no parent or its parent's background type is 4.
            if (replacedParent && replacedParent->nGetBackgroundType() != 4) {
                opened->nSetViewType(replaced->nGetViewType());
                opened->nSetShowIcons(replaced->nGetShowIcons());
                opened->nSetShowText(replaced->nGetShowText());
                opened->bSetReplaceOnOpening(replaced->bGetReplaceOnOpening());
            }
            // A page brought back still has the area and state of its last use: it may have been
            // opened hidden, or the window resized since. Style 0x4 goes on here for the incoming
            // page, and SettleReplaced takes it off the outgoing one.
            if (cachedPage) {
                opened->SetStyleFlagOn(0x4);
                opened->rcSetImageArea(replaced->rcGetImageArea());
                opened->SetStateFlagOff(QUELM_STATE_NOTSHOWN);
            }
        }
        break;
    case QK_OPEN_AT_DROP_POINT: {
        opened->nSetWindowType(QK_WINDOW_CHILD);
        opened->nSetPositionMethod(QK_POSITION_CHILD);
        RECT area = *opened->rcGetImageArea();
        // A right edge above 1 means the container already has a size. That size is kept and the
        // corner moves to the drag outline's, turned from screen into client coordinates: 10, 10,
        // 210, 110 with the corner at 300, 200 becomes 300, 200, 500, 300.
        if (area.right > 1) {
            QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
            POINT corner{drags ? drags->rcGetOutline()->left : 0, drags ? drags->rcGetOutline()->top : 0};
            if (HWND parentWindow = parent->hwndGetPaintWindow())
                ScreenToClient(parentWindow, &corner);
            OffsetRect(&area, corner.x - area.left, corner.y - area.top);
            opened->rcSetImageArea(&area);
        }
        break;
    }
    case QK_OPEN_NEW_WINDOW:
    case QK_OPEN_IN_APPLICATION:
        // An opening in the application makes an MDI child in every case, while a new window
        // follows the kind of the parent.
        if (parent->nGetWindowType() == QK_WINDOW_MDI_CHILD || method == QK_OPEN_IN_APPLICATION) {
            opened->nSetWindowType(QK_WINDOW_MDI_CHILD);
            opened->nSetPositionMethod(QK_POSITION_MDI_CHILD);
        } else {
            opened->nSetWindowType(QK_WINDOW_TOP_LEVEL);
            opened->nSetPositionMethod(QK_POSITION_TOP_LEVEL);
        }
        break;
    case QK_OPEN_AUTO_HIDDEN:
        opened->SetStateFlagOn(QUELM_STATE_NOTSHOWN);
        opened->bSetVirtualContainer(1);
        break;
    default:
        break;
    }
    // Just these three methods create a window here. A view type, icon or text setting of 0 leaves
    // the container's own value, and the window comes last, once its type, position method and
    // area are settled.
    if (method == QK_OPEN_AT_DROP_POINT || method == QK_OPEN_NEW_WINDOW || method == QK_OPEN_IN_APPLICATION) {
        if (viewType)
            opened->nSetViewType(viewType);
        if (showIcons)
            opened->nSetShowIcons(showIcons);
        if (showText)
            opened->nSetShowText(showText);
        // The counterpart of the test for a drop: a right edge below 2 counts as no area yet, so
        // the rectangle from OpenWindowRect is used.
        if (opened->rcGetImageArea()->right < 2) {
            RECT area = window;
            opened->rcSetImageArea(&area);
        }
        HWND parentWindow = nullptr;
        if (method == QK_OPEN_AT_DROP_POINT || opened->nGetWindowType() == QK_WINDOW_MDI_CHILD)
            parentWindow = parent->hwndGetPaintWindow();
        // A new top-level window gets the parent container's window as its owner.
        opened->CreateObjectWindow(parentWindow, 0, nullptr);
    }
}

void QuelmFile::FillOpened(QuelmContainer* opened, int method)
{
    // Passed on before Fill, so that the style is in force while the children are made.
    if (nGetStyle() & QUELM_STYLE_INCREMENTAL)
        opened->SetStyleFlagOn(QUELM_STYLE_INCREMENTAL);
    opened->Fill(nullptr);
    const int view = opened->nGetViewType();
    if (method == QK_OPEN_REPLACE_PARENT || method == QK_OPEN_REPLACE_CONNECTED) {
        opened->ArrangeChildren(0, 0, 0, 0);
    } else if (view == QK_VIEW_ICONS || QkIsListView(view)) {
        opened->ArrangeChildren(view == QK_VIEW_ICONS ? 0 : 1, 0, 0, 0);
    } else if (method == QK_OPEN_AUTO_SIZED || method == QK_OPEN_SIZED) {
        opened->ArrangeChildren(1, 0, 0, 0);
        if (HWND own = opened->hwndGetObject()) {
            RECT client{};
            GetClientRect(own, &client);
            const RECT& area = *opened->rcGetImageArea();
            // The height follows the content and the window grows upward, with its bottom fixed
            // 100 below area.top. Six objects with cells 20 high need (6 + 4) * 20 = 200; with
            // area.top at 500 the window runs from 400 to 600.
            const int height = (opened->nGetTotalObjects() + 4) * opened->nGetCellHeight();
            SetWindowPos(own, nullptr, area.left, area.top + 100 - height, client.right - client.left, height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    opened->InitializeContainer();
}

void QuelmFile::TitleOpenedWindow(QuelmContainer* opened)
{
    if (!opened->hwndGetObject())
        return;
    char title[kText] = {};
    GetTitle(title);
    // This is the window's caption, apart from the title stored in FillOpenedFromFile. It is set
    // for a reused container too, which skips that step.
    opened->SetObjectWindowText(title);
}

void QuelmFile::ShowOpened(QuelmContainer* opened, int method, bool cachedPage)
{
    opened->Show(5, 1);
    if (opened->nGetWindowType() == QK_WINDOW_MDI_CHILD) {
        if (HWND own = opened->hwndGetObject()) {
            BOOL maximized = FALSE;
            // The window's parent is the MDI client, which reports through the pointer whether its
            // active child is maximized.
            SendMessageA(GetParent(own), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
            RECT client{};
            GetClientRect(own, &client);
            // Posted, not sent, so the container handles the size after this opening has returned
            // to the message loop.
            PostMessageA(own, WM_SIZE, maximized ? SIZE_MAXIMIZED : SIZE_RESTORED,
                         MAKELPARAM(client.right - client.left, client.bottom - client.top));
        }
    }
    if (method == QK_OPEN_REPLACE_PARENT || method == QK_OPEN_REPLACE_CONNECTED) {
        // A new page starts unscrolled, whatever its source's positions were, while a cached one
        // keeps the place where it was left. The reset comes before the children are arranged.
        if (!cachedPage) {
            opened->nSetVscrollPos(0);
            opened->nSetVscrollInc(0);
            opened->nSetVscrollMax(0);
            opened->nSetHscrollPos(0);
            opened->nSetHscrollInc(0);
            opened->nSetHscrollMax(0);
        }
        // For a cached page this is the one arranging in the whole opening, since FillOpened was
        // skipped.
        opened->ArrangeChildren(0, 0, 0, 0);
        opened->Paint(QK_PAINT_FULL, nullptr, nullptr);
    }
}

void QuelmFile::SettleReplaced(QuelmContainer* parent, QuelmContainer* replaced, int method)
{
    // In a tab view the replaced page is kept for its next turn, and the flag makes this object's
    // next opening look for its cached page. In other views a replaced container is hidden and
    // queued for deletion.
    if (parent->nGetViewType() == QK_VIEW_TABS) {
        SetStateFlagOn(QUELM_STATE_AUTOOPENED);
        if (replaced)
            replaced->SetStyleFlagOff(0x4);
    } else if ((method == QK_OPEN_REPLACE_PARENT || method == QK_OPEN_REPLACE_CONNECTED) && replaced) {
        // The replaced container may hold this object: it goes once this call has returned.
        replaced->SetStateFlagOn(QUELM_STATE_NOTSHOWN);
        DeleteAfterReturn(replaced);
    }
}

// Gives this sound file to the object it is dropped on and returns 1. It returns 0 without
// touching the target if this is no sound, or if the target is missing or a container.
int QuelmFile::DropThisObject(HWND, USHORT, POINT*)
{
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    const std::string file = FileOf(this);
    if (!drags || !NamesASound(file.c_str()))
        return 0;
    QuelmObject* target = drags->pGetTargetObject();
    QuelmContainer* container = drags->pGetDropContainer();
    if (!target || !container || static_cast<QuelmObject*>(container) == target || QkAsContainer(target))
        return 0;
    std::string sound = file;
    target->SetSoundFile(sound.data());
    // The sound is already assigned at this point; the preference decides just whether it is heard
    // now.
    if (QuelmPreferenceMgr* preferences = pGetQuelmPreferenceMgr()) {
        if (preferences->UseSounds() == 1)
            target->PlaySoundA(1);
    }
    return 1;
}

LONG QuelmFile::Drop(QuelmObject*, ULONG, POINT*, ULONG*)
{
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    QuelmObject* dragged = drags ? drags->pGetDraggedObject() : nullptr;
    if (!dragged || WillIAcceptTheDraggedObjects() == 0)
        return 0;
    // The drop becomes the dragged object's own command, sent to the parent's window. The result
    // is 0 with or without a message, so it does not tell the caller whether one went out.
    if (dragged->nGetClassID() == QK_CLASSID_ATTRIBUTE ||
        (dragged->nGetClassID() == QK_CLASSID_PUSH_BUTTON && dragged->nGetResponderMessage() == 0x468)) {
        QuelmContainer* parent = pGetParentContainer();
        HWND window = parent ? parent->hwndGetPaintWindow() : nullptr;
        SendMessageA(window, dragged->nGetResponderMessage(), static_cast<WPARAM>(dragged->lGetResponderParam1()),
                     static_cast<LPARAM>(dragged->lGetResponderParam2()));
    }
    return 0;
}

int QuelmFile::WillIAcceptTheDraggedObjects()
{
    if (QuelmObject::WillIAcceptTheDraggedObjects() == 0)
        return 0;
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    QuelmObject* dragged = drags ? drags->pGetDraggedObject() : nullptr;
    if (!dragged)
        return 0;
    const std::string mine = Upper(FileOf(this));
    QuelmContainer* source = drags->pGetSourceParent();
    // When the dragged object belongs to a selection of several, the whole selection is checked
    // and one unfit member refuses it. A member is unfit if it is this file or already lies in it.
    if (source && source->GetTotalChildrenInState(QUELM_STATE_SELECTED) > 1 &&
        (dragged->nGetState() & QUELM_STATE_SELECTED)) {
        for (QuelmObject* child = source->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            if (!(child->nGetState() & QUELM_STATE_SELECTED))
                continue;
            if (Upper(FileOf(child)) == mine || Upper(FileOf(child->pGetParentContainer())) == mine)
                return 0;
        }
        return 1;
    }
    const std::string theirs = Upper(FileOf(dragged));
    // A single object is refused on itself, on something inside its own file, and on the container
    // it already lies in.
    if (theirs == mine || theirs == Upper(FileOf(pGetParentContainer())) ||
        Upper(FileOf(dragged->pGetParentContainer())) == mine)
        return 0;
    QuelmContainer* parent = pGetParentContainer();
    if (parent && parent->nGetViewType() == QK_VIEW_TREE) {
        int guard = 0;
        // Climbs the tree links and refuses an object whose file holds this one at a higher level.
        // The limit of 1000 steps ends the walk if the links should form a circle.
        for (QuelmObject* above = pGetTreeObject(); above && guard < 1000; above = above->pGetTreeObject(), ++guard) {
            if (theirs == Upper(FileOf(above->pGetParentContainer())))
                return 0;
        }
        if (QuelmObject* tree = dragged->pGetTreeObject()) {
            if (Upper(FileOf(tree->pGetParentContainer())) == mine)
                return 0;
        }
    }
    return 1;
}

int QuelmFile::AmIAValidTarget(QuelmContainer* container, int operation)
{
    if (QuelmObject::AmIAValidTarget(container, operation) == 0)
        return 0;
    if (!container)
        return 1;
    std::string target = Upper(FileOf(this));
    if (operation == 2) {
        std::string file = Upper(FileOf(container));
        // For operation 2 the container's file is cut at its last backslash and compared with this
        // one: "c:\docs\*.*" gives "C:\DOCS", so the folder "C:\Docs" refuses items that already
        // lie in it.
        const size_t slash = file.rfind('\\');
        if (slash != std::string::npos)
            file.resize(slash);
        if (file == target)
            return 0;
    }
    // The closing backslash on both sides makes the comparison stop at whole names. A dragged
    // "C:\DOC" rules out "C:\DOC" itself and "C:\DOC\SUB" as targets, but not "C:\DOCS".
    target += '\\';
    for (QuelmObject* child = container->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (!(child->nGetState() & QUELM_STATE_DRAGGED))
            continue;
        const std::string prefix = Upper(FileOf(child)) + '\\';
        if (target.compare(0, prefix.size(), prefix) == 0)
            return 0;
    }
    return 1;
}
