// The 3D view's window procedure: the object under the mouse, the input handlers, painting,
// the palette, and the viewer's commands from its menus and its navigation bar.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmVocabulary.h"
#include "render3d/Quelm3DAPI.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DShapeData.h"
#include "world3d/Quelm3DViewPoint.h"

namespace {

constexpr UINT kChatBarHolderID = 1000;
constexpr char kAboutPrefix[] = "file://localhost/C|/";
constexpr char kAboutPage[] = "omlar.htm";
constexpr char kDefaultHomePage[] = "http://www.omlar.com/";
constexpr char kAuthorCaption[] = "Sorry, this Omlar feature is not available yet";
constexpr char kAuthorText[] = "VRML in-place authoring will not be functional until the next beta release. "
                               "Please visit the Omlar home page for more information.";

// Posted by address: the last one written is the one the frame reads.
char g_aboutPage[1024];
char g_homePage[1024];

// The messages listed carry client coordinates in lParam, which is what TrackObjectUnderMouse
// unpacks.
bool MouseMessage(UINT message)
{
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return true;
    default: return false;
    }
}

// Walks up the parents from object, which counts as containing itself. A null object gives false,
// so callers can pass an empty slot without testing it first.
bool Contains(QuelmObject* ancestor, QuelmObject* object)
{
    for (QuelmObject* o = object; o; o = o->pGetParentContainer()) {
        if (o == ancestor)
            return true;
    }
    return false;
}

// Clears every view's and the container manager's reference to an object about to go, and
// to what it holds.
void ForgetObject(QuelmObject* object, QuelmContainer* top)
{
    // Starts at the view and climbs through its parents, because each container on the way keeps
    // its own hit object. The climb ends at the first parent that is not a container.
    for (QuelmContainer* c = top; c; c = QkAsContainer(c->pGetParentContainer())) {
        if (c->pGetHitObject() && Contains(object, c->pGetHitObject()))
            c->pSetHitObject(nullptr);
    }
    if (auto* view = dynamic_cast<Quelm3DContainer*>(top)) {
        // Views inside the object know nothing beyond it; the views above know the object.
        view->RemoveFromRenderList(object);
    }
    // Each slot is tested with Contains rather than for equality, since it may refer to something
    // held inside the object. The manager is reached through the object itself, so this has to run
    // while the object still exists.
    if (QuelmContainerMgr* containers = object->pGetQuelmContainerMgr()) {
        if (Contains(object, containers->GetChosenObject()))
            containers->SetChosenObject(nullptr);
        if (Contains(object, containers->GetFocusedObject()))
            containers->SetFocusedObject(nullptr, 0);
        if (Contains(object, containers->GetCapture()))
            containers->ReleaseCapture();
        if (Contains(object, containers->GetMoveOverObject()))
            containers->SetMoveOverObject(nullptr);
        if (Contains(object, containers->GetOnLeftButtonDownObject()))
            containers->SetOnLeftButtonDownObject(nullptr);
        // The work is in the condition: the call is repeated until it reports nothing more to
        // delete.
        while (containers->DeleteObjectFromCache(object)) {
        }
    }
    Quelm3DLeaveObjectCaches(object);
}

}  // namespace

// Child message handlers come first, and a 0 from them ends the message before the view sees it.
// Mouse tracking comes next, then the view's own handling. A result of kPassOn hands the message
// to the base class; sizing, painting and menu set-up leave it at that value, so the base class
// receives those messages too.
LRESULT Quelm3DContainer::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (QuelmContainer* handlers = pGetHandlerContainer()) {
        if (handlers->BroadcastToChildMessageHandlers(window, message, wParam, lParam) == 0)
            return 0;
    }
    if (MouseMessage(message))
        TrackObjectUnderMouse(window, wParam, lParam);

    LRESULT result = kPassOn;
    switch (message) {
    case WM_SIZE:
        SizeViewport();
        break;
    case WM_PAINT:
        PaintView(window);
        break;
    case WM_INITMENU:
        HandleInitMenu(reinterpret_cast<HMENU>(wParam));
        break;
    case WM_QUERYNEWPALETTE:
        return QueryNewPalette();
    case WM_COMMAND:
    case QK_WM_COMMAND_MESSAGE: result = HandleCommand(window, message, wParam, lParam); break;
    default:
        result = NavigationInput(window, message, wParam, lParam);
        break;
    }
    if (result != kPassOn)
        return result;
    return QuelmContainer::MessageProc(window, message, wParam, lParam);
}

