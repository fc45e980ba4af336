/*
 * Implements a folder object backed by a layout file: it can be opened, expanded in place,
 * renamed, erased, created from a template, dropped onto or torn out of a tabbed view. Most
 * operations load the file into a temporary QuelmContainer under the session container, use it and
 * delete it. The never-write mark decides whether such a container may be stored on deletion, so
 * it is set before deletes that must leave the file alone. Expanding is the exception: its
 * container lives on behind the rows until CollapseRows deletes it. A pointer to the opened
 * container is cleared wherever that container is deleted here.
 */
#include "shell/QuelmFileContainer.h"

#include <cctype>
#include <new>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmExceptionMgr.h"
#include "kit/QuelmFileMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmRequestMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmVocabulary.h"

namespace {

constexpr int kText = 1024;
constexpr UINT kCmdOpenInFrame = 40001;
// A deletion the error handler asks to retry is tried at most this often.
constexpr int kEraseRetries = 100;

// A null object gives an empty string, and so does an object whose GetFile writes nothing, because
// the buffer starts zeroed. Callers can therefore test empty() instead of checking the object
// first.
std::string FileOf(QuelmObject* object)
{
    char buffer[kText] = {};
    if (object)
        object->GetFile(buffer);
    return buffer;
}

std::string TitleOf(QuelmObject* object)
{
    char buffer[kText] = {};
    if (object)
        object->GetTitle(buffer);
    return buffer;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The cast matters: toupper is undefined for negative values, which a plain char can hold
        // for accented letters.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// A file name part without the characters that would leave the directory or that no
// file name may hold.
std::string Clean(const std::string& part)
{
    // Dots and spaces are kept, so "A/B: Not" becomes "AB Not". The result may be empty when every
    // character is dropped.
    std::string clean;
    for (char c : part) {
        if (static_cast<unsigned char>(c) < 32 || std::string("\\/:*?\"<>|").find(c) != std::string::npos)
            continue;
        clean += c;
    }
    return clean;
}

// Removes the expansion rows after the folder, collapsing expanded ones first.
void CollapseRows(QuelmObject* folder, int flag);

}  // namespace

QuelmFileContainer::QuelmFileContainer(unsigned int classID, QuelmContainer* parent, QuelmObject* after,
                                       QuelmSessionMgr* manager)
    : QuelmFile(classID, parent, after, manager)
{
}

QuelmFileContainer::QuelmFileContainer(QuelmObject* source, QuelmContainer* parent, QuelmObject* after,
                                       QuelmSessionMgr* manager)
    : QuelmFile(source, parent, after, manager)
{
    // The copy gets its own link, set to null, so that two folders never claim the same opened
    // container from the start.
    QuelmObject::AbsorbAttributes(source, 1);
    pSetContainerOpenedTo(nullptr);
}

QuelmFileContainer::~QuelmFileContainer()
{
    // Rows shown beneath an expanded folder are siblings in the parent, not children, so they
    // would outlive it. Collapsing here removes them and the hidden container behind them while
    // this object is still linked in.
    QuelmContainer* parent = pGetParentContainer();
    if (parent && QkIsTreeView(parent->nGetViewType()) &&
        (nGetState() & QUELM_STATE_EXPANDED))
        ExpandCollapse(0);
}

QuelmObject* QuelmFileContainer::Clone(QuelmContainer* parent, QuelmObject* after)
{
    auto* copy = new (std::nothrow) QuelmFileContainer(this, parent, after, pGetSessionMgr());
    if (copy)
        copy->AssignImage();
    return copy;
}

void QuelmFileContainer::AbsorbAttributes(QuelmObject* source, int flag)
{
    // A zero flag absorbs nothing at all; the base class is not even called.
    if (flag)
        QuelmFile::AbsorbAttributes(source, flag);
}

void QuelmFileContainer::GetRecommendedImageFile(char* buffer)
{
    QuelmContainer* parent = pGetParentContainer();
    // On this way out the buffer is left untouched, so a caller must initialise it. An image file
    // of the folder's own takes precedence over the two default names below, which need room for
    // 13 characters with the terminator.
    if (!buffer || !parent || parent->nGetShowIcons() == 0 || parent->nGetWindowType() == QK_WINDOW_NONE)
        return;
    GetImageFile(buffer);
    if (buffer[0])
        return;
    if (parent->nGetShowIcons() == 1)
        lstrcpyA(buffer, "QUELMMFOLDER");
    else if (parent->nGetShowIcons() == 2)
        lstrcpyA(buffer, "QUELMFOLDER");
}

// Answers by loading only the header of the layout file into a throwaway container and reading its
// object count; nothing is filled. Each call therefore costs a load, and ExpandCollapse makes one
// for every folder row it adds.
int QuelmFileContainer::IsExpandable()
{
    std::string file = FileOf(this);
    QuelmSessionMgr* session = pGetSessionMgr();
    QuelmContainer* sessionContainer = session ? session->pGetSessionContainer() : nullptr;
    if (file.empty() || !sessionContainer)
        return 0;
    auto* probe = new (std::nothrow) QuelmContainer(QK_CLASSID_CONTAINER, sessionContainer, nullptr, session);
    if (!probe)
        return 0;
    probe->LoadHeader(file.data());
    // Set before the delete, so that merely asking the question does not write the file.
    probe->bSetNeverWriteToDisk(1);
    const int answer = probe->nGetTotalPersistantObjects() != 0 ? 1 : 0;
    delete probe;
    return answer;
}

HBITMAP QuelmFileContainer::CreateThumbnail(int width, int height)
{
    // The folder is really opened, only hidden, then rendered and thrown away without being
    // stored. The caller receives the bitmap, or null when nothing could be opened.
    QuelmContainer* opened = OpenInContainer(QK_OPEN_AUTO_HIDDEN, 0, 0, 0, nullptr, nullptr);
    if (!opened)
        return nullptr;
    HBITMAP bitmap = nullptr;
    opened->RenderCFBitmap(bitmap, width, height);
    opened->bSetNeverWriteToDisk(1);
    delete opened;
    pSetContainerOpenedTo(nullptr);
    return bitmap;
}

// Two routes: with an application window, that window is asked to open the file and answers with a
// window handle; without one, the object opens itself through OpenInContainer. The URL request
// belongs to the second route only.
void QuelmFileContainer::Open(int method, int viewType, int showIcons, int showText, RECT* rect)
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmContainer* parent = pGetParentContainer();
    HWND application = resources ? resources->hwndGetAppWindow() : nullptr;
    if (application) {
        SetStateFlagOn(QUELM_STATE_OPEN);
        std::string file = FileOf(this);
        // SendMessage returns only after the command has been handled, so the pointer into the
        // local string stays valid for as long as the receiver is working on it.
        const LRESULT answer =
            SendMessageA(application, WM_COMMAND, kCmdOpenInFrame, reinterpret_cast<LPARAM>(file.c_str()));
        // With a replacing parent the answer is not looked up, no link is made and the open bit
        // stays on.
        if (parent && parent->bGetReplaceOnOpening() == 1)
            return;
        HWND window = reinterpret_cast<HWND>(answer);
        QuelmContainerMgr* containers = pGetQuelmContainerMgr();
        // The answer is only a number until IsWindow confirms it. If no container belongs to it,
        // the open bit set above is taken back.
        QuelmContainer* opened = (window && IsWindow(window) && containers) ? containers->ContainerFromWindow(window) : nullptr;
        if (opened) {
            opened->pSetObjectOpenedFrom(this);
            pSetContainerOpenedTo(opened);
        } else {
            SetStateFlagOff(QUELM_STATE_OPEN);
        }
        return;
    }
    // Only the two replacing methods pass the parent. OpenInContainer deletes a replaced container
    // only after the call has returned, which is why this object can still be asked for its URL
    // below.
    OpenInContainer(method, viewType, showIcons, showText, rect,
                    (method == QK_OPEN_REPLACE_PARENT || method == QK_OPEN_REPLACE_CONNECTED) ? parent : nullptr);
    char url[kText] = {};
    GetURL(url);
    if (url[0]) {
        if (QuelmRequestMgr* requests = pGetQuelmRequestMgr())
            requests->Request(reinterpret_cast<LONG_PTR>(url), reinterpret_cast<LONG_PTR>(this));
    }
}

