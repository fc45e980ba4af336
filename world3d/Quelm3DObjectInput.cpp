// What a 3D object does when the user meets it in a 3D view, and its animation tick.
#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <new>
#include <set>
#include <string>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmDragDropMgr.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DAnimator.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DShape.h"
#include "world3d/Quelm4x4Matrix.h"
#include "world3d/QuelmBalloon.h"

namespace {

constexpr int kTextSize = 1024;
// The comparison is strict and made per axis: a press that moves 8 pixels is still a click, 9
// pixels make it a drag.
constexpr LONG kThreshold = 8;
constexpr float kTurnPerView = 3.14f;
constexpr int kRestrictMenu = 0x80;
constexpr int32_t kClickMessage = 0x202;
constexpr int kTipFlagsTextOnly = 0xF;
constexpr int kTipFlagsHover = 15;

// The getters take a bare pointer and no size, so what they write must fit in kTextSize bytes with
// its terminator. The zero fill turns a getter that writes nothing into an empty string.
std::string Text(QuelmObject* object, void (QuelmObject::*get)(char*))
{
    char buffer[kTextSize] = {};
    (object->*get)(buffer);
    buffer[kTextSize - 1] = '\0';
    return buffer;
}

QuelmContainerMgr* ContainersOf(QuelmObject* object)
{
    return object->pGetQuelmContainerMgr();
}

// The view's window when the message came without one (to the kit's capture object).
HWND WindowFor(HWND window, Quelm3DContainer* view) { return window ? window : view->hwndGetPaintWindow(); }

// Press and move both pass through here, so the anchor and previous points stored in the view are
// screen pixels and can be subtracted from a later point directly.
POINT ScreenPoint(HWND window, Quelm3DContainer* view, LONG x, LONG y)
{
    POINT p{x + view->nGetLeftMargin(), y + view->nGetTopMargin()};
    ClientToScreen(WindowFor(window, view), &p);
    return p;
}

void RepaintView(Quelm3DContainer* view)
{
    InvalidateRect(view->hwndGetPaintWindow(), nullptr, TRUE);
    view->UpdateObjectWindow();
}

}  // namespace

// Gives a pointer that outlives the caller's string. Nodes of a std::set do not move on insertion
// and nothing is erased here, so the pointer stays good until static objects are destroyed. The
// same URL gives the same pointer again.
const char* Quelm3DKeptURL(const std::string& url)
{
    static std::set<std::string> kept;
    return kept.insert(url).first->c_str();
}

// Mouse messages go to the Handle methods, whose result decides what follows: 0 ends the message
// here, anything else passes it on to QuelmObject.
LRESULT Quelm3DObject::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts keep the sign: under capture the mouse can be left of or above the window, and a
    // word of 0xFFFF must read as -1, not 65535.
    const LONG x = static_cast<short>(LOWORD(lParam));
    const LONG y = static_cast<short>(HIWORD(lParam));
    const USHORT keys = LOWORD(wParam);
    int result = 1;
    switch (message) {
    case WM_MOUSEMOVE: result = HandleMouseMove(window, x, y, keys); break;
    case WM_LBUTTONDOWN: result = HandleLButtonDown(window, x, y, keys); break;
    case WM_LBUTTONUP: result = HandleLButtonUp(window, x, y, keys); break;
    case WM_RBUTTONDOWN: result = HandleRButtonDown(window, x, y, keys); break;
    case WM_RBUTTONUP: result = HandleRButtonUp(window, x, y, keys); break;
    case WM_COMMAND:
    case QK_WM_COMMAND_MESSAGE: {
        bool changed = true;
        switch (LOWORD(wParam)) {
        case QK_CMD_3D_HIGH_DETAIL: SetDetailLevel(2); break;
        case QK_CMD_3D_MEDIUM_DETAIL: SetDetailLevel(1); break;
        case QK_CMD_3D_LOW_DETAIL: SetDetailLevel(0); break;
        case QK_CMD_3D_SOLID: SetDrawMode(static_cast<Quelm3dDrawMode>(3)); break;
        case QK_CMD_3D_WIREFRAME: SetDrawMode(static_cast<Quelm3dDrawMode>(2)); break;
        case QK_CMD_3D_POINT_CLOUD: SetDrawMode(static_cast<Quelm3dDrawMode>(1)); break;
        default: changed = false; break;
        }
        if (changed) {
            if (Quelm3DContainer* view = pGetRenderContainer())
                view->Render(0, nullptr, nullptr);
        }
        // Every command ends here.
        return 0;
    }
    default: break;
    }
    if (result == 0)
        return 0;
    return QuelmObject::MessageProc(window, message, wParam, lParam);
}

