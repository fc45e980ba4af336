/*
 * Holds the kit's session for the application and opens URLs and layouts in its MDI frames. Init
 * obtains the session manager and Shutdown gives it up; outside that span the settings getters
 * answer 0 or null and nothing opens. An open command runs from MessageProc to
 * OpenZemQuelmContainer, which finds or makes a frame, creates the document's container in it and
 * enters that in the histories. Frames are found by asking the MDI client for its active child and
 * looking up that window's container. The exported functions hand out the current object as an
 * integer.
 */
#include "plugin/QuelmOmlar.h"

#include <cstring>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmExtensionMgr.h"
#include "kit/QuelmKit.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmWindowProc.h"
#include "plugin/QkContainerLookups.h"
#include "plugin/QuelmNetscapeCommunicationsHandler.h"
#include "world3d/Quelm3DContainer.h"

namespace {

// The object constructed last, not owned here. It is null again once that object has shut down.
QuelmOmlar* g_current = nullptr;

constexpr int kKitTextSize = 1024;

// This and ResourcesOf turn a missing session into null, which lets the accessors below work
// before Init and after Shutdown.
QuelmExtensionMgr* ExtensionOf(QuelmSessionMgr* session) { return session ? session->pGetQuelmExtensionMgr() : nullptr; }
QuelmResourceMgr* ResourcesOf(QuelmSessionMgr* session) { return session ? session->pGetQuelmResourceMgr() : nullptr; }

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// Accepts "C:\\" forms but not "C:/". Each test runs only if the one before held, so a short text
// is never read past its terminator.
bool StartsWithDrive(const char* text)
{
    return text && text[0] && text[1] == ':' && text[2] == '\\';
}

// Looks for the extension anywhere in the text, so "a.wrl#view" and "a.wrl.txt" both count. Only
// the listed spellings match: ".Wrl" does not.
bool NamesWorld(const std::string& url)
{
    static const char* const kWorldExtensions[] = {".wrl", ".WRL", ".iv", ".IV", ".cgi", ".CGI",
                                                   ".rwx", ".RWX", ".WRZ", ".wrz"};
    for (const char* extension : kWorldExtensions) {
        if (Contains(url, extension))
            return true;
    }
    return false;
}

}  // namespace

QuelmOmlar::QuelmOmlar() { g_current = this; }

// Inside a destructor the virtual call reaches this class's Shutdown, not an override. Calling it
// after an explicit Shutdown does nothing more, as the session pointer is already null.
QuelmOmlar::~QuelmOmlar() { Shutdown(); }

QuelmOmlar* QuelmOmlar::pGetCurrent() { return g_current; }

int QuelmOmlar::Init(HINSTANCE instance, HWND appWindow, HWND appClientWindow, HANDLE unused, char* iniFile,
                     char* unusedText, int unusedValue)
{
    m_pSessionMgr = QkInitializeQuelmKit(instance, appWindow, appClientWindow, unused, iniFile, unusedText, unusedValue);
    return m_pSessionMgr ? 1 : 0;
}

void QuelmOmlar::Shutdown()
{
    if (m_pSessionMgr)
        UninitQuelmKit(m_pSessionMgr);
    m_pSessionMgr = nullptr;
    // With two objects, shutting down the older one must leave the newer one current.
    if (g_current == this)
        g_current = nullptr;
}

// URLs open in frames through MessageProc and OpenZemQuelmContainer; these two stay empty.
void QuelmOmlar::OpenURL(char*) {}
void QuelmOmlar::InsertURL(char*) {}

