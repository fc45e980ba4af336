// The 3D view's navigation input: mouse drags and keys write steps, speeds and targets into
// the current camera's motion record, and the view's timer lets the camera move.
#include <windows.h>

#include <cmath>
#include <cstdlib>

#include "kit/QuelmContainer.h"
#include "kit/QuelmVocabulary.h"
#include "render3d/Quelm3DAPI.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/QuelmTextureMgr.h"

namespace {

// A drag counts once the mouse is farther than this from the anchor.
constexpr LONG kThreshold = 8;
// The mouse was still moving at a right button release when it is farther than this.
constexpr LONG kStillMoving = 4;
// Point mode goes ten seventeenths of the way to the point clicked, in this many ticks.
constexpr float kApproach = 0.5882352941176471f;
constexpr int kApproachTicks = 15;
// The click report: the title to report and the button message that made it.
constexpr int32_t kClickMessage = 0x202;

// The title points into a buffer of HandleLButtonUp, so the record is good only during the
// MessageProc call; a receiver that needs the text later must copy it.
struct ClickReport {
    const char* title;
    int32_t message;
};

// GetKeyState sets the top bit of its SHORT for a key that is down, which makes the value
// negative.
bool AltHeld() { return GetKeyState(VK_MENU) < 0; }

// Gives the key's slot in m_bKeys, or -1 for a key that does not navigate. Both key handlers use
// the -1 to leave early.
int KeyIndex(USHORT key)
{
    switch (key) {
    case VK_UP: return Quelm3DKeyUp;
    case VK_DOWN: return Quelm3DKeyDown;
    case VK_LEFT: return Quelm3DKeyLeft;
    case VK_RIGHT: return Quelm3DKeyRight;
    case 'A': return Quelm3DKeyA;
    case 'Z': return Quelm3DKeyZ;
    case 'Q': return Quelm3DKeyQ;
    case 'E': return Quelm3DKeyE;
    default: return -1;
    }
}

// The key that drives the same motion the other way. The 0 for other keys has no slot in KeyIndex,
// so HandleKeyUp finds no opposite for them.
USHORT Opposite(USHORT key)
{
    switch (key) {
    case VK_UP: return VK_DOWN;
    case VK_DOWN: return VK_UP;
    case VK_LEFT: return VK_RIGHT;
    case VK_RIGHT: return VK_LEFT;
    case 'A': return 'Z';
    case 'Z': return 'A';
    case 'Q': return 'E';
    case 'E': return 'Q';
    default: return 0;
    }
}

// In Fly mode the arrows pitch and A and Z thrust.
USHORT Swapped(USHORT key)
{
    switch (key) {
    case VK_UP: return 'A';
    case VK_DOWN: return 'Z';
    case 'A': return VK_UP;
    case 'Z': return VK_DOWN;
    default: return key;
    }
}

// A share of the viewport's width or height; none while it has no size.
float Share(LONG amount, LONG size) { return size > 0 ? static_cast<float>(amount) / static_cast<float>(size) : 0.0f; }

// True when no axis has a separate destination, meaning that the translation comes from speeds and
// steps and not from a glide to a point. The key handlers test this before they stop an axis, so
// that they do not cut such a glide short.
bool FreeMode(const Quelm3DMotionRecord& m)
{
    return m.x.start == m.x.destination && m.y.start == m.y.destination && m.z.start == m.z.destination;
}

// Ends a keyed slide on one axis; the next tick ends the translation when nothing else moves.
void StopAxis(Quelm3DCamera* camera, Quelm3DAxisMotion& axis)
{
    // An axis at rest is left alone. HandleKeyUp calls this for plain arrow releases too, and
    // those must not raise the acceleration flag for a slide that never was.
    if (axis.speed == 0 && axis.targetSpeed == 0 && axis.step == 0)
        return;
    // Carries the two end points over and puts the other members back to their defaults, which
    // drops speed, target and step together.
    axis = Quelm3DAxisMotion{axis.destination, axis.start};
    if (camera->nGetMotionFlags() & QUELM3D_MOTION_TRANSLATE)
        camera->nSetAccelerationModeFlagOn(QUELM3D_MOTION_TRANSLATE);
}

// A 3D view answers for itself; for other containers the parent chain is climbed to the nearest
// one with the frame flag, the container itself included. Null when the chain ends without one.
QuelmContainer* FrameOf(QuelmContainer* container)
{
    if (auto* view = dynamic_cast<Quelm3DContainer*>(container))
        return view->pGetFrameContainer();
    for (QuelmContainer* c = container; c; c = QkAsContainer(c->pGetParentContainer())) {
        if (c->nGetContainerClassFlags() & QK_CONTAINER_FRAME)
            return c;
    }
    return nullptr;
}

// Null for objects that are neither a 3D view nor a 3D object; HandleLButtonUp then sends no
// report but still opens the object.
QuelmObject* ObjectToReport(QuelmObject* object)
{
    if (auto* view = dynamic_cast<Quelm3DContainer*>(object))
        return view->pGetObjectToReport();
    if (auto* shape = dynamic_cast<Quelm3DObject*>(object))
        return shape->pGetObjectToReport();
    return nullptr;
}

}  // namespace

