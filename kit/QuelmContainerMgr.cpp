/*
 * Tracks the focused object and builds and deletes three containers: the object cache, the global
 * history and the list used while resynchronising. The cache is a tree of root, kind and entry,
 * with two maps beside it that lead from an object to its entries and from an entry back to its
 * object. Resynchronising takes two calls: RequestResynch marks the containers that show a file,
 * and ResynchRequestedContainers later clears each mark and rebuilds its container. A new history
 * entry is written to disk first and then goes through the same marking. Point lookups and the
 * keyboard selection timer both resolve windows through ContainerFromWindow.
 */
#include "kit/QuelmContainerMgr.h"

#include "kit/QuelmContainer.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmTextUtil.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmVocabulary.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <new>
#include <string>

namespace {

// A plain container for the object caches; null (and nothing left behind) when the
// factory cannot make one.
QuelmContainer* NewCacheContainer(QuelmInstantiationMgr* factory, QuelmContainer* parent)
{
    QuelmObject* made = factory->NewObject(QK_CLASSID_CONTAINER, "", parent, nullptr);
    QuelmContainer* container = QkAsContainer(made);
    // Covers an object of another type as well as a failed creation; deleting null does nothing,
    // so no separate test is needed.
    if (!container)
        delete made;
    return container;
}

constexpr int kClassNameSize = 146;
constexpr int kTextSize = QK_STRING_COPY_SIZE;
constexpr int kExtendedSelectionBlink = 500;
// Must equal the initial value of m_uExtendedSelectionTimer, or mode 1 would take a timer as
// already running and never start one. Timer numbers stored by this class are zero or more as int,
// so they cannot collide with it.
constexpr UINT kNoTimer = 0xFFFFFFFF;

// A window whose class name holds one of the kit's names keeps an object in word 0: the
// kit's seven classes and the hosts' variants of them (the host's frame among them). What
// word 0 holds is trusted only once it is known as a live object.
bool IsObjectWindowClass(HWND window)
{
    char name[kClassNameSize] = {};
    if (GetClassNameA(window, name, sizeof name) <= 0)
        return false;
    name[sizeof name - 1] = '\0';
    const std::string upper = QuelmTextUtil::Upper(name);
    // A substring match on the upper-cased name lets variants through: "HostQuelmObjectFrame"
    // contains QUELMOBJECT and counts.
    for (const char* kit : {"QUELMCONTAINER", "QUELMTOOLBAR", "QUELMOBJECT"}) {
        if (upper.find(kit) != std::string::npos)
            return true;
    }
    return false;
}

// Returns a copy, so the name stays usable after the object has been reloaded or deleted.
std::string FileOf(QuelmObject* object)
{
    char buffer[kTextSize] = {};
    object->GetFile(buffer);
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// Two file names name the same file; an empty name names none.
bool SameFile(const std::string& a, const std::string& b)
{
    // Compares text without regard to case and does not resolve paths: "kit\Main.flr" matches
    // "KIT\main.flr" but not "Main.flr".
    return !a.empty() && !b.empty() && lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

}  // namespace

QuelmContainerMgr::QuelmContainerMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

// The two cache maps are members and outlive this body, so ForgetCacheEntry can still be called
// while the cache root is being deleted.
QuelmContainerMgr::~QuelmContainerMgr()
{
    // Each is taken out of its slot before it goes, so that its destructor finds the
    // manager no longer holding it.
    for (QuelmContainer** slot : {&m_pGlobalHistory, &m_pResynchList, &m_pCacheRoot}) {
        QuelmContainer* container = *slot;
        *slot = nullptr;
        delete container;
    }
}

void QuelmContainerMgr::SetFocusedObject(QuelmObject* object, int notify)
{
    if (object) {
        // A container answers for its own focusability, any other object goes by its parent; an
        // object without a parent passes.
        QuelmContainer* asContainer = QkAsContainer(object);
        QuelmContainer* parent = object->pGetParentContainer();
        if (asContainer ? !asContainer->bGetFocusable() : (parent && !parent->bGetFocusable()))
            return;
    }
    // Null just clears the pointer: the previous object gets no message and no flag change,
    // whatever notify says.
    if (!object) {
        m_pFocusedObject = nullptr;
        return;
    }
    if (object == m_pFocusedObject)
        return;
    QuelmObject* previous = m_pFocusedObject;
    // The previous object is told while m_pFocusedObject still names it; the new one is told after
    // the switch. Handlers that call GetFocusedObject depend on this order. LPARAM carries the
    // object gaining the focus in both messages.
    if (previous) {
        if (notify)
            previous->MessageProc(previous->hwndGetObject(), WM_KILLFOCUS, 0, reinterpret_cast<LPARAM>(object));
        else
            previous->SetStateFlagOff(QUELM_STATE_FOCUS);
    }
    m_pFocusedObject = object;
    // The current object of the object's own container, or of its parent.
    QuelmContainer* owner = QkAsContainer(object);
    if (!owner)
        owner = object->pGetParentContainer();
    if (owner)
        owner->pSetCurrentObject(object);
    if (notify)
        object->MessageProc(object->hwndGetObject(), WM_SETFOCUS, 0, reinterpret_cast<LPARAM>(object));
    else
        object->SetStateFlagOn(QUELM_STATE_FOCUS);
}

// Compares addresses without touching the container, so it can be called from a destructor. A
// forgotten history or cache root is created anew by the next addition that needs it.
void QuelmContainerMgr::ForgetContainer(QuelmContainer* container)
{
    if (!container)
        return;
    if (m_pGlobalHistory == container)
        m_pGlobalHistory = nullptr;
    else if (m_pResynchList == container)
        m_pResynchList = nullptr;
    else if (m_pCacheRoot == container)
        m_pCacheRoot = nullptr;
}

QuelmContainer* QuelmContainerMgr::pGetCacheContainer(int kind)
{
    if (!m_pCacheRoot)
        return nullptr;
    // The kind is stored as the control ID of a direct child of the root, so the walk is as long
    // as the number of kinds.
    for (QuelmObject* child = m_pCacheRoot->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (child->nGetControlID() == static_cast<UINT>(kind)) {
            if (QuelmContainer* container = QkAsContainer(child))
                return container;
        }
    }
    return nullptr;
}

QuelmObject* QuelmContainerMgr::FindCacheEntry(QuelmContainer* kindContainer, QuelmObject* object)
{
    if (!kindContainer || !object)
        return nullptr;
    // The map narrows the search to this object's own entries, normally one per kind, however many
    // entries the kind holds.
    auto found = m_cacheEntries.find(object);
    if (found == m_cacheEntries.end())
        return nullptr;
    for (QuelmObject* entry : found->second) {
        // The parent tells the kinds apart. Checking the responder too means an entry that has
        // been detached from the object no longer matches.
        if (entry->pGetParentContainer() == kindContainer && entry->pGetResponderObject() == object)
            return entry;
    }
    return nullptr;
}

QuelmObject* QuelmContainerMgr::pGetCacheEntry(QuelmObject* object, int kind)
{
    return object ? FindCacheEntry(pGetCacheContainer(kind), object) : nullptr;
}

void QuelmContainerMgr::ForgetCacheEntry(QuelmObject* entry)
{
    // Every dying object comes through here, so an empty cache is left at once. The entry serves
    // only as a key and is not dereferenced.
    if (m_cachedObjectOf.empty())
        return;
    auto of = m_cachedObjectOf.find(entry);
    if (of == m_cachedObjectOf.end())
        return;
    auto entries = m_cacheEntries.find(of->second);
    if (entries != m_cacheEntries.end()) {
        std::vector<QuelmObject*>& list = entries->second;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] == entry) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        // Empty lists are dropped, so an object found in m_cacheEntries has at least one entry.
        // The reverse mapping goes last because its value was needed to find the list.
        if (list.empty())
            m_cacheEntries.erase(entries);
    }
    m_cachedObjectOf.erase(of);
}