LRESULT QuelmOmlar::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The whole wParam is compared, so a command with a notification code in its high word goes to
    // the kit's window procedure instead.
    if (message == WM_COMMAND && wParam == QK_CMD_OPEN_URL) {
        char* url = reinterpret_cast<char*>(lParam);
        if (!url)
            return 0;
        // One buffer serves as both file and URL. A "file:" URL is therefore already a local name
        // when the url argument is read, and the sender's text is changed too. The answer is the
        // new window, or 0 if none was made.
        return reinterpret_cast<LRESULT>(OpenZemQuelmContainer(url, url, nullptr, 0, nullptr, 1, 1));
    }
    return ObjectWindowProc(window, message, wParam, lParam);
}

int QuelmOmlar::SetIniFile(char* name)
{
    QuelmResourceMgr* resources = ResourcesOf(pGetQuelmSessionMgr());
    if (!resources || !name)
        return 0;
    resources->szSetIniFile(name);
    return 1;
}

const char* QuelmOmlar::lpszGetIniFile()
{
    QuelmResourceMgr* resources = ResourcesOf(pGetQuelmSessionMgr());
    return resources ? resources->szGetIniFile() : nullptr;
}

// The answer 0 also covers a missing session or extension manager, so it does not by itself show a
// stored type; the same holds for the three methods that follow.
int QuelmOmlar::nGetBrowserType()
{
    QuelmExtensionMgr* extension = ExtensionOf(pGetQuelmSessionMgr());
    return extension ? extension->nGetBrowserType() : 0;
}

int QuelmOmlar::nSetBrowserType(int type)
{
    QuelmExtensionMgr* extension = ExtensionOf(pGetQuelmSessionMgr());
    return extension ? extension->nSetBrowserType(type) : 0;
}

int QuelmOmlar::nGetCommType()
{
    QuelmExtensionMgr* extension = ExtensionOf(pGetQuelmSessionMgr());
    return extension ? extension->nGetCommType() : 0;
}

int QuelmOmlar::nSetCommType(int type)
{
    QuelmExtensionMgr* extension = ExtensionOf(pGetQuelmSessionMgr());
    return extension ? extension->nSetCommType(type) : 0;
}

HWND QuelmOmlar::hwndGetApplication()
{
    QuelmResourceMgr* resources = ResourcesOf(pGetQuelmSessionMgr());
    return resources ? resources->hwndGetAppWindow() : nullptr;
}

// This is the window asked for the active MDI child, so without it no active frame is found.
HWND QuelmOmlar::hwndGetApplicationClient()
{
    QuelmResourceMgr* resources = ResourcesOf(pGetQuelmSessionMgr());
    return resources ? resources->hwndGetAppClientWindow() : nullptr;
}

QuelmSessionMgr* QuelmOmlar::pGetQuelmSessionMgr() { return m_pSessionMgr; }