// One tick of the view: the camera takes its next motion step, animated textures move on a frame,
// and the scene is drawn if either changed something. The input handlers mostly write into the
// motion record and leave the moving to this.
int Quelm3DContainer::HandleTimer(HWND window, USHORT, TIMERPROC)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (m_bReadyToRender != 1 || !camera)
        return 1;
    // A hidden view takes no motion step, so a motion under way pauses and resumes when the window
    // shows again.
    if (!IsWindowVisible(hwndGetPaintWindow()))
        return 1;
    int changed = camera->UpdateMotion();
    // Textures advance just while this window has the focus; the camera's motion does not depend
    // on it.
    if ((m_nAnimationMode & QUELM3D_ANIMATION_TEXTURES) && GetFocus() == window) {
        auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
        if (QuelmTextureMgr* textures = extension ? extension->pGetQuelmTextureMgr() : nullptr) {
            for (int entry = 0; entry < QUELM_TEXTURE_CACHE_SIZE; ++entry) {
                const Quelm3dHandle texture = textures->hGetEntry(entry);
                if (texture && _Quelm3DGetTextureNumFrames(texture) > 1) {
                    _Quelm3DTextureNextFrame(texture);
                    changed = 1;
                }
            }
        }
    }
    m_bChanged = changed;
    if (changed == 1)
        Render(0, nullptr, nullptr);
    return 1;
}

// Starts a drag: picks the motions for the mode, stores the anchor and captures the mouse.
// HandleMouseMove then turns the distance from the anchor into steps, and HandleLButtonUp ends it.
int Quelm3DContainer::HandleLButtonDown(HWND window, LONG x, LONG y, USHORT keys)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (m_bReadyToRender != 1 || !camera)
        return 0;
    POINT p{x, y};
    ClientToScreen(window, &p);
    // With the wait flag clear, a left drag acts from its first movement, unlike an orbit, which
    // waits for the threshold. The passed flag is still tracked, because HandleLButtonUp uses it
    // to tell a click from a drag.
    m_bWaitForThreshold = m_bPassedThreshold = 0;
    m_fMouseDeltaX = m_fMouseDeltaY = 0;
    // Comes before the flags and the forward step below, so that the drag starts from a clean
    // record and then adds its own motions.
    camera->ResetMotion();

    if (keys & MK_CONTROL) {
        m_nMouseMoveMode |= QUELM3D_MOTION_PITCH;
        camera->nSetAnimationModeFlagOn(QUELM3D_MOTION_PITCH);
    } else if (m_nNavigationMode == QUELM3D_NAV_FLY) {
        int modes = QUELM3D_MOTION_YAW;
        // Without banking, a Fly drag turns and moves but neither rolls nor pitches;
        // HandleMouseMove then uses the vertical distance for height.
        if (m_lClassFlags & QUELM3D_CLASS_BANK)
            modes |= QUELM3D_MOTION_ROLL | QUELM3D_MOTION_PITCH;
        modes |= QUELM3D_MOTION_TRANSLATE;
        m_nMouseMoveMode |= modes;
        camera->nSetAnimationModeFlagOn(modes);
        // Forward at half the navigation speed while the button is held.
        camera->Motion().z.step = m_fNavigationSpeed * 0.5f;
    } else {
        m_nMouseMoveMode |= QUELM3D_MOTION_TRANSLATE | QUELM3D_MOTION_YAW;
        camera->nSetAnimationModeFlagOn(QUELM3D_MOTION_TRANSLATE | QUELM3D_MOTION_YAW);
    }

    if (m_nMouseMoveMode != 0) {
        // Kept in screen coordinates, as are the positions compared with it later and the cross
        // hairs' centre. The capture brings the moves and the release here even when the mouse
        // leaves the window.
        m_lAnchorX = m_lPreviousX = p.x;
        m_lAnchorY = m_lPreviousY = p.y;
        SetCapture(window);
    }
    return 0;
}