int QuelmFileContainer::Erase()
{
    std::string file = FileOf(this);
    QuelmSessionMgr* session = pGetSessionMgr();
    if (QuelmContainer* sessionContainer = session ? session->pGetSessionContainer() : nullptr) {
        // A container still showing this file goes first, because deleting it later could write
        // the file again. The link is cleared before the delete, so it does not dangle.
        if (QuelmContainer* shown = sessionContainer->ContainerFromOpenedFile(file.data())) {
            if (pGetContainerOpenedTo() == shown)
                pSetContainerOpenedTo(nullptr);
            delete shown;
        }
    }
    for (int tries = 0; tries < kEraseRetries; ++tries) {
        if (DeleteFileA(file.c_str()))
            break;
        QuelmExceptionMgr* exceptions = pGetQuelmExceptionMgr();
        char empty[1] = {};
        // Only the answer 4 leads to another attempt; a missing exception manager or any other
        // answer ends the loop at once.
        if (!exceptions || exceptions->HandleError(static_cast<int>(GetLastError()), file.data(), empty) != 4)
            break;
    }
    return 0;
}

// With a name, that path is the target as given. Without one, the target is built from the title
// in the file's own directory: title "Quarterly Report.flr" gives the base "Quarterl" and the
// extension ".flr". Returns 0 when renamed or already right, -1 on failure.
int QuelmFileContainer::ChangeFile(char* name)
{
    const std::string file = FileOf(this);
    std::string target;
    if (name) {
        target = name;
    } else {
        const std::string title = TitleOf(this);
        std::string base = title.substr(0, title.find('.'));
        // The base is cut to eight characters and the extension to a dot plus three. Cleaning
        // follows the cutting, so the base can end up shorter than eight: "A/B: Notes" is cut to
        // "A/B: Not" and cleaned to "AB Not".
        if (base.size() > 8)
            base.resize(8);
        std::string extension;
        if (size_t dot = title.find('.'); dot != std::string::npos)
            extension = title.substr(dot, 4);
        else if (size_t fileDot = file.find('.'); fileDot != std::string::npos)
            extension = file.substr(fileDot, 4);
        base = Clean(base);
        extension = Clean(extension);
        if (!extension.empty() && extension[0] != '.')
            extension.clear();
        const std::string candidate = base + extension;
        const size_t slash = file.rfind('\\');
        const std::string current = slash == std::string::npos ? file : file.substr(slash + 1);
        // This must come before the search for a unique name: the folder's own file occupies the
        // candidate, so the search would move it to a different name for no reason.
        if (SameIgnoringCase(candidate, current)) {
            SetStyleFlagOn(QUELM_STYLE_PLACED);
            return 0;
        }
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        if (!resources)
            return -1;
        const std::string directory = slash == std::string::npos ? std::string() : file.substr(0, slash + 1);
        char unique[QK_PATH_SIZE] = {};
        resources->MakeUniqueName(directory.c_str(), base.c_str(), extension.c_str(), unique);
        if (!unique[0])
            return -1;  // every name there is taken
        target = unique;
    }
    // A name that differs only in case counts as the same, so no rename takes place and the call
    // still succeeds.
    if (SameIgnoringCase(target, file))
        return 0;
    // MoveFileA fails when the target exists. The object takes the new path only after the move
    // succeeded, so on failure it still names the file that is on disk.
    if (!MoveFileA(file.c_str(), target.c_str()))
        return -1;
    SetFile(target.data());
    return 0;
}