int QuelmContainerMgr::AddObjectToCache(QuelmObject* object, int kind)
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    if (!object || !factory)
        return 0;
    if (!m_pCacheRoot && !(m_pCacheRoot = NewCacheContainer(factory, nullptr)))
        return 0;
    QuelmContainer* kindContainer = pGetCacheContainer(kind);
    if (!kindContainer) {
        if (!(kindContainer = NewCacheContainer(factory, m_pCacheRoot)))
            return 0;
        // Without this ID pGetCacheContainer would not find the container again, and each addition
        // would create another one for the same kind.
        kindContainer->nSetControlID(static_cast<UINT>(kind));
    }

    // The oldest cached container gives way once the kind is over its cap. Its own
    // entry goes, never one that the same object has under another kind.
    if (kind == QUELM_CACHE_CONTAINERS && kindContainer->nGetTotalObjects() > m_nMaxCachedContainers) {
        // The first child counts as the oldest. The test runs before the new entry is added: with
        // the default limit of 4, a total of 4 passes and a total of 5 removes one.
        QuelmObject* oldest = kindContainer->pGetFirstChild();
        if (oldest && oldest->pGetResponderObject())
            delete oldest;
    }

    // Looked up after the removal above, so that an entry just deleted cannot be returned.
    QuelmObject* entry = FindCacheEntry(kindContainer, object);
    if (entry) {
        // A repeated addition only raises the count; the title, file and URL copied at the first
        // one are not refreshed.
        entry->IncrementReference();
        return entry->GetReferenceCount();
    }
    entry = factory->NewObject(QK_CLASSID_FILE, "", kindContainer, nullptr);
    if (!entry)
        return 0;
    object->SetStateFlagOn(QUELM_STATE_AUTOOPENED);
    // The responder and both maps must be set together: FindCacheEntry needs the responder and the
    // first map, ForgetCacheEntry needs the second.
    entry->pSetResponderObject(object);
    m_cacheEntries[object].push_back(entry);
    m_cachedObjectOf[entry] = object;
    char text[1024] = {};
    object->GetTitle(text);
    text[sizeof text - 1] = '\0';
    entry->SetTitle(text);
    object->GetFile(text);
    text[sizeof text - 1] = '\0';
    entry->SetFile(text);
    object->GetURL(text);
    text[sizeof text - 1] = '\0';
    entry->SetURL(text);
    return entry->GetReferenceCount();
}