// Mode 2 uses the active frame as it stands, leaves the captions alone and returns before titles
// and histories. Other modes make a new frame when none is active or reuseFrame is 0. The layout
// then depends first on whether `url` names a world and only after that on the mode.
HWND QuelmOmlar::OpenZemQuelmContainer(char* file, char* url, QuelmStream* stream, int mode, HWND parentWindow,
                                       int reuseFrame, int)
{
    QuelmSessionMgr* session = pGetQuelmSessionMgr();
    QuelmResourceMgr* resources = ResourcesOf(session);
    if (!session)
        return nullptr;

    std::string display;
    if (file) {
        display = file;
        if (Contains(display, "file:") && resources) {
            // The caller's text becomes the local name; a local name is never longer than
            // the URL it came from.
            char local[kKitTextSize] = {};
            resources->ConvertURLtoLocalFile(file, local);
            std::string name(local);
            // The caller's buffer is only known to hold its present text. A 16-character URL
            // occupies 17 bytes, so a name of up to 16 characters fits with its terminator; a
            // longer one is not written.
            if (name.size() <= std::strlen(file))
                std::memcpy(file, name.c_str(), name.size() + 1);
        }
    }
    if (url) {
        display = url;
        // A local name is displayed as a URL. `url` itself stays as it is, and the tests on
        // urlText below see the unconverted text.
        if (StartsWithDrive(url) && resources) {
            char converted[kKitTextSize] = {};
            resources->ConvertLocalFiletoURL(url, converted);
            display = converted;
        }
    }

    QuelmContainer* frame = pGetActiveFrameContainer();
    if (mode != 2 && (!frame || reuseFrame == 0)) {
        char empty[] = "";
        char layout[] = "frame.flr";
        QuelmContainer* made = session->CreateContainer(QK_CLASSID_CONTAINER, empty, nullptr, parentWindow, layout,
                                                        empty, nullptr, QK_WINDOW_MDI_CHILD, 3, 0, SW_SHOW, nullptr,
                                                        nullptr, QK_WINDOW_TOP_LEVEL, 1, 0, nullptr);
        if (made) {
            made->bSetNeverWriteToDisk(1);
            frame = made;
        } else {
            // Forgets the active frame as well, so a document that asked for a new frame does not
            // land in an existing one.
            frame = nullptr;
        }
    }
    QuelmContainer* view = QkViewContainerOf(frame);

    const std::string urlText = url ? url : "";
    if (mode != 2) {
        QuelmContainer* app = session->pGetAppContainer();
        if (QuelmObject* address = app ? app->ChildObjectFromControlID(65) : nullptr) {
            if (HWND window = address->hwndGetObject())
                SetWindowTextA(window, display.c_str());
        }
        // A layout file's name does not become the frame's caption.
        if (frame && url && !Contains(urlText, ".flr") && !Contains(urlText, ".FLR") && frame->hwndGetObject())
            SetWindowTextA(frame->hwndGetObject(), display.c_str());
    }

    // CreateContainer takes writable text, so it gets a copy and `display` stays intact for
    // SetURL.
    std::string shown = display;
    char empty[] = "";
    QuelmContainer* made = nullptr;
    // The test is on `url`, not `file`: with a null URL the other branch is taken. Only this
    // branch hands the stream to the new container.
    if (NamesWorld(urlText)) {
        std::string layout = mode == -1 ? "" : "3dframe.flr";
        made = session->CreateContainer(QK_CLASSID_CONTAINER, empty, frame, parentWindow, file, shown.data(), stream,
                                        QK_WINDOW_CHILD, 2, 0, SW_SHOW, view, layout.data(), QK_WINDOW_CHILD, 2, 5,
                                        shown.data());
    } else {
        std::string layout = "2dframe.flr";
        int frameWindowType = QK_WINDOW_CHILD, frameViewType = 2;
        // A plain page in mode 0 keeps "2dframe.flr" as a child window with view type 2, and in
        // mode 5 gets "ocx.flr" with view type 0. A world URL in mode 5 never comes here and gets
        // "3dframe.flr".
        if (mode == 1 || mode == 2) {
            layout = "zemquelm.flr";
            frameWindowType = QK_WINDOW_APPLICATION;
            frameViewType = 1;
        } else if (mode == 5) {
            layout = "ocx.flr";
            frameViewType = 0;
        } else if (mode == -1) {
            layout.clear();
        }
        made = session->CreateContainer(QK_CLASSID_CONTAINER, empty, frame, parentWindow, file, shown.data(), nullptr,
                                        QK_WINDOW_CHILD, 2, 0, SW_SHOW, view, layout.data(), frameWindowType,
                                        frameViewType, 5, shown.data());
    }
    if (made)
        made->nSetBorderStyle(1);
    if (mode == 2)
        return made ? made->hwndGetObject() : nullptr;

    // Asked for again because a frame created above may have become the active one since the first
    // lookup.
    QuelmContainer* active = pGetActiveFrameContainer();
    char title[kKitTextSize] = {};
    if (made) {
        made->GetTitle(title);
        // The container keeps the display form, so a local file is recorded by its URL, not its
        // drive path.
        made->SetURL(display.data());
    }
    if (active && made) {
        active->Show(5, 0);
        active->SetTitle(title);
        if (active->hwndGetObject())
            SetWindowTextA(active->hwndGetObject(), title);
        active->AddHistoryObject(made);
    }
    if (!made)
        return nullptr;
    made->Show(5, 0);
    made->SetRestrictedOpFlagOn(0x40);
    // The container enters two histories: the active frame's above and the session-wide one here.
    if (QuelmContainerMgr* containers = session->pGetQuelmContainerMgr())
        containers->AddGlobalHistoryObject(made);
    return made->hwndGetObject();
}