// The press itself is the desktop object's.
int Quelm3DObject::HandleLButtonDown(HWND, LONG, LONG, USHORT) { return 1; }

// Arms a rotation without starting it. The threshold is measured from the anchor and the next turn
// from the previous point; HandleMouseMove does the turning and HandleRButtonUp ends it.
int Quelm3DObject::HandleRButtonDown(HWND window, LONG x, LONG y, USHORT)
{
    Quelm3DContainer* view = pGetRenderContainer();
    if (!view || !view->bGetReadyToRender())
        return 0;
    const POINT p = ScreenPoint(window, view, x, y);
    view->bSetWaitForMouseMoveThreshold(1);
    view->bSetPassedMouseMoveThreshold(0);
    nSetMouseMoveModeFlagOn(QUELM3D_MOUSE_ROTATE_OBJECT);
    view->lSetAnchorX(p.x);
    view->lSetAnchorY(p.y);
    view->lSetPreviousX(p.x);
    view->lSetPreviousY(p.y);
    view->fSetMouseDeltaX(0);
    view->fSetMouseDeltaY(0);
    // Both the kit's capture and the system's are taken, so moves and the release still arrive
    // when the cursor leaves the window.
    if (QuelmContainerMgr* containers = ContainersOf(this))
        containers->SetCapture(this);
    SetCapture(view->hwndGetPaintWindow());
    return 0;
}

int Quelm3DObject::HandleMouseMove(HWND window, LONG x, LONG y, USHORT)
{
    Quelm3DContainer* view = pGetRenderContainer();
    if (!view || !view->bGetReadyToRender())
        return 0;
    const POINT p = ScreenPoint(window, view, x, y);
    if (!view->bGetPassedMouseMoveThreshold() &&
        (std::labs(view->lGetAnchorX() - p.x) > kThreshold || std::labs(view->lGetAnchorY() - p.y) > kThreshold)) {
        view->bSetPassedMouseMoveThreshold(1);
        view->lSetAnchorX(p.x);
        view->lSetAnchorY(p.y);
    }
    // Returning here leaves the previous point at the press, so the first turn covers the whole
    // way. After a press at x 100, a move to 105 is ignored and one to 109 turns by all 9 pixels.
    if (view->bGetWaitForMouseMoveThreshold() && !view->bGetPassedMouseMoveThreshold())
        return 0;
    if (nGetMouseMoveMode() == 0)
        return 0;
    // Sideways movement turns about z, vertical movement about x, in proportion to the view. In a
    // view 800 wide, 80 pixels to the right give -80 / 800 = -0.1 and an angle of -0.314.
    if (nGetMouseMoveMode() & QUELM3D_MOUSE_ROTATE_OBJECT) {
        // A view not yet measured turns nothing rather than dividing by zero.
        const LONG width = view->lGetViewportWidth(), height = view->lGetViewportHeight();
        view->fSetMouseDeltaX(width > 0 ? static_cast<float>(view->lGetPreviousX() - p.x) / static_cast<float>(width)
                                        : 0.0f);
        view->fSetMouseDeltaY(height > 0 ? static_cast<float>(view->lGetPreviousY() - p.y) / static_cast<float>(height)
                                         : 0.0f);
        _Quelm3dRotation aboutZ{0, 0, 1, view->fGetMouseDeltaX() * kTurnPerView};
        Rotate(&aboutZ, 0, 1);
        _Quelm3dRotation aboutX{1, 0, 0, view->fGetMouseDeltaY() * kTurnPerView};
        Rotate(&aboutX, 0, 1);
        view->Render(0, nullptr, nullptr);
    }
    view->lSetPreviousX(p.x);
    view->lSetPreviousY(p.y);
    return 0;
}