int QuelmContainerMgr::RemoveObjectFromCache(QuelmObject* object, int kind)
{
    if (!object)
        return 0;
    QuelmObject* entry = FindCacheEntry(pGetCacheContainer(kind), object);
    if (!entry)
        return 0;
    // While uses remain, both the entry and the object stay. Otherwise this call deletes the
    // object itself, so the caller must not use it after a result of 0 that came from a last
    // release.
    if (entry->DecrementReference() != 0)
        return entry->GetReferenceCount();
    // The entry goes first; the object's destructor then removes the entries it has
    // under other kinds.
    entry->pSetResponderObject(nullptr);
    delete entry;
    delete object;
    return 0;
}

int QuelmContainerMgr::DeleteObjectFromCache(QuelmObject* object)
{
    if (!m_pCacheRoot || !object)
        return 0;
    auto found = m_cacheEntries.find(object);
    if (found == m_cacheEntries.end())
        return 0;
    // The first entry in the order of the kinds.
    for (QuelmObject* kind = m_pCacheRoot->pGetFirstChild(); kind; kind = kind->pGetNextSibling()) {
        // A child that is not a container gives null here, which FindCacheEntry answers with null,
        // so it is skipped. Returning right after the deletion leaves the object's entries under
        // later kinds in place.
        if (QuelmObject* entry = FindCacheEntry(QkAsContainer(kind), object)) {
            delete entry;
            return 1;
        }
    }
    return 0;
}


QuelmContainer* QuelmContainerMgr::ContainerFromWindow(HWND window)
{
    // The class is checked before the window's object is read, because other windows may keep
    // unrelated data in that place.
    if (!window || !IsWindow(window) || !IsObjectWindowClass(window))
        return nullptr;
    QuelmObject* object = QkWindowObject(window);
    return object ? QkAsContainer(object) : nullptr;
}

