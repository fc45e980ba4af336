/*
 * Creates, hands out and destroys the managers that make up one session. SetupSession fills the
 * empty manager slots and then builds the session container through the instantiation manager;
 * LoadQuelmkitResources comes after it, because it uses the resource and font managers to load
 * resources and register the window classes. In between and afterwards, getters and setters read
 * and replace the slots directly. FreeSession takes everything down, container first, and has to
 * be called explicitly, since the destructor deletes none of it.
 */
#include "kit/QuelmSessionMgr.h"

#include <new>
#include <utility>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmExceptionMgr.h"
#include "kit/QuelmExtensionMgr.h"
#include "kit/QuelmFactories.h"
#include "kit/QuelmFileMgr.h"
#include "kit/QuelmFontMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmRequestMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmWin31DragDropMgr.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmVocabulary.h"
#include "render3d/Quelm3DAPI.h"

namespace {

// The kit's window classes with their class styles and whether they show the folder icon.
struct KitWindowClass {
    const char* name;
    UINT style;
    // When false the class is registered with a null icon, and Windows then supplies its default
    // one.
    bool folderIcon;
};

// The three kinds that use 0x202B have the style 0x2028 with the two lowest bits added (0x2028 |
// 0x0003).
constexpr KitWindowClass kWindowClasses[] = {
    {"QuelmContainer", 0x2028, true},
    {"MDIQuelmContainer", 0x202B, true},
    {"QuelmObject", 0x0008, false},
    {"3DQuelmContainer", 0x2028, true},
    {"3DMDIQuelmContainer", 0x202B, true},
    {"3DQuelmObject", 0x0008, false},
    {"QuelmToolbar", 0x202B, true},
};

// A failed allocation gives null instead of an exception, so a slot can still be empty after setup
// and has to be tested before use. An exception thrown by the constructor itself still passes
// through.
template <typename T, typename... Args>
T* Make(Args&&... args)
{
    return new (std::nothrow) T(std::forward<Args>(args)...);
}

// Works on a reference to the slot so that it can clear it. The slot is cleared after the delete,
// so a getter called from the object's own destructor still sees the old address. An empty slot is
// harmless, as deleting null does nothing.
template <typename T>
void FreeSlot(T*& slot)
{
    T* object = slot;
    delete object;
    slot = nullptr;
}


// The kit paths live in the resource manager; without one they read as empty and
// setting them does nothing.
using PathGetter = void (QuelmResourceMgr::*)(char*) const;
using PathSetter = const char* (QuelmResourceMgr::*)(const char*);

// The buffer is emptied before the resource manager is tested, which is what makes a missing one
// read as an empty path. No size is passed along, so the caller must provide room for the longest
// path.
void CopyPath(QuelmResourceMgr* resources, PathGetter get, char* buffer)
{
    if (!buffer)
        return;
    buffer[0] = '\0';
    if (resources)
        (resources->*get)(buffer);
}

char* StorePath(QuelmResourceMgr* resources, PathSetter set, char* path)
{
    if (resources && path)
        (resources->*set)(path);
    // The caller's own pointer comes back whether or not anything was stored, so the result does
    // not tell success from failure.
    return path;
}

}  // namespace

QuelmSessionMgr::QuelmSessionMgr() = default;

QuelmSessionMgr::~QuelmSessionMgr() = default;