// Prepares an orbit: finds how far ahead the centre of rotation lies and waits for the threshold,
// so that a plain right click can still open the menu.
int Quelm3DContainer::HandleRButtonDown(HWND window, LONG x, LONG y, USHORT)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (m_bReadyToRender != 1 || !camera)
        return 0;
    POINT p{x, y};
    ClientToScreen(window, &p);
    m_bWaitForThreshold = 1;
    m_bPassedThreshold = 0;

    float c[3] = {};
    camera->GetPosition(&c[0], &c[1], &c[2]);
    // Starts as the vector from the origin. A camera at (3, 0, 4) gets a distance of 5; in Point
    // mode with a hit at (3, 0, 1) the vector becomes (0, 0, 3) and the distance 3.
    float d[3] = {c[0], c[1], c[2]};
    if (m_nNavigationMode == QUELM3D_NAV_POINT) {
        // Around the point at the centre of the view; around the origin when nothing is there.
        _Quelm3dPick pick{};
        _Quelm3DPickScene(pGetCurrentScene(), static_cast<int>(m_lViewportWidth / 2),
                          static_cast<int>(m_lViewportHeight / 2), camera->GetCameraHandle(), &pick);
        if (pick.hit == 1) {
            d[0] = c[0] - pick.x;
            d[1] = c[1] - pick.y;
            d[2] = c[2] - pick.z;
        }
    }
    camera->fSetDistanceAhead(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));

    m_lAnchorX = m_lPreviousX = p.x;
    m_lAnchorY = m_lPreviousY = p.y;
    m_fMouseDeltaX = m_fMouseDeltaY = 0;
    m_nMouseMoveMode |= QUELM3D_MOTION_ORBIT;
    camera->ResetMotion();
    SetCapture(window);
    return 0;
}