std::string QuelmFileContainer::NewFolderPath(QuelmContainer* container)
{
    // Cuts the container's file down to its directory, keeping the backslash: "C:\Docs\MAIN.FLR"
    // has its last backslash at index 7 and is resized to 8 characters, "C:\Docs\". An empty
    // result of this method tells CreateFromTemplate to give up.
    std::string directory = FileOf(container);
    if (size_t slash = directory.rfind('\\'); slash != std::string::npos)
        directory.resize(slash + 1);
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources)
        return std::string();
    char unique[QK_PATH_SIZE] = {};
    resources->MakeUniqueName(directory.c_str(), "FOLDER", ".FLR", unique);
    return unique;
}

// Copies the template's file under a new unique name and makes a folder object for it in the
// target. A null result is not always a failure: the 0x400 style also returns null after opening
// the new folder.
QuelmObject* QuelmFileContainer::CreateFromTemplate(QuelmContainer* target, QuelmObject*)
{
    const std::string path = NewFolderPath(target);
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    if (path.empty() || !factory)
        return nullptr;
    QuelmObject* made = factory->NewObject(QK_CLASSID_FILE_CONTAINER, "", target, nullptr);
    auto* folder = dynamic_cast<QuelmFileContainer*>(made);
    // The factory returns a general object. One of another class, or null, is discarded before any
    // file has been copied.
    if (!folder) {
        delete made;
        return nullptr;
    }
    const std::string source = FileOf(this);
    if (QuelmFileMgr* files = pGetQuelmFileMgr())
        files->QuelmCopyFile(source.c_str(), path.c_str());
    else
        CopyFileA(source.c_str(), path.c_str(), FALSE);
    QkNameNewFolder(folder, path, target);
    // With this style the new folder appears directly as an opened container at the drop point,
    // and the object that opened it is not kept.
    if (nGetStyle() & 0x400) {
        if (QuelmContainer* opened = folder->OpenInContainer(QK_OPEN_AT_DROP_POINT, 0, 0, 0, nullptr, nullptr))
            opened->SetStyleFlagOn(QUELM_STYLE_PLACED);
        delete folder;
        return nullptr;
    }
    // Opens the new folder once, hidden, and deletes it straight away. Opening gives the container
    // this object's new title, and unlike CreateThumbnail no never-write mark is set, so the
    // deletion may store it.
    if (QuelmContainer* opened = folder->OpenInContainer(QK_OPEN_AUTO_HIDDEN, 0, 0, 0, nullptr, nullptr)) {
        delete opened;
        folder->pSetContainerOpenedTo(nullptr);
    }
    return folder;
}

