// Opening a container in a window: a layout or a 3D world, inside a frame layout whose
// view container it takes the place of, or a cached container used again.
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmTextUtil.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmVocabulary.h"

namespace {

constexpr int kCachedContainers = 6;
// Replace tests this state bit to decide whether an old container, or its view, is kept under the
// session instead of being deleted.
constexpr UINT kCachedState = 0x200;
constexpr UINT kAppContainerStyle = 0x2000;
constexpr UINT kNotDraggable = 0x40;

bool IsAbsoluteLocalPath(const std::string& file)
{
    return file.size() >= 3 && file[1] == ':' && file[2] == '\\';
}

// The last dot starts the extension unless a backslash follows it, so "C:\a.b\world" has none.
// Relative names do not count as 3D here. Case does not matter: "C:\w\room.wrl" gives ".WRL".
bool Is3DFileName(const std::string& file)
{
    if (!IsAbsoluteLocalPath(file) || file.size() <= 2)
        return false;
    const size_t dot = file.find_last_of('.');
    if (dot == std::string::npos || file.find('\\', dot) != std::string::npos)
        return false;
    const std::string extension = QuelmTextUtil::Upper(file.substr(dot));
    return extension == ".RWX" || extension == ".WRZ" || extension == ".IV" || extension == ".CGI" ||
           extension == ".WRL";
}

// Searches the whole address, not just its end, so "room.wrl#door" still counts. Only the listed
// spellings match: ".wrl" and ".WRL" are found, ".Wrl" is not.
bool Is3DURL(const std::string& url)
{
    static const char* const kForms[] = {".wrl", ".WRL", ".cgi", ".CGI", ".iv", ".IV", ".rwx", ".RWX", ".WRZ", ".wrz"};
    for (const char* form : kForms) {
        if (url.find(form) != std::string::npos)
            return true;
    }
    return false;
}

// Asking for the type does not use up the stream: the base detection reads the head and seeks
// back, so a later Fill starts at the caller's position.
bool Is3DStream(QuelmStream* stream)
{
    if (!stream)
        return false;
    const ULONG type = stream->uGetFileType();
    return type == 10 || type == 2 || type == 6 || type == 1;
}

// The object opened into a cached container is told it is closed.
void CloseOpenedFrom(QuelmContainer* container)
{
    QuelmObject* from = container->pGetObjectOpenedFrom();
    if (!from)
        return;
    // The flag goes off before the redraw so that Render already sees the closed state. Then both
    // ends of the link are cleared, so neither object points at the other.
    from->SetStateFlagOff(QUELM_STATE_OPEN);
    from->Render(0, nullptr, nullptr);
    from->pSetContainerOpenedTo(nullptr);
    container->pSetObjectOpenedFrom(nullptr);
}

// The new container takes the place of `old`: its window, settings, links and parent.
// `old` is deleted unless it (or its view) is cached, which stays under the session.
void Replace(QuelmContainer* old, QuelmContainer* made, const std::string& url, QuelmContainer* session)
{
    if (HWND window = old->hwndGetObject())
        ShowWindow(window, SW_HIDE);
    made->nSetResponderControlID(old->nGetResponderControlID());
    QkTakeContainerPlace(old, made, QkAsContainer(old->pGetParentContainer()));
    RECT area = *old->rcGetImageArea();
    made->rcSetImageArea(&area);
    // A frame stays a frame in a view's place (a second world opens its frame in place of
    // the first world's view), so that what is inside it finds it and not the frame around.
    made->nSetContainerClassFlags(old->nGetContainerClassFlags() | (made->nGetContainerClassFlags() & QK_CONTAINER_FRAME));
    made->nSetWindowType(old->nGetWindowType());
    made->nSetPositionMethod(old->nGetPositionMethod());
    made->nSetViewType(old->nGetViewType());
    made->nSetShowIcons(old->nGetShowIcons());
    made->nSetShowText(old->nGetShowText());
    made->bSetReplaceOnOpening(old->bGetReplaceOnOpening());
    if (!url.empty()) {
        std::string text = url;
        made->SetURL(text.data());
    }
    made->SetObjectWindowScrollBars();
    made->InitHeaderBar();

    made->Reparent(QkAsContainer(old->pGetParentContainer()), nullptr);

    // A cached container survives: it loses its link to the object it was opened from and moves
    // under the session. The early return keeps it from the delete below.
    if (old->nGetState() & kCachedState) {
        CloseOpenedFrom(old);
        old->Reparent(session, nullptr);
        return;
    }
    QuelmContainer* view = old->pGetViewContainer();
    if (view && (view->nGetState() & kCachedState)) {
        HWND window = view->hwndGetObject();
        // The handle is taken out of the view before the window is destroyed, so the view that is
        // kept does not hold a dead handle.
        view->hwndSetObject(nullptr);
        if (window) {
            SetParent(window, nullptr);
            DestroyWindow(window);
        }
        CloseOpenedFrom(view);
        view->Reparent(session, nullptr);
    }
    // A cached view has moved under the session by now and is no longer a child of the container
    // deleted here. Callers must not use `old` after Replace.
    delete old;
}

}  // namespace