// Translates the mouse position into motion steps. Most of them grow with the distance from the
// anchor, so the camera keeps moving while the mouse is held still away from it; the orbit instead
// follows each movement and draws at once.
int Quelm3DContainer::HandleMouseMove(HWND window, LONG x, LONG y, USHORT)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (m_bReadyToRender != 1 || !camera)
        return 0;
    POINT p{x, y};
    ClientToScreen(window, &p);
    // Nine pixels on either axis are enough, eight are not. The flag stays set when the mouse
    // comes back to the anchor, so a drag cannot turn into a click again.
    if (!m_bPassedThreshold && (std::labs(m_lAnchorX - p.x) > kThreshold || std::labs(m_lAnchorY - p.y) > kThreshold))
        m_bPassedThreshold = 1;
    if (m_bWaitForThreshold && !m_bPassedThreshold) {
        // Following the mouse while waiting keeps the first orbit step small: it covers the last
        // movement and not the whole way from the anchor.
        m_lPreviousX = p.x;
        m_lPreviousY = p.y;
        return 0;
    }
    if (m_nMouseMoveMode == 0)
        return 0;

    Quelm3DMotionRecord& m = camera->Motion();
    const LONG W = m_lViewportWidth, H = m_lViewportHeight;
    const float s = m_fNavigationSpeed;
    const bool fly = m_nNavigationMode == QUELM3D_NAV_FLY;
    const bool bank = m_lClassFlags & QUELM3D_CLASS_BANK;

    if (m_nMouseMoveMode & QUELM3D_MOTION_YAW) {
        // In a viewport 400 wide, a mouse 40 pixels left of the anchor gives 0.1 and a yaw step of
        // 1.5.
        m_fMouseDeltaX = Share(m_lAnchorX - p.x, W);
        m.yawStep = m_fMouseDeltaX * 15;
    }
    if (m_nMouseMoveMode & QUELM3D_MOTION_PITCH) {
        if (fly) {
            m_fMouseDeltaY = Share(m_lAnchorY - p.y, H);
            m.pitchStep = m_fMouseDeltaY * 6;
        } else {
            // Outside Fly mode the pitch follows the last movement instead of the anchor: 10
            // pixels down in a viewport 400 high give 0.025 and a step of 1.
            m_fMouseDeltaY = Share(p.y - m_lPreviousY, H);
            m.pitchStep = m_fMouseDeltaY * 40;
        }
    }
    if (m_nMouseMoveMode & QUELM3D_MOTION_ROLL) {
        m_fMouseDeltaX = Share(m_lAnchorX - p.x, W);
        // The sign of the step picks the side to lean to, with 20 as the limit. A mouse 40 pixels
        // left of the anchor in a width of 400 gives a step of -0.6 towards -20.
        m.rollStep = -m_fMouseDeltaX * 6;
        m.rollDestination = m.rollStep < 0 ? -20.0f : 20.0f;
    }
    // Must stay after the yaw block, since it overrides the yaw step: a slide sets it to 0, and
    // Walk and Point use the factor 12 instead of 15.
    if (m_nMouseMoveMode & QUELM3D_MOTION_TRANSLATE) {
        m_fMouseDeltaX = Share(m_lAnchorX - p.x, W);
        m_fMouseDeltaY = Share(m_lAnchorY - p.y, H);
        if (AltHeld()) {
            // A slide in the view plane.
            m.x.step = m_fMouseDeltaX * 3 * -s;
            m.y.step = m_fMouseDeltaY * 3 * s;
            m.z.step = 0;
            m.yawStep = 0;
        } else if (fly && !bank) {
            // The vertical distance changes the height here, and the forward step set by
            // HandleLButtonDown stays as it is. With banking on, the same distance has already
            // gone into the pitch.
            m.y.step = m_fMouseDeltaY * 3 * -s;
        } else if (m_nNavigationMode == QUELM3D_NAV_WALK || m_nNavigationMode == QUELM3D_NAV_POINT) {
            m.x.step = 0;
            m.y.step = 0;
            m.z.step = m_fMouseDeltaY * 6 * s;
            m.yawStep = m_fMouseDeltaX * 12;
        }
    }
    if (m_nMouseMoveMode & QUELM3D_MOTION_ORBIT) {
        // Turns the camera around the point its distance ahead, at once.
        m_fMouseDeltaX = -static_cast<float>(p.x - m_lPreviousX) * 0.5f;
        m_fMouseDeltaY = static_cast<float>(p.y - m_lPreviousY) * 0.5f;
        // Moves to the centre of rotation, turns there and backs off by the same distance, so the
        // centre stays put on the screen. The three stages cannot be reordered. A movement of 20
        // pixels to the right pans by -10.
        const float r = camera->fGetDistanceAhead();
        camera->MoveInView(0, 0, r);
        camera->Pan(m_fMouseDeltaX);
        camera->Tilt(m_fMouseDeltaY);
        camera->MoveInView(0, 0, -r);
        Render(0, nullptr, nullptr);
    }
    m_lPreviousX = p.x;
    m_lPreviousY = p.y;
    return 0;
}