// Toggles the folder. Expanding fills a hidden container from the file and clones its children
// into the parent as rows right after this object, one tree level deeper. That container must stay
// alive, since every row points back to its original in it. The flag matters only when collapsing.
void QuelmFileContainer::ExpandCollapse(int flag)
{
    QuelmContainer* parent = pGetParentContainer();
    if (!parent)
        return;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (!(nGetState() & QUELM_STATE_EXPANDED)) {
        QuelmSessionMgr* session = pGetSessionMgr();
        QuelmContainer* sessionContainer = session ? session->pGetSessionContainer() : nullptr;
        auto* store = sessionContainer ? new (std::nothrow)
                                             QuelmContainer(QK_CLASSID_CONTAINER, sessionContainer, nullptr, session)
                                       : nullptr;
        if (!store) {
            SetCursor(previous);
            return;
        }
        std::string file = FileOf(this);
        store->LoadHeader(file.data());
        store->nSetWindowType(QK_WINDOW_NONE);
        // The sort settings come from the parent, so the rows appear in the same order as the view
        // around them.
        store->nSetSortType(parent->nGetSortType());
        store->bSetSortAscending(parent->bGetSortAscending());
        store->Fill(nullptr);
        store->nSetSortType(parent->nGetSortType());
        store->SortChildren(1);
        store->pSetTreeObject(this);
        QuelmObject* after = this;
        for (QuelmObject* child = store->pGetFirstChild(); child; child = child->pGetNextSibling()) {
            QuelmObject* copy = child->Clone(parent, after);
            if (!copy)
                break;
            copy->nSetTreeLevel(nGetTreeLevel() + 1);
            copy->SetStyleFlagOff(QUELM_STYLE_PLACED);
            if (copy->IsExpandable())
                copy->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
            else
                copy->SetStyleFlagOff(QUELM_STYLE_EXPANDABLE);
            // CollapseRows finds the hidden container through this link, by asking the original
            // for its parent. Moving "after" along keeps the clones in order: A, B, C rather than
            // C, B, A.
            copy->pSetTreeObject(child);
            after = copy;
        }
        if (store->pGetFirstChild()) {
            SetStateFlagOn(QUELM_STATE_EXPANDED);
        } else {
            SetStateFlagOff(QUELM_STATE_EXPANDED);
            // Nothing to show: the store is not kept.
            store->bSetNeverWriteToDisk(1);
            delete store;
        }
    } else {
        SetStateFlagOff(QUELM_STATE_EXPANDED);
        CollapseRows(this, flag);
    }
    parent->ArrangeChildren(parent->nGetViewType() == QK_VIEW_DOCKING_FRAME ? 0 : 1, 0, 0, 0);
    parent->RequestPaint(2, QK_PAINT_FULL, nullptr, nullptr);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

namespace {

void CollapseRows(QuelmObject* folder, int flag)
{
    // The rows of a folder are the following siblings with a greater tree level. With the folder
    // at 1 and siblings at 2, 3, 3, 2, 1, the first four are removed and the last 1 ends the loop.
    // The next sibling is fetched afresh each time because the previous row has been deleted.
    QuelmContainer* store = nullptr;
    const int level = folder->nGetTreeLevel();
    QuelmContainerMgr* containers = folder->pGetQuelmContainerMgr();
    while (QuelmObject* row = folder->pGetNextSibling()) {
        if (row->nGetTreeLevel() <= level)
            break;
        // Must be read before the row is deleted; the first row with a tree object is enough, as
        // all direct rows come from one container.
        if (!store && row->pGetTreeObject())
            store = row->pGetTreeObject()->pGetParentContainer();
        if (row->nGetState() & QUELM_STATE_EXPANDED) {
            // Clearing the bit before the delete keeps the row's destructor from collapsing a
            // second time. The recursion removes the deeper rows and their own hidden container
            // first. With a non-zero flag, a clone of each such row is put on the resynch list.
            row->SetStateFlagOff(QUELM_STATE_EXPANDED);
            CollapseRows(row, flag);
            QuelmContainer* resynch = containers ? containers->pGetResynchList() : nullptr;
            if (flag && resynch)
                row->Clone(resynch, nullptr);
        }
        delete row;
    }
    // Deleted after the rows, whose tree objects live in it. The comparison protects the parent
    // itself in case a row's tree object belongs to it.
    if (store && store != folder->pGetParentContainer()) {
        store->bSetNeverWriteToDisk(1);
        delete store;
    }
}

}  // namespace

int QuelmFileContainer::PrepDrag(HWND window, USHORT keys, POINT* point)
{
    QuelmContainer* parent = pGetParentContainer();
    // Minus one refuses the drag before the base class is asked.
    if (!parent || AmIOperable(0x40) == 0x40 || parent->nGetViewType() == QK_VIEW_TABS)
        return -1;
    return QuelmObject::PrepDrag(window, keys, point);
}

// For a page dragged out of a tabbed view, shows the outline of the window it would become,
// starting from a 200 by 200 rectangle at the hot spot. Any other drag gets the base class's
// feedback.
LONG QuelmFileContainer::GiveFeedback(ULONG effect, HDC dc, int x, int y)
{
    QuelmContainer* parent = pGetParentContainer();
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!parent || parent->nGetViewType() != QK_VIEW_TABS || !drags || !resources)
        return QuelmObject::GiveFeedback(effect, dc, x, y);
    HWND application = resources->hwndGetAppWindow();
    drags->nSetOutlineKind(2);
    drags->hwndSetDockingWindow(application);
    POINT corner = *drags->ptGetCurrentPosition();
    corner.x += drags->nGetHotSpotX();
    corner.y += drags->nGetHotSpotY();
    if (application)
        ScreenToClient(application, &corner);
    RECT outline{corner.x, corner.y, corner.x + 200, corner.y + 200};
    RECT shown = *parent->rcGetRecommendedImageArea(QK_POSITION_CHILD, &outline, QK_VIEW_LIST, 1, 1);
    if (application) {
        POINT topLeft{shown.left, shown.top};
        ClientToScreen(application, &topLeft);
        // The area was computed in the application window's client coordinates, but the outline is
        // drawn on the screen. If the client origin is at (100, 50), a corner at (30, 40) maps to
        // (130, 90) and the rectangle shifts by (100, 50).
        OffsetRect(&shown, topLeft.x - shown.left, topLeft.y - shown.top);
    }
    drags->ShowDragOutline(&shown);
    return 202;
}