// Keeps the hit object in step with the mouse and sends leave and enter calls when it changes.
// Nothing is tracked during a capture or while the camera has one of the listed motions under way,
// so the remembered object stays as it was until a later mouse message gets through.
void Quelm3DContainer::TrackObjectUnderMouse(HWND window, WPARAM wParam, LPARAM lParam)
{
    if (GetCapture())
        return;
    Quelm3DCamera* camera = pGetCurrentCamera();
    constexpr int moving = QUELM3D_MOTION_TRANSLATE | QUELM3D_MOTION_YAW | QUELM3D_MOTION_PITCH | QUELM3D_MOTION_ROLL |
                           QUELM3D_MOTION_ORBIT;
    if (!camera || (camera->nGetMotionFlags() & moving))
        return;
    // The cast to short keeps the sign: a low word of 0xFFFE becomes -2 rather than 65534, as
    // happens when the mouse is left of or above the client area.
    const LONG x = static_cast<short>(LOWORD(lParam));
    const LONG y = static_cast<short>(HIWORD(lParam));
    POINT point{x, y};
    OBJECTFROMPOINTSTRUCT found{};
    ChildObjectFromPoint(&point, &found, 0, 0);
    // The objects are told the position relative to the margins, while the lookup above uses the
    // plain client position.
    const LONG vx = x - nGetLeftMargin();
    const LONG vy = y - nGetTopMargin();
    const USHORT keys = static_cast<USHORT>(wParam & 0xFFFF);
    QuelmObject* remembered = pGetHitObject();
    // The old object hears of the leave before the new one is recorded and entered. If both are
    // the same, neither call is made.
    if (remembered && remembered != found.object)
        remembered->MouseLeave(window, vx, vy, keys);
    if (found.object != remembered) {
        // The view itself counts as no object, so moving onto bare background clears the memory
        // and sends no enter.
        if (found.object == this || !found.object) {
            pSetHitObject(nullptr);
        } else {
            pSetHitObject(found.object);
            found.object->MouseEnter(window, vx, vy, keys);
        }
    }
}

// Answers 0 unless both bits of 0x18 are set; 0x10 alone is not enough. Otherwise it answers 1,
// even when there was no palette or window to work with.
LRESULT Quelm3DContainer::QueryNewPalette()
{
    if ((nGetContainerClassFlags() & 0x18) != 0x18)
        return 0;
    HPALETTE palette = nullptr;
    _Quelm3DGetDeviceInfo(4, &palette, 4);
    HWND paint = hwndGetPaintWindow();
    // The device context is fetched only when both palette and window exist, so the block is
    // skipped if either is missing or GetDC fails.
    if (HDC dc = palette && paint ? GetDC(paint) : nullptr) {
        HPALETTE old = SelectPalette(dc, palette, TRUE);
        const UINT changed = RealizePalette(dc);
        // The earlier palette goes back in before the context is released, so the device's palette
        // is not left selected there.
        SelectPalette(dc, old, TRUE);
        ReleaseDC(paint, dc);
        // RealizePalette returns the number of entries remapped, or 0xFFFFFFFF on failure. Only a
        // real change is worth a repaint.
        if (changed != 0 && changed != 0xFFFFFFFFu) {
            InvalidateRect(paint, nullptr, FALSE);
            UpdateWindow(paint);
        }
    }
    return 1;
}