HWND QuelmContainerMgr::ChildWindowFromPoint(HWND window, POINT point)
{
    if (!IsWindow(window))
        return window;
    // Windows nest only so deep; the bound keeps a broken parent chain from looping.
    for (int depth = 0; depth < 256; ++depth) {
        // Each level converts the original screen point afresh, since client coordinates hold for
        // one window only.
        POINT local = point;
        ScreenToClient(window, &local);
        // The leading :: selects the Win32 function; without it this method would call itself.
        // Win32 returns null for a point outside the window and the window itself when no child
        // lies there, and both end the descent.
        HWND child = ::ChildWindowFromPoint(window, local);
        if (!child || child == window)
            break;
        window = child;
    }
    return window;
}

QuelmContainer* QuelmContainerMgr::ContainerFromPoint(POINT* point)
{
    if (!point)
        return nullptr;
    HWND window = WindowFromPoint(*point);
    if (window && IsWindowVisible(window))
        window = ChildWindowFromPoint(window, *point);
    return ContainerFromWindow(window);
}

int QuelmContainerMgr::nSetKeyboardExtendedSelectionMode(int mode)
{
    // The mode is stored and returned even when no timer can be started.
    m_nKeyboardExtendedSelectionMode = mode;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (mode == 1) {
        // A running timer is kept, so repeating mode 1 does not start a second one.
        if (m_uExtendedSelectionTimer != kNoTimer || !resources)
            return mode;
        // The focused window's object: a kit window by its word 0, any other window
        // (a control of an object) through the registry of object windows.
        HWND focus = GetFocus();
        QuelmContainer* container = nullptr;
        if (focus && IsObjectWindowClass(focus)) {
            container = ContainerFromWindow(focus);
        } else if (focus) {
            QuelmObject* object = QkRegisteredObject(focus);
            container = QkIsLiveObject(object) ? QkAsContainer(object) : nullptr;
        }
        if (container) {
            const int timer = resources->CreateObjectTimer(container, kExtendedSelectionBlink);
            // A negative number means no timer was made. The field then keeps kNoTimer, and a
            // later call with mode 1 tries again.
            if (timer >= 0)
                m_uExtendedSelectionTimer = static_cast<UINT>(timer);
        }
        return mode;
    }
    if (m_uExtendedSelectionTimer != kNoTimer && resources)
        resources->KillObjectTimer(static_cast<int>(m_uExtendedSelectionTimer));
    m_uExtendedSelectionTimer = kNoTimer;
    return mode;
}

void QuelmContainerMgr::ToggleKeyboardExtendedSelectionMode()
{
    // Any mode other than 0 goes to 0, so 2 becomes 0 and the next toggle gives 1.
    nSetKeyboardExtendedSelectionMode(m_nKeyboardExtendedSelectionMode == 0 ? 1 : 0);
}

QuelmContainer* QuelmContainerMgr::NewSessionContainer(QuelmContainer* parent)
{
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    return factory ? NewCacheContainer(factory, parent) : nullptr;
}

int QuelmContainerMgr::RequestResynch(QuelmContainer* container, char* name)
{
    QuelmContainer* session = pGetSessionContainer();
    if (!session)
        return 0;
    // A given container takes precedence: the name is ignored even if the container's file is
    // empty, and the result is then 0.
    const std::string file = container ? FileOf(container) : std::string(QuelmTextUtil::View(name));
    if (file.empty())
        return 0;
    // An earlier list goes, so that lists never pile up under the session container.
    if (QuelmContainer* earlier = m_pResynchList) {
        // Only the list is replaced. Marks set by earlier requests stay until
        // ResynchRequestedContainers clears them.
        m_pResynchList = nullptr;
        delete earlier;
    }
    QuelmContainer* list = NewSessionContainer(session);
    if (!list)
        return 0;
    // The list lives under the session container as a working aid, so it is kept from being
    // written out with it.
    list->bSetNeverWriteToDisk(1);
    m_pResynchList = list;
    for (QuelmObject* child = session->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        QuelmContainer* other = QkAsContainer(child);
        // The requesting container is left out, as is the new list, which is itself a child of the
        // session. The result is 1 even if nothing matched.
        if (other && other != container && other != list && SameFile(FileOf(other), file))
            other->SetRequestFlagOn(QUELM_REQUEST_RESYNCH);
    }
    return 1;
}