// Reports the click to the frame container, if each link to it exists. The record and its title
// live on this stack frame, so a receiver that needs the title after MessageProc returns must copy
// it.
int Quelm3DObject::HandleLButtonUp(HWND window, LONG, LONG, USHORT)
{
    QuelmContainer* parent = QkAsContainer(pGetParentContainer());
    QuelmContainer* frame = parent ? parent->pGetFrameContainer() : nullptr;
    QuelmObject* report = frame ? pGetObjectToReport() : nullptr;
    if (report) {
        const std::string title = Text(report, &QuelmObject::GetTitle);
        Quelm3DClickReport record{title.c_str(), kClickMessage};
        frame->MessageProc(window, WM_COMMAND, QK_CMD_CLICK_REPORT, reinterpret_cast<LPARAM>(&record));
    }
    // The release goes on to the desktop object.
    return 1;
}

// The mode goes off first, so that a move arriving meanwhile turns nothing, then both captures are
// dropped. The menu has to wait for that, because it tracks the mouse itself.
int Quelm3DObject::HandleRButtonUp(HWND, LONG, LONG, USHORT)
{
    nSetMouseMoveMode(0);
    if (QuelmContainerMgr* containers = ContainersOf(this))
        containers->SetCapture(nullptr);
    ReleaseCapture();
    Quelm3DContainer* view = pGetRenderContainer();
    if (view && !view->bGetPassedMouseMoveThreshold()) {
        // A click, not a drag: the menu at the cursor.
        POINT cursor{};
        GetCursorPos(&cursor);
        OpenObjectMenu(nullptr, cursor.x, cursor.y, 0);
    }
    return 0;
}

int Quelm3DObject::nGetObjectMenuID() { return QUELM3D_OBJECT_MENU; }

void Quelm3DObject::HandleInitMenu(HMENU) {}

// Takes a screen position and returns once the menu has closed. The chosen item is not in the
// result, which is null on every path: without TPM_RETURNCMD, Windows sends it to the owner window
// as WM_COMMAND.
QuelmObject* Quelm3DObject::OpenObjectMenu(char*, int x, int y, int)
{
    if (AmIOperable(kRestrictMenu) == kRestrictMenu)
        return nullptr;
    if (QuelmContainerMgr* containers = ContainersOf(this))
        containers->SetChosenObject(this);
    const int id = nGetObjectMenuID();
    if (id == 0)
        return nullptr;
    HMENU menu = LoadMenuA(QkGetKitModule(), MAKEINTRESOURCEA(id));
    if (!menu)
        return nullptr;
    // TrackPopupMenu needs a popup, so the first submenu of the loaded menu is used. Destroying
    // the loaded menu frees the submenu too.
    HMENU popup = GetSubMenu(menu, 0);
    if (!popup) {
        DestroyMenu(menu);
        return nullptr;
    }
    HWND owner = nullptr;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources && id != QUELM3D_OBJECT_MENU && id != 32001)
        owner = resources->hwndGetAppWindow();
    if (!owner)
        owner = hwndGetPaintWindow();
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    DestroyMenu(menu);
    return nullptr;
}