// Ends a left press in one of three ways: a click in Point mode or with Ctrl glides towards the
// point hit, another click reports and opens the object under the mouse, and a drag just stops its
// motions.
int Quelm3DContainer::HandleLButtonUp(HWND window, LONG, LONG, USHORT keys)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (m_bReadyToRender != 1 || !camera)
        return 0;

    // While an earlier glide is still turning the camera, a new click does not start another and
    // falls through to the object click below.
    if (!m_bPassedThreshold && (m_nNavigationMode == QUELM3D_NAV_POINT || (keys & MK_CONTROL)) &&
        !(camera->nGetMotionFlags() & QUELM3D_MOTION_LOOK)) {
        // Go to the point clicked.
        m_bWaitForThreshold = m_bPassedThreshold = 0;
        m_nMouseMoveMode = 0;
        camera->nSetAnimationMode(0);
        ReleaseCapture();
        float c[3] = {};
        camera->GetPosition(&c[0], &c[1], &c[2]);
        POINT cursor{};
        GetCursorPos(&cursor);
        ScreenToClient(window, &cursor);
        _Quelm3dPick pick{};
        // The pick wants viewport coordinates, so the margins come off the client position.
        _Quelm3DPickScene(pGetCurrentScene(), cursor.x - nGetLeftMargin(), cursor.y - nGetTopMargin(),
                          camera->GetCameraHandle(), &pick);
        // A click on nothing goes nowhere.
        if (pick.hit != 1)
            return 0;
        // From 0 with the point hit at 17, the camera goes to 10, which leaves it short of the
        // surface clicked.
        const float to[3] = {c[0] + (pick.x - c[0]) * kApproach, c[1] + (pick.y - c[1]) * kApproach,
                             c[2] + (pick.z - c[2]) * kApproach};
        // A camera cannot be turned towards the point it stands on.
        if (to[0] == c[0] && to[1] == c[1] && to[2] == c[2])
            return 0;
        float look[3] = {}, up[3] = {}, newLook[3] = {}, newUp[3] = {};
        camera->GetLookAt(&look[0], &look[1], &look[2]);
        camera->GetLookUp(&up[0], &up[1], &up[2]);
        // PointAt is used to work out the final orientation: the camera is turned, its new vectors
        // are read, and the old ones are put back before anything is drawn. AnimateTo then covers
        // the difference over the ticks.
        camera->PointAt(to[0], to[1], to[2]);
        camera->GetLookAt(&newLook[0], &newLook[1], &newLook[2]);
        camera->GetLookUp(&newUp[0], &newUp[1], &newUp[2]);
        camera->SetLookAt(look[0], look[1], look[2]);
        camera->SetLookUp(up[0], up[1], up[2]);
        camera->AnimateTo(QUELM3D_MOTION_LOOK | QUELM3D_MOTION_TRANSLATE, to[0], to[1], to[2], newLook[0], newLook[1],
                          newLook[2], newUp[0], newUp[1], newUp[2], kApproachTicks);
        return 0;
    }

    if (!m_bPassedThreshold) {
        if (QuelmObject* object = pGetHitObject()) {
            QuelmObject* report = ObjectToReport(object);
            QuelmContainer* frame = FrameOf(object->pGetParentContainer());
            if (report && frame) {
                char title[1024] = {};
                report->GetTitle(title);
                title[sizeof title - 1] = 0;
                ClickReport record{title, kClickMessage};
                // A direct call and not a posted message, because the record and its title live on
                // this stack frame.
                frame->MessageProc(window, WM_COMMAND, QK_CMD_CLICK_REPORT, reinterpret_cast<LPARAM>(&record));
            }
            // The object opens whether or not a report could be sent.
            object->Open(0, 0, 0, 0, nullptr);
        }
    }

    m_bWaitForThreshold = m_bPassedThreshold = 0;
    if (m_nMouseMoveMode != 0) {
        m_nMouseMoveMode = 0;
        // Clears the flags of all drag kinds at once, so it need not know which ones the button
        // press had set.
        camera->nSetAnimationModeFlagOff(QUELM3D_MOTION_TRANSLATE | QUELM3D_MOTION_YAW | QUELM3D_MOTION_LOOK |
                                         QUELM3D_MOTION_ORBIT | QUELM3D_MOTION_ROLL | QUELM3D_MOTION_PITCH);
        ReleaseCapture();
    }
    return 0;
}

// A right press that stayed within the threshold opens the menu. One that became an orbit ends
// here, and outside Author mode it may go on turning by itself.
int Quelm3DContainer::HandleRButtonUp(HWND, LONG, LONG, USHORT)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (m_bReadyToRender != 1 || !camera)
        return 1;
    bool menu = false;
    if (m_nMouseMoveMode != 0) {
        m_nMouseMoveMode = 0;
        ReleaseCapture();
        if (!m_bPassedThreshold) {
            menu = true;
        } else if (m_nNavigationMode != QUELM3D_NAV_AUTHOR) {
            POINT cursor{};
            GetCursorPos(&cursor);
            // Compares the cursor now with the last movement handled: 5 pixels away on either axis
            // counts as still moving, 4 does not. The last pan and tilt amounts then become the
            // steps for each tick.
            if (std::labs(cursor.x - m_lPreviousX) > kStillMoving || std::labs(cursor.y - m_lPreviousY) > kStillMoving) {
                // Released while moving: the orbit goes on by itself.
                camera->Motion().orbitPanStep = m_fMouseDeltaX;
                camera->Motion().orbitTiltStep = m_fMouseDeltaY;
                camera->nSetAnimationModeFlagOn(QUELM3D_MOTION_ORBIT);
            } else {
                camera->nSetAnimationModeFlagOff(QUELM3D_MOTION_ORBIT);
            }
        }
    }
    // Both flags set means that an orbit drag has just ended, so no menu follows. A release with
    // no drag behind it goes on to the menu.
    if (!menu && m_bPassedThreshold && m_bWaitForThreshold) {
        m_bWaitForThreshold = m_bPassedThreshold = 0;
        return 0;
    }
    m_bWaitForThreshold = m_bPassedThreshold = 0;
    // Stops an orbit left turning by an earlier release before the menu opens.
    camera->nSetAnimationModeFlagOff(QUELM3D_MOTION_ORBIT);
    POINT cursor{};
    GetCursorPos(&cursor);
    // The cursor position is already in screen coordinates, which the menu needs.
    OpenObjectMenu(nullptr, cursor.x, cursor.y, 0);
    return 0;
}