// Each slot is filled only when empty, so a manager installed beforehand through a setter is kept
// and a second call fills just the gaps. The window handles are updated on every call that has a
// resource manager, and the ini file whenever one is given.
void QuelmSessionMgr::SetupSession(HINSTANCE instance, HWND appWindow, HWND appClientWindow, HANDLE, char* iniFile,
                                   char*, int)
{
    // Either factory may be null. The world factory supplies the extension and multimedia managers
    // and the shell factory the file manager; without them those slots stay null and setup carries
    // on.
    QuelmWorldFactory* world = QkWorldFactory();
    QuelmShellFactory* shell = QkShellFactory();
    // Made before the other managers, so they are constructed with the resource manager, its ini
    // file and its window handles already in place.
    if (!m_pResourceMgr)
        m_pResourceMgr = Make<QuelmResourceMgr>(instance, this);
    if (m_pResourceMgr) {
        if (iniFile)
            m_pResourceMgr->szSetIniFile(iniFile);
        m_pResourceMgr->hwndSetAppWindow(appWindow);
        m_pResourceMgr->hwndSetAppClientWindow(appClientWindow);
    }
    if (!m_pExtensionMgr)
        m_pExtensionMgr = world ? world->MakeExtensionMgr(this) : nullptr;
    if (!m_pContainerMgr)
        m_pContainerMgr = Make<QuelmContainerMgr>(this);
    if (!m_pDragDropMgr)
        m_pDragDropMgr = Make<QuelmWin31DragDropMgr>(this);
    if (!m_pPreferenceMgr)
        m_pPreferenceMgr = Make<QuelmPreferenceMgr>(this);
    if (!m_pFontMgr)
        m_pFontMgr = Make<QuelmFontMgr>(this);
    if (!m_pExceptionMgr)
        m_pExceptionMgr = Make<QuelmExceptionMgr>(this);
    if (!m_pFileMgr)
        m_pFileMgr = shell ? shell->MakeFileMgr(this) : nullptr;
    if (!m_pMultiMediaMgr)
        m_pMultiMediaMgr = world ? world->MakeMultiMediaMgr(this) : nullptr;
    if (!m_pInstantiationMgr)
        m_pInstantiationMgr = Make<QuelmInstantiationMgr>(this);
    if (!m_pRequestMgr)
        m_pRequestMgr = Make<QuelmRequestMgr>(this);

    // The container comes last because it is created through the instantiation manager, and by now
    // the other managers have had their turn.
    if (!m_pSessionContainer && m_pInstantiationMgr) {
        QuelmObject* object = m_pInstantiationMgr->NewObject(QK_CLASSID_CONTAINER, "", nullptr, nullptr);
        m_pSessionContainer = QkAsContainer(object);
        // Counterpart of FreeSession, which raises this flag before it deletes the container.
        if (m_pSessionContainer)
            m_pSessionContainer->SetStateFlagOff(QUELM_STATE_SHUTTINGDOWN);
        else
            delete object;
    }
}

void QuelmSessionMgr::FreeSession()
{
    // Each slot is emptied as its object goes, so that the destructors that run later
    // find no manager rather than a freed one.
    if (QuelmContainer* container = m_pSessionContainer) {
        // Raised before the delete, so code that runs during the teardown can tell that the
        // session is ending.
        container->SetStateFlagOn(QUELM_STATE_SHUTTINGDOWN);
        // Deleted ahead of the managers, so that the container's destructor can still reach them
        // through the session.
        delete container;
        m_pSessionContainer = nullptr;
    }
    // The order decides which managers a destructor can still find. The resource manager, for
    // example, goes after the file, container, drag and drop, font and preference managers, but
    // before the exception, request and multimedia managers.
    FreeSlot(m_pInstantiationMgr);
    FreeSlot(m_pExtensionMgr);
    FreeSlot(m_pFileMgr);
    FreeSlot(m_pContainerMgr);
    FreeSlot(m_pDragDropMgr);
    FreeSlot(m_pFontMgr);
    FreeSlot(m_pPreferenceMgr);
    FreeSlot(m_pResourceMgr);
    FreeSlot(m_pExceptionMgr);
    FreeSlot(m_pRequestMgr);
    FreeSlot(m_pMultiMediaMgr);
}