HCURSOR Quelm3DObject::hGetObjectCursor()
{
    if (!Text(this, &QuelmObject::GetURL).empty())
        return LoadCursorA(QkGetKitModule(), QUELM3D_HAND_CURSOR);
    return QuelmObject::hGetObjectCursor();
}

// The message is posted and read after this call has returned, when the local string is gone;
// hence the kept copy, which the receiver must not free.
void Quelm3DObject::Open(int, int, int, int, RECT*)
{
    const std::string url = Text(this, &QuelmObject::GetURL);
    HWND window = hwndGetPaintWindow();
    if (url.empty() || !window)
        return;
    PostMessageA(window, QK_WM_COMMAND_MESSAGE, QK_CMD_SHOW_URL, reinterpret_cast<LPARAM>(Quelm3DKeptURL(url)));
}

void Quelm3DObject::MouseEnter(HWND, LONG, LONG, USHORT) { RenderTip(nullptr, kTipFlagsHover); }

// A tip can hang on the view or on the object itself. Each pointer is cleared before the repaint,
// since painting could otherwise reach a deleted balloon.
void Quelm3DObject::MouseLeave(HWND, LONG, LONG, USHORT)
{
    Quelm3DContainer* view = pGetRenderContainer();
    if (!view)
        return;
    if (view->nGetClassID() == QK_CLASSID_3D_CONTAINER && view->pGetBalloon()) {
        delete view->pGetBalloon();
        view->pSetBalloon(nullptr);
        RepaintView(view);
    }
    if (QuelmBalloon* own = pGetBalloon()) {
        delete own;
        pSetBalloon(nullptr);
        RepaintView(view);
    }
}

// Text passed in wins, then the title if there is also a URL, then the URL, then the parameters. A
// title "Door" with a URL shows "Door"; with parameters but no URL, the parameters show; a title
// alone makes no new balloon.
void Quelm3DObject::RenderTip(char* text, int flags)
{
    Quelm3DContainer* view = pGetRenderContainer();
    if (!view || !view->bGetReadyToRender())
        return;
    const std::string title = nGetTitleStrIndex() != 0 ? Text(this, &QuelmObject::GetTitle) : std::string();
    const std::string url = Text(this, &QuelmObject::GetURL);
    const std::string params = Text(this, &QuelmObject::GetParams);
    if (text || !url.empty() || !params.empty()) {
        auto* balloon = new (std::nothrow) QuelmBalloon(pGetSessionMgr(), hwndGetPaintWindow());
        if (!balloon)
            return;
        // The old balloon goes only after the new one is allocated, so a failed allocation leaves
        // the view as it was.
        delete view->pGetBalloon();
        view->pSetBalloon(balloon);
        balloon->nSetFlags(flags);
        balloon->pSetObject(this);
        std::string tip;
        if (text)
            tip = text;
        else if (!title.empty() && !url.empty())
            tip = title;
        else if (!url.empty())
            tip = url;
        else
            tip = params;
        // Only an empty string from the caller leads here, and it takes down the view's tip.
        if (tip.empty()) {
            delete balloon;
            view->pSetBalloon(nullptr);
        } else {
            balloon->SetBalloonText(tip.c_str());
        }
    }

    // Read again from the view, which may now hold the new balloon, an earlier one that was not
    // replaced, or none.
    QuelmBalloon* balloon = view->pGetBalloon();
    if (!balloon || balloon->nGetTextStrIndex() == 0)
        return;
    const Quelm3dHandle shape = RendererShape();
    Quelm3DCamera* camera = view->pGetCurrentCamera();
    if ((flags & kTipFlagsTextOnly) || !shape || !camera || !camera->GetCameraHandle()) {
        balloon->SetAnchor(5, 5);
    } else {
        // Anchors at the middle of the shape's rectangle. With a left margin of 10, x 100 and w
        // 60, that is 10 + 100 + 30 = 140.
        int x = 0, y = 0, w = 0, h = 0;
        _Quelm3DGetShapeViewportRect(shape, camera->GetCameraHandle(), &x, &y, &w, &h);
        balloon->SetAnchor(view->nGetLeftMargin() + x + w / 2, view->nGetTopMargin() + y + 20);
    }
    RepaintView(view);
}