// Starts the motion of a navigation key, which then runs on the timer until HandleKeyUp. Returns 1
// when the view has no camera or is not ready, otherwise 0, also for keys it does not use.
int Quelm3DContainer::HandleKeyDown(HWND, USHORT key, LONG)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (m_bReadyToRender != 1 || !camera)
        return 1;
    const int index = KeyIndex(key);
    if (index < 0)
        return 0;
    if (m_bKeys[index])
        return 0;  // a repeat of a held key
    // The slot belongs to the physical key and is taken before any swap below, so the release
    // finds the same one.
    m_bKeys[index] = 1;

    const bool alt = AltHeld();
    const bool fly = m_nNavigationMode == QUELM3D_NAV_FLY;
    // With Alt down the arrows keep their own meaning, so they slide in Fly mode as well.
    if (fly && !alt)
        key = Swapped(key);
    const float s = m_fNavigationSpeed;
    Quelm3DMotionRecord& m = camera->Motion();
    // Raises both flags: one lets the motion run, the other lets its speed approach the target.
    auto ramp = [camera](int motion) {
        camera->nSetAnimationModeFlagOn(motion);
        camera->nSetAccelerationModeFlagOn(motion);
    };
    // Slides ramp from a standstill like the forward keys, whatever the world's scale.
    auto slide = [&](Quelm3DAxisMotion& axis, float target) {
        axis.speed = 0;
        axis.rampStart = 0;
        axis.targetSpeed = target;
        ramp(QUELM3D_MOTION_TRANSLATE);
    };
    // Turns at a constant step and, in Fly mode, also leans the camera over six steps.
    auto bank = [&](float yaw, float roll) {
        m.yawStep = yaw;
        camera->nSetAnimationModeFlagOn(QUELM3D_MOTION_YAW);
        if (fly) {
            m.rollDestination = roll;
            m.rollStepCount = 6;
            ramp(QUELM3D_MOTION_ROLL);
        }
    };
    auto pitch = [&](float target) {
        m.pitchSpeed = 0;
        m.pitchRampStart = 0;
        m.pitchTargetSpeed = target;
        ramp(QUELM3D_MOTION_PITCH);
    };
    auto roll = [&](float by) {
        if (!fly)
            return;
        // Relative to the present roll, so repeated presses add up: from 45, another E aims at 90.
        m.rollDestination = m.roll + by;
        m.rollStepCount = 6;
        ramp(QUELM3D_MOTION_ROLL);
    };

    // Sees the key after the swap. With a navigation speed of 2, Alt and the left arrow slide at
    // -3, while the up arrow outside Fly mode moves at 1.5.
    switch (key) {
    case VK_LEFT:
        if (alt)
            slide(m.x, -1.5f * s);
        else
            bank(fly ? 3.0f : 5.0f, -20.0f);
        break;
    case VK_RIGHT:
        if (alt)
            slide(m.x, 1.5f * s);
        else
            bank(fly ? -3.0f : -5.0f, 20.0f);
        break;
    case VK_UP:
        if (alt)
            slide(m.y, 1.5f * s);
        else
            slide(m.z, 0.75f * s);
        break;
    case VK_DOWN:
        if (alt)
            slide(m.y, -1.5f * s);
        else
            slide(m.z, -0.75f * s);
        break;
    case 'A': pitch(4); break;
    case 'Z': pitch(-4); break;
    case 'E': roll(45); break;
    case 'Q': roll(-45); break;
    default: break;
    }
    return 0;
}