int QuelmContainerMgr::ResynchRequestedContainers()
{
    QuelmContainer* session = pGetSessionContainer();
    // Each round clears one mark; the bound ends a resynch that keeps marking others.
    for (int rounds = m_nContainerCount + 16; session && rounds > 0; --rounds) {
        // With 3 containers counted, at most 19 rounds run. Each search starts again at the first
        // child because the previous Resynch may have changed the children.
        QuelmContainer* marked = nullptr;
        for (QuelmObject* child = session->pGetFirstChild(); child && !marked; child = child->pGetNextSibling()) {
            QuelmContainer* container = QkAsContainer(child);
            if (container && (container->nGetRequest() & QUELM_REQUEST_RESYNCH))
                marked = container;
        }
        if (!marked)
            break;
        // Cleared before the work, so that a mark set again during Resynch survives and gets a
        // round of its own.
        marked->SetRequestFlagOff(QUELM_REQUEST_RESYNCH);
        Resynch(marked);
        // Fetched again because rebuilding a container may have replaced the session container or
        // removed it.
        session = pGetSessionContainer();
    }
    // The list goes after the last round, since ReExpandResynchedTree reads it in every round that
    // rebuilds a tree.
    if (QuelmContainer* list = m_pResynchList) {
        m_pResynchList = nullptr;
        delete list;
    }
    return 1;
}

void QuelmContainerMgr::Resynch(QuelmContainer* container)
{
    // A container with a live tree object is refreshed by closing and reopening that node; any
    // other is reloaded from its file. Painting of the parent is deferred in between, and each
    // DeferPaint needs its EndDeferPaint.
    if (QuelmObject* tree = container->pGetLiveTreeObject()) {
        QuelmContainer* parent = tree->pGetParentContainer();
        if (parent)
            parent->DeferPaint();
        tree->ExpandCollapse(1);
        // Expandability is worked out again between closing and reopening, so a node that has lost
        // its contents stays closed.
        if (tree->IsExpandable())
            tree->SetStyleFlagOn(QUELM_STYLE_EXPANDABLE);
        else
            tree->SetStyleFlagOff(QUELM_STYLE_EXPANDABLE);
        if (tree->nGetStyle() & QUELM_STYLE_EXPANDABLE)
            tree->ExpandCollapse(0);
        if (parent) {
            ReExpandResynchedTree(parent);
            parent->EndDeferPaint(1);
        }
        return;
    }
    // Without a file there is nothing to reload from.
    if (!container->nGetFileStrIndex())
        return;
    // A separate copy, because the container's own file name may change while its header is
    // reloaded.
    std::string file = FileOf(container);
    container->ReLoadHeader(file.data());
    container->Fill(nullptr);
    container->ArrangeChildren(1, 0, 0, 0);
    if (container->nGetWindowType() != QK_WINDOW_NONE) {
        HWND window = container->hwndGetObject();
        // For a child window the caption is taken from the parent window, and it replaces the
        // title that the reload may have set.
        if (container->nGetWindowType() == QK_WINDOW_CHILD && window)
            window = GetParent(window);
        if (window && IsWindow(window)) {
            char title[QK_TITLE_SIZE] = {};
            GetWindowTextA(window, title, sizeof title);
            title[sizeof title - 1] = '\0';
            container->SetTitle(title);
        }
    }
    container->Paint(QK_PAINT_FULL, nullptr, nullptr);
}