// Tears a page out of a tabbed view: a new MDI child window is filled from the same file at the
// drag outline, then the page is removed from the tabs unless it is the only one. Returns -1 when
// the drop would change nothing.
int QuelmFileContainer::DropThisObject(HWND window, USHORT keys, POINT* point)
{
    QuelmContainer* parent = pGetParentContainer();
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    if (!parent || parent->nGetViewType() != QK_VIEW_TABS || !drags)
        return QuelmObject::DropThisObject(window, keys, point);
    QuelmContainer* dropContainer = drags->pGetDropContainer();
    // Dropping on the page itself, its tabbed view, that view's parent or the container the page
    // opened does not count as tearing it out.
    if (drags->pGetTargetObject() == this || dropContainer == parent ||
        (dropContainer && dropContainer == parent->pGetParentContainer()) ||
        (dropContainer && dropContainer == pGetContainerOpenedTo()))
        return -1;
    QuelmSessionMgr* session = pGetSessionMgr();
    QuelmContainer* sessionContainer = session ? session->pGetSessionContainer() : nullptr;
    auto* page = sessionContainer ? new (std::nothrow)
                                        QuelmContainer(QK_CLASSID_CONTAINER, sessionContainer, nullptr, session)
                                  : nullptr;
    if (!page)
        return 1;
    std::string file = FileOf(this);
    page->LoadHeader(file.data());
    RECT outline = *drags->rcGetOutline();
    page->rcSetImageArea(&outline);
    page->nSetWindowType(QK_WINDOW_MDI_CHILD);
    page->nSetBorderStyle(8);
    page->nSetPositionMethod(QK_POSITION_MDI_CHILD);
    // The control ID moves over to the new window and is zeroed here, so the two never share it.
    page->nSetControlID(nGetControlID());
    nSetControlID(0);
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    HWND application = resources ? resources->hwndGetAppWindow() : nullptr;
    HWND client = application ? FindWindowExA(application, nullptr, "MDIClient", nullptr) : nullptr;
    page->CreateObjectWindow(client, 0, nullptr);
    page->Fill(nullptr);
    page->ArrangeChildren(1, 0, 0, 0);
    page->InitializeContainer();
    page->Show(1, 1);
    // The pages shown and selected below may delete the container opened to.
    const QkLiveRef<QuelmContainer> openedTo(pGetLiveContainerOpenedTo());
    if (QuelmContainer* opened = openedTo.Get())
        page->nSetRestrictedOp(opened->nGetRestrictedOp());
    if (client && page->hwndGetObject()) {
        BOOL maximized = FALSE;
        SendMessageA(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximized));
        if (maximized)
            ShowWindow(page->hwndGetObject(), SW_MAXIMIZE);
        SendMessageA(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(page->hwndGetObject()), 0);
    }
    // A page that is alone stays in the tabbed view. Otherwise it is marked as not shown before
    // arranging and painting, while it remains linked so that its neighbours can still be found
    // for the selection.
    if (parent->nGetTotalObjects() > 1 || (pGetNextSibling() || pGetPreviousSibling())) {
        SetStateFlagOn(QUELM_STATE_NOTSHOWN);
        parent->ArrangeChildren(1, 0, 0, 0);
        parent->Paint(QK_PAINT_ERASE, nullptr, nullptr);
        QuelmObject* next = pGetNextSibling() ? pGetNextSibling() : pGetPreviousSibling();
        if (next)
            parent->SelectSingleObject(next, 0, 0);
        // Asked again rather than remembered from above, since selecting the neighbour may have
        // deleted it.
        if (QuelmContainer* opened = openedTo.Get()) {
            opened->bSetNeverWriteToDisk(1);
            pSetContainerOpenedTo(nullptr);
            delete opened;
        }
        // The page leaves the paged view once this drop has been handled.
        auto* holder = new (std::nothrow) QuelmContainer(QK_CLASSID_CONTAINER, nullptr, nullptr, session);
        if (holder) {
            // This object cannot delete itself while its own method is running. It is moved into a
            // parentless holder instead, and the holder takes it along when it is deleted. The old
            // sibling link is cleared before it joins the new list.
            RemoveFromLinkedList();
            pSetParentContainer(holder);
            pSetPreviousSibling(nullptr);
            AddToLinkedList(0);
            holder->bSetNeverWriteToDisk(1);
            DeleteAfterReturn(holder);
        }
    }
    return 1;
}