// Opens one container or, with a frame layout, calls itself twice: for the frame, then for the
// content that replaces the frame's view. A single container comes from the cache or the
// instantiation manager, gets a window or takes the place of `replace`, is filled if new, then
// arranged and initialised, and shown if asked. Null means that nothing could be created.
// `replace` may be deleted on the way.
QuelmContainer* QuelmSessionMgr::CreateContainer(int classID, char* className, QuelmContainer* parent,
                                                 HWND parentWindow, char* file, char* url, QuelmStream* stream,
                                                 int windowType, int frameArgument, int classFlags, int showCommand,
                                                 QuelmContainer* replace, char* frameLayout, int frameWindowType,
                                                 int frameArgument9, int cacheCriterion, void* cacheValue)
{
    char empty[] = "";
    if (parent && !parentWindow)
        parentWindow = parent->hwndGetObject();

    // The inner call passes no frame layout, which ends the recursion, and no cache criterion, so
    // the frame is made new. `replace` goes to the frame, not to the content.
    if (frameLayout && frameLayout[0]) {
        QuelmContainer* frame = CreateContainer(QK_CLASSID_CONTAINER, empty, parent, parentWindow, frameLayout, empty,
                                                nullptr, frameWindowType, frameArgument9, classFlags, showCommand,
                                                replace, nullptr, 5, 1, 0, nullptr);
        if (!frame)
            return nullptr;
        frame->InitializeContainer();
        // An application frame is returned as it is: file, url and stream are not opened in it.
        if (frameWindowType == QK_WINDOW_APPLICATION)
            return frame;
        frame->bSetNeverWriteToDisk(1);
        if (QuelmContainer* view = frame->pGetViewContainer()) {
            // New content has no parent and so starts under the session, until Replace moves it to
            // the view's parent. The caller receives the content, or the frame if there is no view
            // or the content could not be made.
            QuelmContainer* content = CreateContainer(QK_CLASSID_CONTAINER, empty, nullptr, view->hwndGetParent(), file, url,
                                                      stream, windowType, frameArgument, classFlags, showCommand, view,
                                                      nullptr, 0, 0, cacheCriterion, cacheValue);
            if (content)
                return content;
        }
        return frame;
    }

    const std::string fileText = file ? std::string(file) : std::string();
    const std::string urlText = url ? std::string(url) : std::string();
    // One match is enough, and the stream is probed only when neither name nor address matched. A
    // 3D match overrides the class ID the caller passed.
    const bool is3D = Is3DFileName(fileText) || Is3DURL(urlText) || Is3DStream(stream);
    if (classID == 0)
        classID = QK_CLASSID_CONTAINER;
    if (is3D)
        classID = QK_CLASSID_3D_CONTAINER;

    QuelmContainer* session = pGetSessionContainer();
    QuelmContainer* container = nullptr;
    bool reused = false;
    // Criterion 0 skips the cache. After a hit, creation, path setup and Fill are all left out, so
    // the container keeps what it holds.
    if (cacheCriterion != 0 && m_pContainerMgr) {
        if (QuelmContainer* cache = m_pContainerMgr->pGetCacheContainer(kCachedContainers)) {
            QuelmObject* entry = cache->ChildObjectFromSearchCriteria(cacheCriterion, cacheValue);
            // The cache itself may match; only an entry below it stands for a container,
            // and one without a container behind it is no hit.
            if (entry && entry != cache)
                container = QkAsContainer(entry->pGetResponderObject());
            reused = container != nullptr;
        }
    }

    if (!reused) {
        QuelmContainer* owner = parent ? parent : session;
        if (!m_pInstantiationMgr)
            return nullptr;
        container = QkAsContainer(
            m_pInstantiationMgr->NewObject(static_cast<unsigned int>(classID), className ? className : empty, owner,
                                           nullptr));
        if (!container)
            return nullptr;
        // The first container made while none is set becomes the application container. With a
        // frame layout that is the frame, which is created before its content.
        if (!pGetAppContainer())
            pSetAppContainer(container);

        std::string path;
        if (IsAbsoluteLocalPath(fileText)) {
            path = fileText;
        } else if (!fileText.empty()) {
            char system[1024] = {};
            GetSystemPath(system);
            // No separator is added, so the system path must already end in one: "C:\Kit\" and
            // "main.lay" give "C:\Kit\main.lay".
            path = std::string(system) + fileText;
        } else {
            container->nSetUseDefaultPaths(5);
        }
        // Only 3D worlds and containers without a file take their size from the parent window. A
        // client area of 640 by 480 sets right to 640 and bottom to 480, while left and top stay.
        if (!path.empty() && !is3D) {
            container->LoadHeader(path.data());
            container->SetFile(path.data());
            container->nSetUseDefaultPaths(16);
        } else if (parentWindow) {
            RECT client{};
            GetClientRect(parentWindow, &client);
            RECT area = *container->rcGetImageArea();
            area.right = client.right - client.left;
            area.bottom = client.bottom - client.top;
            container->rcSetImageArea(&area);
        }
        if (is3D) {
            container->nSetViewType(QK_VIEW_ICONS);
            container->nSetLeftMargin(0);
            container->nSetTopMargin(0);
            container->nSetRightMargin(0);
            container->nSetBottomMargin(0);
            std::string text = fileText;
            container->SetFile(text.data());
        }
    }

    // A cache hit can be the very container to be replaced. Replacing it with itself would delete
    // it or move it under the session, so it takes the ordinary branch.
    if (replace && replace != container) {
        Replace(replace, container, urlText, session);
    } else {
        container->nSetWindowType(windowType);
        container->SetRestrictedOpFlagOn(kNotDraggable);
        // A cached container used again keeps the window it has.
        if (!reused || !container->hwndGetObject())
            container->CreateObjectWindow(parentWindow, 0, nullptr);
    }

    // Must follow Replace, which overwrites the class flags with those of the old container. The
    // parent is also read only now, because Replace changes it.
    container->SetContainerClassFlagOn(static_cast<ULONG>(classFlags));
    if (QuelmContainer* owner = QkAsContainer(container->pGetParentContainer()))
        owner->ArrangeChildren(1, 0, 0, 0);
    if (is3D && showCommand)
        container->Show(showCommand, 0);
    if (!reused)
        container->Fill(stream);

    const bool isApp = container == pGetAppContainer();
    if (isApp) {
        container->SetStyleFlagOn(kAppContainerStyle);
        if (m_pResourceMgr)
            m_pResourceMgr->hwndSetAppWindow(container->hwndGetObject());
    }

    // Replace may have deleted `replace`, so here the pointer is only tested for null and not
    // followed.
    if (container->nGetViewType() == QK_VIEW_ICONS && !replace)
        container->ArrangeChildren(0, 0, 0, 0);
    else
        container->ArrangeChildren(1, 0, 0, 0);
    container->InitializeContainer();
    if (showCommand)
        container->Show(showCommand, 0);

    HWND window = container->hwndGetObject();
    if (container->nGetWindowType() == QK_WINDOW_MDI_CHILD && window) {
        RECT client{};
        GetClientRect(window, &client);
        HWND mdiParent = GetParent(window);
        BOOL maximised = FALSE;
        if (mdiParent)
            SendMessageA(mdiParent, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
        // Without an MDI parent the state stays FALSE and the size is reported as restored. The
        // message is posted, so it waits in the queue while the activation below is sent at once.
        PostMessageA(window, WM_SIZE, maximised ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     MAKELPARAM(client.right - client.left, client.bottom - client.top));
        if (HWND clientWindow = m_pResourceMgr ? m_pResourceMgr->hwndGetAppClientWindow() : nullptr)
            SendMessageA(clientWindow, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window), 0);
    }
    // SWP_NOMOVE and SWP_NOSIZE make the four zeros count for nothing: only the stacking order
    // changes.
    if (isApp && window && m_pPreferenceMgr && m_pPreferenceMgr->KeepOnTop() == 1)
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return container;
}