HWND QuelmOmlar::hwndGetActiveFrameWindow()
{
    HWND client = hwndGetApplicationClient();
    if (!client)
        return nullptr;
    // The client answers with its active child window, or null when it has none.
    return reinterpret_cast<HWND>(SendMessageA(client, WM_MDIGETACTIVE, 0, 0));
}

QuelmContainer* QuelmOmlar::pGetActiveFrameContainer()
{
    HWND active = hwndGetActiveFrameWindow();
    // The handle is checked first, so only an existing window is looked up.
    return active && IsWindow(active) ? QkContainerFromWindow(active) : nullptr;
}

QuelmContainer* QuelmOmlar::pGetFrameContainerFromFrameWindow(HWND window)
{
    // A null window stands for the active frame.
    if (!window)
        window = hwndGetActiveFrameWindow();
    return window && IsWindow(window) ? QkContainerFromWindow(window) : nullptr;
}

QuelmContainer* QuelmOmlar::pGetViewContainerFromFrameWindow(HWND window)
{
    QuelmContainer* frame = pGetFrameContainerFromFrameWindow(window);
    if (!frame)
        return nullptr;
    // Goes down two levels: for a frame whose view is V the answer is the view container of V, not
    // V itself. If the frame has no view, the last lookup is made on the frame again.
    if (QuelmContainer* view = QkViewContainerOf(frame))
        frame = view;
    return QkViewContainerOf(frame);
}

Quelm3DContainer* QuelmOmlar::AddInlineObject(char* url, char* anchorURL, Quelm3DContainer* container, float px,
                                              float py, float pz, float rx, float ry, float rz, float sx, float sy,
                                              float sz, int showBox)
{
    if (!container)
        return nullptr;
    return container->AddInlineObject(url, anchorURL, container, px, py, pz, rx, ry, rz, sx, sy, sz, showBox);
}

HWND QuelmOmlar::hwndGetCallback() { return m_hwndCallback; }

// Keeps the window here and passes it to the browser's handler if the session container has one
// under that title. The cast skips an object of another type. A handler added afterwards gets
// nothing from this call.
HWND QuelmOmlar::hwndSetCallback(HWND window)
{
    m_hwndCallback = window;
    QuelmSessionMgr* session = pGetQuelmSessionMgr();
    QuelmContainer* sessionContainer = session ? session->pGetSessionContainer() : nullptr;
    if (auto* handler = dynamic_cast<QuelmNetscapeCommunicationsHandler*>(
            QkChildObjectFromTitle(sessionContainer, "QUELMNETSCAPECOMMUNICATIONS")))
        handler->hwndSetCallback(window);
    return m_hwndCallback;
}

// Besides answering, this replaces the callback window with the caller's, even with null; the text
// is not used. The result is a plain pointer as an integer, usable only while the object lives,
// and 0 when none is current.
ULONG_PTR QuelmOmlarGetSession(char*, HWND window)
{
    QuelmOmlar* omlar = QuelmOmlar::pGetCurrent();
    if (!omlar)
        return 0;
    omlar->hwndSetCallback(window);
    return reinterpret_cast<ULONG_PTR>(omlar);
}

// Gives the same value without touching the callback window.
ULONG_PTR QuelmOmlarGetCurrentSession() { return reinterpret_cast<ULONG_PTR>(QuelmOmlar::pGetCurrent()); }