// Copies one settings word from the view to the extension manager, so the member must be changed
// before the call. Without that manager the change stays in this view. Any word other than the
// three named cases writes the options.
void Quelm3DContainer::WriteBackPreference(int word)
{
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    if (!extension)
        return;
    switch (word) {
    case kPreferenceNavigation: extension->nSetNavigationMode(m_nNavigationMode); break;
    case kPreferenceHUD: extension->nSetHUDMode(m_nHUDMode); break;
    case kPreferenceClass: extension->lSetClassFlags(m_lClassFlags); break;
    default: extension->lSetOptions(m_lOptions); break;
    }
}

// UpdateWindow has the invalidated window painted before this returns instead of leaving it for
// the message queue.
void Quelm3DContainer::RepaintView()
{
    HWND paint = hwndGetPaintWindow();
    if (!paint)
        return;
    InvalidateRect(paint, nullptr, TRUE);
    UpdateWindow(paint);
}

// Carries out a command by the low word of wParam. A result of 0 means the command is finished;
// kPassOn lets MessageProc offer it to the base class as well. The small functions below change a
// member first and write it back after, because WriteBackPreference reads the member.
LRESULT Quelm3DContainer::HandleCommand(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const WPARAM id = wParam & 0xFFFF;
    auto render = [this] { Render(0, nullptr, nullptr); };
    auto setMode = [this](int mode) {
        m_nNavigationMode = mode;
        WriteBackPreference(kPreferenceNavigation);
        InitToolbar();
        // The repaint is needed only when some part of the heads-up display is on.
        if (m_nHUDMode != 0)
            RepaintView();
    };
    auto toggleHud = [this](int bit) {
        m_nHUDMode ^= bit;
        WriteBackPreference(kPreferenceHUD);
        RepaintView();
    };
    auto toggleOption = [this](int32_t bit) {
        m_lOptions ^= bit;
        WriteBackPreference(kPreferenceOptions);
    };
    auto toggleClass = [this](int32_t bit) {
        m_lClassFlags ^= bit;
        WriteBackPreference(kPreferenceClass);
    };

    // Viewpoint commands are an open range, so they are handled ahead of the switch. The offset
    // counts siblings: QK_CMD_FIRST_VIEWPOINT + 2 steps twice from the first child and reaches the
    // third. Running past the end leaves member null, and no view change follows.
    if (id >= QK_CMD_FIRST_VIEWPOINT) {
        QuelmObject* member = m_pViewPoints ? m_pViewPoints->pGetFirstChild() : nullptr;
        for (WPARAM n = id - QK_CMD_FIRST_VIEWPOINT; member && n > 0; --n)
            member = member->pGetNextSibling();
        if (auto* viewpoint = dynamic_cast<Quelm3DViewPoint*>(member)) {
            // Motion still under way is dropped first, so it does not carry on from the new
            // viewpoint.
            if (Quelm3DCamera* camera = pGetCurrentCamera())
                camera->ResetMotion();
            if (m_lClassFlags & QUELM3D_CLASS_ANIMATEVIEWPOINTS) {
                GoToViewPoint(viewpoint, 15);
            } else {
                GoToViewPoint(viewpoint, 0);
                render();
            }
        }
        return kPassOn;
    }

    switch (id) {
    case QK_CMD_DELETE: {
        QuelmContainerMgr* containers = pGetQuelmContainerMgr();
        QuelmObject* chosen = containers ? containers->GetChosenObject() : nullptr;
        // Never the view itself, nor what holds it.
        if (chosen && !Contains(chosen, this)) {
            // References must be cleared while the object is still alive, since ForgetObject walks
            // parent links and asks the object for its manager. Deleting first would leave those
            // references dangling.
            ForgetObject(chosen, this);
            delete chosen;
        }
        render();
        return 0;
    }
    case QK_CMD_RETRIEVE_URL:
    case QK_CMD_SHOW_URL:
        // The message goes on unchanged, so the page address that the home and about commands put
        // in lParam reaches the frame.
        if (QuelmContainer* frame = pGetFrameContainer())
            return frame->MessageProc(frame->hwndGetObject(), message, wParam, lParam);
        return kPassOn;
    case QK_CMD_BEFORE_INLINE: return 0;
    case QK_CMD_AFTER_INLINE:
        if (nGetState() & QUELM_STATE_NOTSHOWN)
            ShowObject();
        render();
        return 0;
    case QK_CMD_3D_WALK: setMode(QUELM3D_NAV_WALK); return 0;
    case QK_CMD_3D_FLY: setMode(QUELM3D_NAV_FLY); return 0;
    case QK_CMD_3D_POINT: setMode(QUELM3D_NAV_POINT); return 0;
    case QK_CMD_3D_AUTHOR: {
        setMode(QUELM3D_NAV_AUTHOR);
        auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
        if (extension && extension->bGetWarningShown() == 0) {
            // The flag is set before the box opens because MessageBoxA runs its own message loop;
            // a second author command arriving meanwhile then finds it set and opens no second
            // box.
            extension->bSetWarningShown(1);
            MessageBoxA(nullptr, kAuthorText, kAuthorCaption, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
        }
        return 0;
    }
    // Nothing is written back here. The bit goes along when another command writes back the whole
    // options word.
    case QK_CMD_3D_FIRST_PERSON: m_lOptions &= ~static_cast<int32_t>(QUELM3D_OPTION_THIRDPERSON); return 0;
    case QK_CMD_3D_THIRD_PERSON: m_lOptions |= static_cast<int32_t>(QUELM3D_OPTION_THIRDPERSON); return 0;
    case QK_CMD_3D_HIGH_DETAIL:
    case QK_CMD_3D_MEDIUM_DETAIL:
    case QK_CMD_3D_LOW_DETAIL: render(); return 0;
    case QK_CMD_3D_STEREO_CAMERA: UseStereoCamera(); return 0;
    case QK_CMD_3D_SOLID:
        ChangeDrawMode(static_cast<Quelm3dDrawMode>(3));
        render();
        return 0;
    case QK_CMD_3D_WIREFRAME:
        ChangeDrawMode(static_cast<Quelm3dDrawMode>(2));
        render();
        return 0;
    case QK_CMD_3D_POINT_CLOUD:
        ChangeDrawMode(static_cast<Quelm3dDrawMode>(1));
        render();
        return 0;
    case QK_CMD_3D_HUD_DOWNLOAD_STATUS: toggleHud(QUELM3D_HUD_DOWNLOAD); return 0;
    case QK_CMD_3D_HUD_CHAT_STATUS: toggleHud(QUELM3D_HUD_CHAT); return 0;
    case QK_CMD_3D_HUD_TOGGLE: toggleHud(QUELM3D_HUD_TOGGLE); return 0;
    case QK_CMD_3D_HUD_NAVIGATION_HELP: toggleHud(QUELM3D_HUD_NAVHELP); return 0;
    case QK_CMD_3D_HUD_VIEWPOINTS: toggleHud(QUELM3D_HUD_VIEWPOINTS); return 0;
    case QK_CMD_3D_HUD_CROSS_HAIRS: toggleHud(QUELM3D_HUD_CROSSHAIRS); return 0;
    case QK_CMD_3D_HUD_ALL_ON:
        m_nHUDMode = QUELM3D_HUD_ALL;
        WriteBackPreference(kPreferenceHUD);
        RepaintView();
        return 0;
    case QK_CMD_3D_HUD_ALL_OFF:
        // With everything already off, both the write-back and the repaint are skipped.
        if (m_nHUDMode != 0) {
            m_nHUDMode = 0;
            WriteBackPreference(kPreferenceHUD);
            RepaintView();
        }
        return 0;
    case QK_CMD_3D_APPLICATION_470:
        if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
            PostMessageA(resources->hwndGetAppWindow(), WM_COMMAND, 470, 0);
        return 0;
    case QK_CMD_3D_FLAT_SHADING:
        ChangeShadingMode(static_cast<Quelm3dLightSampling>(1));
        render();
        return 0;
    case QK_CMD_3D_SMOOTH_SHADING:
        ChangeShadingMode(static_cast<Quelm3dLightSampling>(2));
        render();
        return 0;
    case QK_CMD_3D_ABOUT: OpenAboutPage(); return 0;
    case QK_CMD_3D_PRESERVE_ASPECT_RATIO:
        toggleClass(QUELM3D_CLASS_ASPECT);
        // Sends the view a size message so that SizeViewport runs after the flag has changed and
        // before the scene is drawn.
        MessageProc(hwndGetObject(), WM_SIZE, 0, 0);
        render();
        return 0;
    case QK_CMD_3D_COLLISION: m_lOptions ^= static_cast<int32_t>(QUELM3D_OPTION_COLLISION); return 0;
    case QK_CMD_3D_GRAVITY: toggleOption(QUELM3D_OPTION_GRAVITY); return 0;
    case QK_CMD_3D_MOMENTUM: toggleOption(QUELM3D_OPTION_MOMENTUM); return 0;
    case QK_CMD_3D_HOME_PAGE: {
        char ini[QK_PATH_SIZE] = {};
        if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
            std::snprintf(ini, sizeof ini, "%s", resources->szGetIniFile());
        GetPrivateProfileStringA("Omlar", "HomePage", kDefaultHomePage, g_homePage, sizeof g_homePage - 1, ini);
        // Posting returns before the message is handled, so the text has to outlive this call; a
        // local buffer would be gone by then.
        PostMessageA(hwndGetPaintWindow(), QK_WM_COMMAND_MESSAGE, QK_CMD_SHOW_URL,
                     reinterpret_cast<LPARAM>(g_homePage));
        return 0;
    }
    case QK_CMD_3D_OPTIMIZE_WINDOW_SIZE:
        toggleOption(QUELM3D_OPTION_FIXEDVIEWPORT);
        MessageProc(window, WM_SIZE, 0, 0);
        render();
        return 0;
    case QK_CMD_3D_OPTIMIZE_PERFORMANCE:
        // Performance and appearance exclude each other: setting one clears the other in the same
        // assignment, and the next case does the reverse.
        m_lOptions = (m_lOptions | static_cast<int32_t>(QUELM3D_OPTION_PERFORMANCE)) &
                     ~static_cast<int32_t>(QUELM3D_OPTION_APPEARANCE);
        WriteBackPreference(kPreferenceOptions);
        return 0;
    case QK_CMD_3D_OPTIMIZE_APPEARANCE:
        m_lOptions = (m_lOptions & ~static_cast<int32_t>(QUELM3D_OPTION_PERFORMANCE)) |
                     static_cast<int32_t>(QUELM3D_OPTION_APPEARANCE);
        WriteBackPreference(kPreferenceOptions);
        return 0;
    case QK_CMD_3D_BACK_FACES: toggleOption(QUELM3D_OPTION_BACKFACES); return 0;
    case QK_CMD_3D_NAVIGATION_BAR: ToggleBar(false); return kPassOn;
    case QK_CMD_3D_CHAT_BAR: ToggleBar(true); return kPassOn;
    case QK_CMD_3D_CHAT:
        // With this flag the command becomes a chat bar toggle, sent through MessageProc so child
        // handlers see it too. Otherwise the application window gets it, provided the handle is
        // still a window.
        if (nGetContainerClassFlags() & 0x10) {
            MessageProc(hwndGetObject(), WM_COMMAND, QK_CMD_3D_CHAT_BAR, 0);
        } else if (QuelmResourceMgr* resources = pGetQuelmResourceMgr()) {
            if (IsWindow(resources->hwndGetAppWindow()))
                SendMessageA(resources->hwndGetAppWindow(), WM_COMMAND, 66, 0);
        }
        return kPassOn;
    case QK_CMD_3D_BANK: toggleClass(QUELM3D_CLASS_BANK); return 0;
    case QK_CMD_3D_ANIMATE_VIEWPOINTS: toggleClass(QUELM3D_CLASS_ANIMATEVIEWPOINTS); return 0;
    case QK_CMD_3D_HEADLIGHT:
        // The headlight and the default lights replace each other: each branch deletes one set
        // before creating the other, so the two are not meant to be lit together.
        if (m_lOptions & QUELM3D_OPTION_HEADLIGHT) {
            m_lOptions &= ~static_cast<int32_t>(QUELM3D_OPTION_HEADLIGHT);
            DeleteHeadLight();
            CreateDefaultLights();
        } else {
            m_lOptions |= static_cast<int32_t>(QUELM3D_OPTION_HEADLIGHT);
            DeleteDefaultLights();
            CreateHeadLight();
        }
        render();
        return 0;
    case QK_CMD_3D_VIEW_FROM_ABOVE:
    case QK_CMD_3D_VIEW_FROM_X:
    case QK_CMD_3D_VIEW_FROM_Z: AxisView(static_cast<int>(id)); return kPassOn;
    default: return kPassOn;
    }
}

// Replaces the current camera with a stereo one that takes over the old camera's look-at point,
// position, up vector and view window. If creation fails, the current camera stays in use. Without
// an old camera the pose is left as created.
void Quelm3DContainer::UseStereoCamera()
{
    Quelm3DCamera* old = pGetCurrentCamera();
    Quelm3DCamera* camera = CreateStereoCamera(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr);
    if (!camera)
        return;
    camera->SetRenderContainer(this);
    char image[1024] = {};
    GetImageFile(image);
    // An empty name means there is no image, and the backdrop is then left alone.
    if (image[0]) {
        camera->SetBackdrop(image, 0, 0, 0);
        camera->SetBackdropOffset(0, 0);
    }
    if (old) {
        float v[3] = {};
        old->GetLookAt(&v[0], &v[1], &v[2]);
        camera->SetLookAt(v[0], v[1], v[2]);
        old->GetPosition(&v[0], &v[1], &v[2]);
        camera->SetPosition(v[0], v[1], v[2]);
        old->GetLookUp(&v[0], &v[1], &v[2]);
        camera->SetLookUp(v[0], v[1], v[2]);
        old->GetViewWindow(&v[0], &v[1]);
        camera->SetViewWindow(v[0], v[1]);
    }
    camera->SetBackColor(0.2f, 0.2f, 0.2f);
    camera->SetProjection(2, 0.785f);
    if (old)
        camera->AbsorbAttributes(old, 1);
    // The new camera becomes current before the size message and the render, so both find it in
    // place.
    pSetCurrentCamera(camera);
    MessageProc(hwndGetObject(), WM_SIZE, 0, 0);
    Render(0, nullptr, nullptr);
}

// Builds the page's address in one of two forms. Browser type 1 gets the data path with the page
// name appended; other types, or a missing extension manager, get a file address. The page name is
// joined directly, so the data path has to end in a separator.
void Quelm3DContainer::OpenAboutPage()
{
    char data[1024] = {};
    if (QuelmSessionMgr* session = pGetSessionMgr())
        session->GetDataPath(data);
    // Forces an end to the text, which the search and the string building below depend on.
    data[sizeof data - 1] = 0;
    std::string page;
    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    if (extension && extension->nGetBrowserType() == 1) {
        page = std::string(data) + kAboutPage;
    } else {
        const char* backslash = std::strchr(data, '\\');
        page = std::string(kAboutPrefix) + (backslash ? backslash + 1 : data) + kAboutPage;
        for (char& c : page) {
            if (c == '\\')
                c = '/';
        }
    }
    // A longer address is cut to 1023 characters and still ends in a zero.
    std::snprintf(g_aboutPage, sizeof g_aboutPage, "%s", page.c_str());
    PostMessageA(hwndGetPaintWindow(), QK_WM_COMMAND_MESSAGE, QK_CMD_SHOW_URL, reinterpret_cast<LPARAM>(g_aboutPage));
}

// Shows or hides the navigation bar, or the chat bar when chat is set. The navigation bar is
// looked up in the frame, the chat bar in the frame's parent. If holder or bar is missing, nothing
// changes, options included.
void Quelm3DContainer::ToggleBar(bool chat)
{
    QuelmContainer* frame = pGetFrameContainer();
    QuelmContainer* holder = frame && chat ? QkAsContainer(frame->pGetParentContainer()) : frame;
    if (!holder)
        return;
    QuelmObject* bar = holder->ChildObjectFromControlID(chat ? kChatBarHolderID : QUELM3D_NAVIGATION_BAR);
    if (!bar)
        return;
    const int32_t bit = static_cast<int32_t>(chat ? QUELM3D_OPTION_CHATBAR : QUELM3D_OPTION_NAVBAR);
    // The bar's own hidden flag decides the direction, not the option bit. The option is then set
    // to match, so the two agree afterwards even if they differed before.
    if (bar->nGetState() & QUELM_STATE_WINDOWHIDDEN) {
        bar->SetStateFlagOff(QUELM_STATE_WINDOWHIDDEN);
        bar->Show(1, 1);
        m_lOptions |= bit;
    } else {
        bar->SetStateFlagOn(QUELM_STATE_WINDOWHIDDEN);
        bar->Show(0, 1);
        m_lOptions &= ~bit;
    }
    WriteBackPreference(kPreferenceOptions);
    // The holder lays out its children again, as a bar has just appeared or gone.
    holder->ArrangeChildren(0, 0, 0, 0);
}

// Places the camera outside the world's bounding box, looking through its centre along one axis.
// Take a box from (0,0,0) to (2,4,6): the centre is (1,2,3). From above, the camera height is
// 4+2+4 = 10 and the look-at height 0-5*2 = -10. From X, the camera is at 2+4+6 = 12 and looks
// towards -30. From Z, it is at 6+2+4 = 12 and looks towards -10.
void Quelm3DContainer::AxisView(int id)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (!camera)
        return;
    float b[6] = {};
    GetBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], 0);
    const float dx = b[3] - b[0], dy = b[4] - b[1], dz = b[5] - b[2];
    const float cx = b[0] + 0.5f * dx, cy = b[1] + 0.5f * dy, cz = b[2] + 0.5f * dz;
    float position[3], look[3], up[3] = {0, 1, 0};
    if (id == QK_CMD_3D_VIEW_FROM_ABOVE) {
        position[0] = cx, position[1] = b[4] + dx + dy, position[2] = cz;
        look[0] = cx, look[1] = b[1] - 5 * dx, look[2] = cz;
        // Looking straight down, the usual up vector (0,1,0) would lie along the line of sight and
        // give no orientation, so -z serves as up.
        up[1] = 0, up[2] = -1;
    } else if (id == QK_CMD_3D_VIEW_FROM_X) {
        position[0] = b[3] + dy + dz, position[1] = cy, position[2] = cz;
        look[0] = b[0] - 5 * dz, look[1] = cy, look[2] = cz;
    } else {
        position[0] = cx, position[1] = cy, position[2] = b[5] + dx + dy;
        look[0] = cx, look[1] = cy, look[2] = b[2] - 5 * dx;
    }
    // A world without extent on the axes used would put the camera on its own look-at point.
    if (position[0] == look[0] && position[1] == look[1] && position[2] == look[2])
        return;
    Quelm3DMotionRecord& motion = camera->Motion();
    // Turning and other motion are stopped before the new pose is set, so that leftover movement
    // does not pull the camera off the axis.
    motion.yaw = motion.roll = motion.pitch = 0;
    camera->ResetMotion();
    camera->SetLookAt(look[0], look[1], look[2]);
    camera->SetPosition(position[0], position[1], position[2]);
    camera->SetLookUp(up[0], up[1], up[2]);
    Render(0, nullptr, nullptr);
}