void QuelmContainerMgr::ReExpandResynchedTree(QuelmContainer* tree)
{
    if (!tree)
        return;
    for (QuelmObject* child = tree->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        // Checked for each child because an expansion can run code that drops the list.
        if (!m_pResynchList)
            return;
        if (child->nGetState() & QUELM_STATE_EXPANDED)
            continue;
        const std::string file = FileOf(child);
        for (QuelmObject* entry = m_pResynchList->pGetFirstChild(); entry; entry = entry->pGetNextSibling()) {
            if (SameFile(FileOf(entry), file)) {
                // Expanding the child may delete the entry, so it is touched again only if it is
                // still live and still in the list. A used entry is deleted: with two children of
                // the same file and one entry, only the first is expanded.
                const QkLiveRef<QuelmObject> kept(entry);
                child->ExpandCollapse(0);
                if (kept.Get() && m_pResynchList && entry->pGetParentContainer() == m_pResynchList)
                    delete entry;
                // Needed after the deletion, as the loop would otherwise step on from a deleted
                // entry.
                break;
            }
        }
    }
}

void QuelmContainerMgr::OpenGlobalHistory(char* name)
{
    if (m_pGlobalHistory || !pGetSessionMgr())
        return;
    std::string file(QuelmTextUtil::View(name));
    if (file.empty()) {
        char system[QK_PATH_SIZE] = {};
        pGetSessionMgr()->GetSystemPath(system);
        system[sizeof system - 1] = '\0';
        // No separator is added: "C:\app\" gives "C:\app\globhist.flr".
        file = std::string(system) + "globhist.flr";
    }
    auto* history = new (std::nothrow) QuelmContainer(QK_CLASSID_CONTAINER, nullptr, nullptr, pGetSessionMgr());
    if (!history)
        return;
    // Stored before loading, so a nested call during the load stops at the check at the top
    // instead of creating a second history.
    m_pGlobalHistory = history;
    history->SetFile(file.data());
    history->LoadHeader(file.data());
    history->nSetUseDefaultPaths(16);
    history->Fill(nullptr);
    history->nSetViewType(QK_VIEW_NONE);
    history->nSetWindowType(QK_WINDOW_NONE);
}

void QuelmContainerMgr::AddGlobalHistoryObject(QuelmObject* object)
{
    if (!object)
        return;
    if (!m_pGlobalHistory)
        OpenGlobalHistory(nullptr);
    QuelmContainer* history = m_pGlobalHistory;
    if (!history)
        return;
    char title[kTextSize] = {};
    char url[kTextSize] = {};
    object->GetTitle(title);
    object->GetURL(url);
    title[sizeof title - 1] = '\0';
    url[sizeof url - 1] = '\0';
    std::string file = FileOf(object);
    // Skips the history itself, titles already listed and names containing .flr or .FLR. A repeat
    // visit therefore does not move its entry to the front.
    if (SameFile(file, FileOf(history)) || history->ChildObjectFromTitle(title) ||
        file.find(".flr") != std::string::npos || file.find(".FLR") != std::string::npos)
        return;
    QuelmObject* entry = history->InstantiateObject(QK_CLASSID_URL, nullptr, title, file.data());
    // The entry may be gone or moved once InstantiateObject returns, so liveness is tested before
    // its parent is asked for.
    if (entry && QkIsLiveObject(entry) && entry->pGetParentContainer() == history) {
        // The newest comes first.
        entry->RemoveFromLinkedList();
        entry->pSetParentContainer(history);
        entry->AddToLinkedList(1);
        entry->SetStyleFlagOn(QUELM_STYLE_PLACED);
        entry->SetTitle(title);
        entry->SetFile(file.data());
        // An object without a URL is listed under its file name.
        entry->SetURL(url[0] ? url : file.data());
    }
    // Creating the entry may have closed or replaced the history; the old pointer must not be used
    // then.
    if (m_pGlobalHistory != history)
        return;
    // Written before the request, because containers showing this file reload it from disk when
    // they are resynchronised.
    history->StreamOut(nullptr);
    RequestResynch(history, nullptr);
}

void QuelmContainerMgr::SaveGlobalHistory()
{
    // Saves a history that is already open and does not open one.
    if (m_pGlobalHistory)
        m_pGlobalHistory->StreamOut(nullptr);
}