LONG Quelm3DObject::DragEnter(QuelmObject*, ULONG, POINT*, ULONG*) { return 0; }

LONG Quelm3DObject::DragOver(ULONG, POINT*, ULONG*)
{
    (void)WillIAcceptTheDraggedObjects();
    return 0;
}

LONG Quelm3DObject::DragLeave() { return 0; }

LONG Quelm3DObject::Drop(QuelmObject* dragged, ULONG, POINT*, ULONG*)
{
    QuelmDragDropMgr* drags = pGetQuelmDragDropMgr();
    Quelm3DContainer* view = pGetRenderContainer();
    if (!WillIAcceptTheDraggedObjects() || !view || !drags || !drags->pGetDraggedObject())
        return 0;
    QuelmObject* source = dragged ? dragged : drags->pGetDraggedObject();
    if (!(source->nGetClassID() & QK_CLASSBIT_FILE))
        return 0;
    std::string file = Text(source, &QuelmObject::GetFile);
    std::string upper = file;
    // The format test gets an upper-case copy, TextureMe the name as written. Without the cast to
    // unsigned char, bytes above 127 could reach toupper as negative values.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!file.empty() && IsImageFormatSupported(upper.data())) {
        TextureMe(file.c_str(), nullptr, nullptr, nullptr);
        view->Render(0, nullptr, nullptr);
    }
    return 0;
}

void Quelm3DObject::CheckProximity() {}

void Quelm3DObject::CheckAnimator()
{
    Quelm3DAnimator* animator = pGetAnimator();
    if (!animator)
        return;
    if (Quelm3DTransformAnimator* vue = animator->pGetTransformAnimator()) {
        // The index moves on before the frame is used: with 3 frames, 0 is followed by 1, 2 and 0
        // again. A negative index or a count of 0 gives 0.
        const int last = vue->frameCount < QUELM_VUE_FRAMES ? vue->frameCount : QUELM_VUE_FRAMES;
        if (vue->currentFrame < 0 || ++vue->currentFrame >= last)
            vue->currentFrame = 0;
        if (const Quelm4x4Matrix* frame = vue->frames[vue->currentFrame]) {
            // The first frame's position is taken out before the current frame is applied: a first
            // frame at (10, 0, 0) gives a move of (-10, 0, 0).
            if (const Quelm4x4Matrix* first = vue->frames[0]) {
                _Quelm3dTranslation back{-first->m[12], -first->m[13], -first->m[14]};
                Translate(&back, 2, 0);
            }
            _Quelm3dMatrix matrix{};
            for (int i = 0; i < 16; ++i)
                matrix.m[i] = frame->m[i];
            TransformByMatrix(&matrix, 1);
        }
    }
    if (const Quelm3DSpinRecord* spin = animator->pGetSpinRecord()) {
        // Spins about the centre of the bounding box, measured anew on each tick. For a centre of
        // (2, 0, 0) the turn stands between moves of (2, 0, 0) and (-2, 0, 0); their order must
        // not change.
        if (spin->mode == 2) {
            float c[3] = {};
            GetBBoxCenter(&c[0], &c[1], &c[2], 1);
            _Quelm3dTranslation to{c[0], c[1], c[2]};
            Translate(&to, 0, 1);
            RotateRPY(spin->x, spin->y, spin->z, 0, 1);
            _Quelm3dTranslation back{-c[0], -c[1], -c[2]};
            Translate(&back, 0, 1);
        } else if (spin->mode == 1) {
            RotateRPY(spin->x, spin->y, spin->z, 0, 1);
        } else {
            RotateRPY(spin->x, spin->y, spin->z, 1, spin->mode);
        }
    }
}