// Stops what the key started, unless its opposite is still held, which then takes over. Slides are
// stopped first and by the physical key, as Alt may already be up by now.
int Quelm3DContainer::HandleKeyUp(HWND window, USHORT key, LONG)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (m_bReadyToRender != 1 || !camera)
        return 1;
    Quelm3DMotionRecord& m = camera->Motion();

    // Letting Alt go ends a slide even while its arrow is still down.
    if (key == VK_MENU) {
        // A glide to a clicked point has separate destinations and goes on when Alt is released.
        if (FreeMode(m)) {
            StopAxis(camera, m.x);
            StopAxis(camera, m.y);
        }
        return 0;
    }
    const int index = KeyIndex(key);
    if (index < 0)
        return 0;
    m_bKeys[index] = 0;
    // The slide an arrow drove ends with it, whichever of it and Alt goes up first.
    if (FreeMode(m)) {
        if (key == VK_LEFT || key == VK_RIGHT)
            StopAxis(camera, m.x);
        else if (key == VK_UP || key == VK_DOWN)
            StopAxis(camera, m.y);
    }

    const USHORT other = Opposite(key);
    const int otherIndex = KeyIndex(other);
    if (otherIndex >= 0 && GetKeyState(other) < 0) {
        // Cleared so that HandleKeyDown does not take the held key for a repeat. Releasing the
        // right arrow while the left is down thus turns left again. The unswapped key is passed
        // because HandleKeyDown does the swap itself.
        m_bKeys[otherIndex] = 0;
        HandleKeyDown(window, other, 0);
        return 0;
    }

    const bool fly = m_nNavigationMode == QUELM3D_NAV_FLY;
    if (fly && !AltHeld())
        key = Swapped(key);
    auto ramp = [camera](int motion) {
        camera->nSetAnimationModeFlagOn(motion);
        camera->nSetAccelerationModeFlagOn(motion);
    };

    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        m.x.targetSpeed = 0;
        m.x.rampStart = 0;
        m.yawStep = 0;
        camera->nSetAnimationModeFlagOff(QUELM3D_MOTION_YAW);
        if (fly) {
            // Levels the camera again, in two steps where leaning over took six.
            m.rollDestination = 0;
            m.rollStepCount = 2;
            ramp(QUELM3D_MOTION_ROLL);
        }
        break;
    case VK_UP:
    case VK_DOWN:
        m.y.targetSpeed = 0;
        m.y.rampStart = 0;
        m.z.targetSpeed = 0;
        m.z.rampStart = 0;
        // Movement ends without a ramp, unlike the pitch below.
        camera->nSetAnimationModeFlagOff(QUELM3D_MOTION_TRANSLATE);
        break;
    case 'A':
    case 'Z':
        // The old target has to be saved as the ramp's start before it is cleared; the pitch then
        // runs down from there to 0.
        m.pitchRampStart = m.pitchTargetSpeed;
        m.pitchTargetSpeed = 0;
        ramp(QUELM3D_MOTION_PITCH);
        break;
    case 'E':
    case 'Q':
        if (fly) {
            // Lets the roll run on for three more steps: at 30 with a step of 5 it ends at 45.
            m.rollDestination = m.roll + m.rollStep * 3;
            m.rollStepCount = 2;
            ramp(QUELM3D_MOTION_ROLL);
        }
        break;
    default: break;
    }
    return 0;
}

int Quelm3DContainer::HandleChar(HWND, USHORT, LONG) { return 0; }

// Key releases go to another window once the focus is gone, so the keys held are released here;
// otherwise their motion would run on and their next press would count as a repeat.
int Quelm3DContainer::HandleKillFocus(HWND)
{
    bool held = false;
    for (int32_t& key : m_bKeys) {
        // The slots are cleared in any case, even when a drag or a missing camera makes the
        // function return early.
        held = held || key;
        key = 0;
    }
    Quelm3DCamera* camera = pGetCurrentCamera();
    // A drag keeps its motions until its button goes up.
    if (!held || !camera || m_nMouseMoveMode != 0)
        return 1;
    // The keys' motions stop with them; a glide towards a destination goes on.
    Quelm3DMotionRecord& m = camera->Motion();
    int stopped = QUELM3D_MOTION_YAW | QUELM3D_MOTION_PITCH | QUELM3D_MOTION_ROLL;
    if (FreeMode(m)) {
        for (Quelm3DAxisMotion* axis : {&m.x, &m.y, &m.z})
            *axis = Quelm3DAxisMotion{axis->destination, axis->start};
        stopped |= QUELM3D_MOTION_TRANSLATE;
    }
    m.yawStep = 0;
    m.pitchStep = m.pitchSpeed = m.pitchTargetSpeed = m.pitchRampStart = 0;
    m.rollStep = 0;
    // Makes the present roll the goal, so no lean is left to finish.
    m.rollDestination = m.roll;
    camera->nSetAnimationModeFlagOff(stopped);
    camera->nSetAccelerationModeFlagOff(stopped);
    return 1;
}