LONG QuelmFileContainer::Drop(QuelmObject*, ULONG, POINT* point, ULONG*)
{
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    QuelmObject* dragged = drags ? drags->pGetDraggedObject() : nullptr;
    if (!dragged || WillIAcceptTheDraggedObjects() == 0)
        return 0;
    // These objects carry a message rather than content: it is sent to the parent's window with
    // its two parameters, and nothing is copied into the folder.
    if (dragged->nGetClassID() == QK_CLASSID_ATTRIBUTE
        || (dragged->nGetClassID() == QK_CLASSID_PUSH_BUTTON && dragged->nGetResponderMessage() == 0x468)) {
        QuelmContainer* parent = pGetParentContainer();
        HWND window = parent ? parent->hwndGetPaintWindow() : nullptr;
        SendMessageA(window, dragged->nGetResponderMessage(), static_cast<WPARAM>(dragged->lGetResponderParam1()),
                     static_cast<LPARAM>(dragged->lGetResponderParam2()));
        return 0;
    }
    // Minus one stands for "no position" and is left alone by the scroll correction below.
    // Otherwise a point at 120 with a hot spot of 20 gives 100, and a layout scrolled by 50 turns
    // that into 150.
    POINT drop{point ? point->x - drags->nGetHotSpotX() : -1, point ? point->y - drags->nGetHotSpotY() : -1};
    SetStateFlagOff(QUELM_STATE_OPEN);
    QuelmSessionMgr* session = pGetSessionMgr();
    QuelmContainer* sessionContainer = session ? session->pGetSessionContainer() : nullptr;
    auto* layout = sessionContainer ? new (std::nothrow)
                                          QuelmContainer(QK_CLASSID_CONTAINER, sessionContainer, nullptr, session)
                                    : nullptr;
    if (!layout)
        return 0;
    std::string file = FileOf(this);
    layout->LoadHeader(file.data());
    layout->Fill(nullptr);
    layout->nSetWindowType(QK_WINDOW_NONE);
    if (nGetClassID() == QK_CLASSID_FILE_DIRECTORY)
        layout->bSetMappedToDirectory(1);
    QuelmContainer* source = drags->pGetSourceParent();
    // The marks have to be set before CopyMoveMarkedChildren, which works on the marked objects of
    // the source.
    if (source)
        source->MarkDraggedObjects(1);
    if (drop.x != -1)
        drop.x += layout->nGetHscrollPos();
    if (drop.y != -1)
        drop.y += layout->nGetVscrollPos();
    SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
    RequestPaint(2, 0, nullptr, nullptr);
    if (source)
        source->CopyMoveMarkedChildren(layout, nullptr, drags->nGetOperation(), drop.x, drop.y, 0, nullptr);
    // The opposite of the other temporary containers: writing is explicitly allowed, so that the
    // deletion stores the layout with the dropped objects in the folder's file.
    layout->bSetNeverWriteToDisk(0);
    delete layout;
    return 0;
}

// Splits the path into name and directory: "C:\Docs\FOLDER1.FLR" gives "FOLDER1.FLR" and
// "C:\Docs\".
void QkNameNewFolder(QuelmObject* folder, const std::string& path, QuelmContainer* target)
{
    const size_t slash = path.rfind('\\');
    // Without a backslash rfind returns npos, and npos + 1 wraps to 0, so the whole path becomes
    // the name and the directory is empty.
    std::string name = path.substr(slash + 1);
    std::string directory = path.substr(0, slash + 1);
    folder->SetFile(name.data());
    folder->nSetUseDefaultPaths(1);
    folder->SetWorkingDirectory(directory.data());
    char empty[1] = {};
    folder->SetImageFile(empty);
    folder->AssignImage();
    // Without a resource manager the folder keeps the title it had.
    if (QuelmResourceMgr* resources = folder->pGetQuelmResourceMgr()) {
        char title[QK_TITLE_SIZE] = {};
        resources->MakeUniqueTitle(target, "Folder", title);
        folder->SetTitle(title);
    }
}