// Makes the application window lay itself out again by posting it a size message, without changing
// its size. The message is posted, not sent, so the layout happens after this method has returned.
void QuelmSessionMgr::ArrangeApplicationWindows()
{
    HWND app = m_pResourceMgr ? m_pResourceMgr->hwndGetAppWindow() : nullptr;
    if (!app)
        return;
    RECT rect{};
    GetWindowRect(app, &rect);
    WPARAM kind = IsZoomed(app) ? SIZE_MAXIMIZED : (IsIconic(app) ? SIZE_MINIMIZED : SIZE_RESTORED);
    // The size is taken from the window's outer rectangle: one reaching from 100 to 740 across and
    // from 50 to 530 down posts 640 by 480.
    PostMessageA(app, WM_SIZE, kind, MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
    SetActiveWindow(app);
}

void QuelmSessionMgr::GetSystemPath(char* buffer) { CopyPath(m_pResourceMgr, &QuelmResourceMgr::GetSystemPath, buffer); }

void QuelmSessionMgr::GetDesktopPath(char* buffer)
{
    CopyPath(m_pResourceMgr, &QuelmResourceMgr::GetDesktopPath, buffer);
}

void QuelmSessionMgr::GetAppPath(char* buffer) { CopyPath(m_pResourceMgr, &QuelmResourceMgr::GetAppPath, buffer); }

void QuelmSessionMgr::GetHelpPath(char* buffer) { CopyPath(m_pResourceMgr, &QuelmResourceMgr::GetHelpPath, buffer); }

void QuelmSessionMgr::GetDataPath(char* buffer) { CopyPath(m_pResourceMgr, &QuelmResourceMgr::GetDataPath, buffer); }

char* QuelmSessionMgr::szSetSystemPath(char* path)
{
    return StorePath(m_pResourceMgr, &QuelmResourceMgr::szSetSystemPath, path);
}

char* QuelmSessionMgr::szSetDesktopPath(char* path)
{
    return StorePath(m_pResourceMgr, &QuelmResourceMgr::szSetDesktopPath, path);
}

char* QuelmSessionMgr::szSetAppPath(char* path) { return StorePath(m_pResourceMgr, &QuelmResourceMgr::szSetAppPath, path); }

char* QuelmSessionMgr::szSetHelpPath(char* path) { return StorePath(m_pResourceMgr, &QuelmResourceMgr::szSetHelpPath, path); }

char* QuelmSessionMgr::szSetDataPath(char* path) { return StorePath(m_pResourceMgr, &QuelmResourceMgr::szSetDataPath, path); }

// Points all five paths at one directory. To give one of them a different place, call its own
// setter afterwards, because this overwrites earlier values. A null directory changes nothing.
char* QuelmSessionMgr::szSetQuelmkitPaths(char* directory)
{
    szSetSystemPath(directory);
    szSetDesktopPath(directory);
    szSetAppPath(directory);
    szSetHelpPath(directory);
    szSetDataPath(directory);
    // This call does not go through StorePath, so it needs its own null test.
    if (directory)
        _Quelm3DSetShapePath(directory);
    return directory;
}

// Needs SetupSession to have run: without a resource manager the classes are registered with no
// instance and no icon, and the font and cursor steps are skipped when their manager is missing.
void QuelmSessionMgr::LoadQuelmkitResources()
{
    if (m_pResourceMgr)
        m_pResourceMgr->LoadResources();

    HINSTANCE instance = m_pResourceMgr ? m_pResourceMgr->hGetInstance() : nullptr;
    // Fetched after LoadResources, so that the icon can come from what was just loaded.
    HICON folder = m_pResourceMgr ? m_pResourceMgr->hGetIcon(QK_ICON_FOLDER) : nullptr;
    for (const KitWindowClass& kit : kWindowClasses) {
        WNDCLASSA wc{};
        wc.style = kit.style;
        wc.lpfnWndProc = ObjectWindowProc;
        wc.cbClsExtra = 0;
        // Windows reserves these bytes in each window of the class and sets them to zero on
        // creation.
        wc.cbWndExtra = QUELM_WINDOW_EXTRA;
        wc.hInstance = instance;
        wc.hIcon = kit.folderIcon ? folder : nullptr;
        wc.lpszClassName = kit.name;
        // The result is ignored. Registering a name again for the same module fails and leaves the
        // earlier class in place, so repeating this method does not alter the classes.
        RegisterClassA(&wc);
    }

    if (m_pFontMgr)
        m_pFontMgr->MakeQuelmFont("System", 0, -10, 400, 0, 0, 0);
    // With a null instance this is a shared system cursor, which must not be destroyed.
    if (m_pResourceMgr)
        m_pResourceMgr->SetObjectCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// The getters return the slot as it stands, without creating anything on demand, so null is a
// normal answer before setup and after FreeSession.
QuelmContainer* QuelmSessionMgr::pGetSessionContainer() { return m_pSessionContainer; }
QuelmContainer* QuelmSessionMgr::pGetAppContainer() { return m_pAppContainer; }
QuelmPreferenceMgr* QuelmSessionMgr::pGetQuelmPreferenceMgr() { return m_pPreferenceMgr; }
QuelmMultiMediaMgr* QuelmSessionMgr::pGetQuelmMultiMediaMgr() { return m_pMultiMediaMgr; }
QuelmInstantiationMgr* QuelmSessionMgr::pGetQuelmInstantiationMgr() { return m_pInstantiationMgr; }
QuelmExtensionMgr* QuelmSessionMgr::pGetQuelmExtensionMgr() { return m_pExtensionMgr; }
QuelmContainerMgr* QuelmSessionMgr::pGetQuelmContainerMgr() { return m_pContainerMgr; }
QuelmDragDropMgr* QuelmSessionMgr::pGetQuelmDragDropMgr() { return m_pDragDropMgr; }
QuelmFontMgr* QuelmSessionMgr::pGetQuelmFontMgr() { return m_pFontMgr; }
QuelmResourceMgr* QuelmSessionMgr::pGetQuelmResourceMgr() { return m_pResourceMgr; }
QuelmExceptionMgr* QuelmSessionMgr::pGetQuelmExceptionMgr() { return m_pExceptionMgr; }
QuelmRequestMgr* QuelmSessionMgr::pGetQuelmRequestMgr() { return m_pRequestMgr; }
QuelmFileMgr* QuelmSessionMgr::pGetQuelmFileMgr() { return m_pFileMgr; }

// The setters do not delete the object they replace; the caller has to deal with it. Whatever is
// in the slot when FreeSession runs is deleted there, so the new value must come from new and must
// not be deleted elsewhere while it is still stored. The app container is the exception, as
// FreeSession leaves it alone.
QuelmContainer* QuelmSessionMgr::pSetSessionContainer(QuelmContainer* value) { return m_pSessionContainer = value; }
QuelmContainer* QuelmSessionMgr::pSetAppContainer(QuelmContainer* value)
{
    // The serial has to change together with the pointer, since pGetLiveAppContainer checks the
    // two as a pair.
    m_appContainerSerial = QkLiveSerial(value);
    return m_pAppContainer = value;
}

// Answers null once the stored pointer and serial no longer match a live object. pGetAppContainer
// makes no such check, so prefer this one where the container may already have been deleted.
QuelmContainer* QuelmSessionMgr::pGetLiveAppContainer() const
{
    return QkIsLiveObject(m_pAppContainer, m_appContainerSerial) ? m_pAppContainer : nullptr;
}
QuelmPreferenceMgr* QuelmSessionMgr::pSetQuelmPreferenceMgr(QuelmPreferenceMgr* value) { return m_pPreferenceMgr = value; }
QuelmMultiMediaMgr* QuelmSessionMgr::pSetQuelmMultiMediaMgr(QuelmMultiMediaMgr* value) { return m_pMultiMediaMgr = value; }
QuelmInstantiationMgr* QuelmSessionMgr::pSetQuelmInstantiationMgr(QuelmInstantiationMgr* value) { return m_pInstantiationMgr = value; }
QuelmExtensionMgr* QuelmSessionMgr::pSetQuelmExtensionMgr(QuelmExtensionMgr* value) { return m_pExtensionMgr = value; }
QuelmContainerMgr* QuelmSessionMgr::pSetQuelmContainerMgr(QuelmContainerMgr* value) { return m_pContainerMgr = value; }
QuelmDragDropMgr* QuelmSessionMgr::pSetQuelmDragDropMgr(QuelmDragDropMgr* value) { return m_pDragDropMgr = value; }
QuelmFontMgr* QuelmSessionMgr::pSetQuelmFontMgr(QuelmFontMgr* value) { return m_pFontMgr = value; }
QuelmResourceMgr* QuelmSessionMgr::pSetQuelmResourceMgr(QuelmResourceMgr* value) { return m_pResourceMgr = value; }
QuelmExceptionMgr* QuelmSessionMgr::pSetQuelmExceptionMgr(QuelmExceptionMgr* value) { return m_pExceptionMgr = value; }
QuelmRequestMgr* QuelmSessionMgr::pSetQuelmRequestMgr(QuelmRequestMgr* value) { return m_pRequestMgr = value; }
QuelmFileMgr* QuelmSessionMgr::pSetQuelmFileMgr(QuelmFileMgr* value) { return m_pFileMgr = value; }