// Sorts window messages to the handlers and turns their results into kPassOn for nonzero and 0 for
// handled. Keys, timer and focus are dealt with in the first switch; mouse messages go on to the
// second, where either the object under the mouse or the view takes them.
LRESULT Quelm3DContainer::NavigationInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const USHORT id = LOWORD(wParam);
    // The cast to short keeps the sign. During a captured drag the mouse can be left of or above
    // the window, and 0xFFFB must read as -5, not 65531.
    const LONG x = static_cast<short>(LOWORD(lParam));
    const LONG y = static_cast<short>(HIWORD(lParam));
    const USHORT keys = static_cast<USHORT>(wParam & 0xFFFF);
    Quelm3DCamera* camera = pGetCurrentCamera();

    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return HandleKeyDown(window, id, static_cast<LONG>(lParam)) ? kPassOn : 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return HandleKeyUp(window, id, static_cast<LONG>(lParam)) ? kPassOn : 0;
    case WM_CHAR:
        HandleChar(window, id, static_cast<LONG>(lParam));
        return 0;
    case WM_TIMER:
        HandleTimer(window, id, reinterpret_cast<TIMERPROC>(lParam));
        return kPassOn;
    case WM_KILLFOCUS:
        HandleKillFocus(window);
        return kPassOn;
    case WM_SETCURSOR:
        // Answered here while the camera moves, so the cursor is not set anew during the motion.
        if (camera && (camera->nGetMotionFlags() & (QUELM3D_MOTION_TRANSLATE | QUELM3D_MOTION_YAW |
                                                     QUELM3D_MOTION_PITCH | QUELM3D_MOTION_ORBIT)))
            return 0;
        return kPassOn;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
        // The second press of a double click ends here and starts no drag.
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // Brings later key messages to this window; the texture animation in HandleTimer also asks
        // for the focus.
        SetFocus(hwndGetPaintWindow());
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        break;
    default:
        return kPassOn;
    }

    // The object under the mouse takes the mouse in Author mode, and always when it is
    // neither a 3D object nor a 3D view.
    QuelmObject* under = pGetHitObject();
    // Null for a hit that is no Quelm3DObject, or for no hit; the view's own handlers then get the
    // mouse.
    auto* object = dynamic_cast<Quelm3DObject*>(under);
    const bool toObject =
        object && (m_nNavigationMode == QUELM3D_NAV_AUTHOR
            || (under->nGetClassID() != QK_CLASSID_3D_OBJECT && under->nGetClassID() != QK_CLASSID_3D_CONTAINER));
    int result = 1;
    switch (message) {
    case WM_MOUSEMOVE:
        if (toObject)
            result = object->HandleMouseMove(window, x, y, keys);
        else if (m_nMouseMoveMode != 0)
            result = HandleMouseMove(window, x, y, keys);
        else
            return 0;
        break;
    case WM_LBUTTONDOWN:
        if (toObject)
            object->HandleLButtonDown(window, x, y, keys);
        else
            HandleLButtonDown(window, x, y, keys);
        // Passed on whatever the handler returned, unlike the other buttons' messages, whose
        // result decides.
        return kPassOn;
    case WM_LBUTTONUP:
        result = toObject ? object->HandleLButtonUp(window, x, y, keys) : HandleLButtonUp(window, x, y, keys);
        break;
    case WM_RBUTTONDOWN:
        result = toObject ? object->HandleRButtonDown(window, x, y, keys) : HandleRButtonDown(window, x, y, keys);
        break;
    case WM_RBUTTONUP:
        result = toObject ? object->HandleRButtonUp(window, x, y, keys) : HandleRButtonUp(window, x, y, keys);
        break;
    default: break;
    }
    return result ? kPassOn : 0;
}
