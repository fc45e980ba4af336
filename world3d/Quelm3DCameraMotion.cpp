// The camera's motion on every tick of its view's timer: ramps, clamps, walking, wall and
// step probes, falling, turns, orbits and animated moves, with the camera reports.
#include <algorithm>
#include <cmath>

#include <windows.h>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmMultiMediaMgr.h"
#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"

namespace {

// GetKeyState sets the high bit of its SHORT while the key is down, which makes the value
// negative.
bool ShiftHeld() { return GetKeyState(VK_SHIFT) < 0; }

// True when a step from `from` would carry past `destination`.
bool Overshoots(float from, float step, float destination)
{
    // The comparison is strict, so an exact landing is no overshoot: from 9 a step of 2 passes 10,
    // from 8 it does not. A step of 0 never overshoots.
    return (step > 0 && destination < from + step) || (step < 0 && from + step < destination);
}

// Moves `speed` a ramp step towards `target`; never past it, so a ramp always ends.
void Ramp(float& speed, float target, float rampStart, float k)
{
    if (speed != target) {
        const float before = speed;
        // The step is a fixed share of the whole span, not of what is left, so the ramp is linear:
        // from 0 to 10 with k at 0.2 it runs 2, 4, 6, 8, 10.
        speed += (target - rampStart) * k;
        if ((before < target && speed > target) || (before > target && speed < target))
            speed = target;
    }
    // The last half unit is skipped, and the speed becomes exactly the target, which the callers
    // test with ==. From 0 to 4 with k at 0.1 the ninth step gives about 3.6 and snaps to 4.
    if (std::fabs(target - speed) < 0.5f)
        speed = target;
}

// True when a step from `from` reaches `destination`: it passes it, or falls short of it
// only by rounding.
bool Lands(float from, float step, float destination)
{
    // A component that stands still does not land, even when it is already at its destination.
    if (step == 0)
        return false;
    // The tolerance scales with the step. Ten float steps of 0.1 need not add up to exactly 1; a
    // sum within 0.00001 of it still counts, so no tiny extra step is left over.
    return Overshoots(from, step, destination) || std::fabs(destination - (from + step)) <= 1e-4f * std::fabs(step);
}

// Equal start and destination mean free motion with no end point. ResetMotion produces that state
// with zeros, and UpdateMotion restores it on arrival.
bool HasDestination(const Quelm3DAxisMotion& axis) { return axis.start != axis.destination; }

// The smallest step a move takes, whatever the navigation speed.
constexpr float kLeastStep = 0.25f;

}  // namespace

void Quelm3DCamera::UpdateVelocities()
{
    // Prepares the steps for this tick and moves nothing. UpdateMotion calls it first and then
    // applies the steps, so ramps and clamps have to be settled here.
    Quelm3DContainer* view = m_pRenderContainer;
    // Flying ramps over about ten ticks, other modes over about five. Without a view the faster
    // ramp applies.
    const float k = view && view->nGetNavigationMode() == QUELM3D_NAV_FLY ? 0.1f : 0.2f;
    Quelm3DMotionRecord& m = m_motion;

    if (nGetMotionFlags() & QUELM3D_MOTION_TRANSLATE) {
        if (nGetRampFlags() & QUELM3D_MOTION_TRANSLATE) {
            for (Quelm3DAxisMotion* axis : {&m.z, &m.x, &m.y}) {
                Ramp(axis->speed, axis->targetSpeed, axis->rampStart, k);
                axis->step = axis->speed;
            }
            // The ramp ends when all three axes have reached their targets. The motion itself ends
            // only if those targets are all zero; otherwise the camera cruises on at the reached
            // speed.
            if (m.x.speed == m.x.targetSpeed && m.y.speed == m.y.targetSpeed && m.z.speed == m.z.targetSpeed) {
                nSetAccelerationModeFlagOff(QUELM3D_MOTION_TRANSLATE);
                if (m.x.speed == 0 && m.y.speed == 0 && m.z.speed == 0)
                    nSetAnimationModeFlagOff(QUELM3D_MOTION_TRANSLATE);
            }
        }
        float p[3] = {};
        GetPosition(&p[0], &p[1], &p[2]);
        Quelm3DAxisMotion* axes[3] = {&m.x, &m.y, &m.z};
        for (int i = 0; i < 3; ++i) {
            // While aiming, z.step is a distance along the line to the destination, not a change
            // of the z coordinate, so it cannot be compared with p[2].
            if (i == 2 && (nGetMotionFlags() & QUELM3D_MOTION_AIM))
                continue;
            Quelm3DAxisMotion& axis = *axes[i];
            // Shortens the last step to what is left: at 9, with a step of 2 and a destination of
            // 10, the step becomes 1.
            if (HasDestination(axis) && Overshoots(p[i], axis.step, axis.destination))
                axis.step = axis.destination - p[i];
        }
    }

    if ((nGetMotionFlags() & QUELM3D_MOTION_PITCH) && (nGetRampFlags() & QUELM3D_MOTION_PITCH)) {
        Ramp(m.pitchSpeed, m.pitchTargetSpeed, m.pitchRampStart, k);
        // A ramp down to 0 also ends the pitch motion, while a ramp to another speed leaves it
        // running at that speed. Without the ramp flag, pitchStep stays as it was set.
        if (m.pitchSpeed == m.pitchTargetSpeed) {
            nSetAccelerationModeFlagOff(QUELM3D_MOTION_PITCH);
            if (m.pitchTargetSpeed == 0)
                nSetAnimationModeFlagOff(QUELM3D_MOTION_PITCH);
        }
        m.pitchStep = m.pitchSpeed;
    }

    if (nGetMotionFlags() & QUELM3D_MOTION_ROLL) {
        // A step count of 0 gives no new step.
        if ((nGetRampFlags() & QUELM3D_MOTION_ROLL) && m.roll != m.rollDestination && m.rollStepCount != 0) {
            // Worked out anew on each tick from the angle still to go, so the roll slows down as
            // it nears its end: with a count of 10, 30 degrees left give 3, then 27 left give 2.7.
            // The floor of 1 degree keeps it from creeping up without arriving.
            float step = std::fabs(m.rollDestination - m.roll) / std::fabs(m.rollStepCount);
            if (step < 1.0f)
                step = 1.0f;
            m.rollStep = m.rollDestination < m.roll ? -step : step;
        }
        // Also trims the 1 degree floor: with 0.4 degrees to go, the step becomes 0.4.
        if (Overshoots(m.roll, m.rollStep, m.rollDestination))
            m.rollStep = m.rollDestination - m.roll;
    }

    if (nGetMotionFlags() & QUELM3D_MOTION_LOOK) {
        float look[3] = {}, up[3] = {};
        GetLookAt(&look[0], &look[1], &look[2]);
        GetLookUp(&up[0], &up[1], &up[2]);
        // Each component is clamped on its own, since the six of them may arrive on different
        // ticks.
        for (int i = 0; i < 3; ++i) {
            if (Overshoots(look[i], m.lookAtStep[i], m.lookAtDestination[i]))
                m.lookAtStep[i] = m.lookAtDestination[i] - look[i];
            if (Overshoots(up[i], m.upStep[i], m.upDestination[i]))
                m.upStep[i] = m.upDestination[i] - up[i];
        }
    }
}

int Quelm3DCamera::UpdateMotion()
{
    // Without a view there is no navigation mode, speed or collision test, so the tick stops here
    // and the animators are not run either.
    Quelm3DContainer* view = m_pRenderContainer;
    if (!view)
        return 0;
    int moved = 0;
    UpdateVelocities();
    Quelm3DMotionRecord& m = m_motion;
    const bool walk = view->nGetNavigationMode() == QUELM3D_NAV_WALK;
    const float speed = view->fGetNavigationSpeed();
    // Sizes the side probes and the slow approach to an obstacle; the floor keeps them from
    // shrinking to nothing at a very low navigation speed.
    const float least = std::max(speed, kLeastStep);
    const float eye = view->fGetEyeHeight();

    if (nGetMotionFlags() & QUELM3D_MOTION_TRANSLATE) {
        float p[3] = {};
        GetPosition(&p[0], &p[1], &p[2]);
        // Walking moves on the level: the pitch is taken out for the translation and put back
        // after it. m.pitch must not change in between, or the two tilts no longer cancel.
        if (walk)
            Tilt(-m.pitch);
        Quelm3DAxisMotion* axes[3] = {&m.x, &m.y, &m.z};
        // Shift triples free and aimed moves. A plain move to a destination below uses the
        // unscaled step and keeps its planned number of ticks.
        const float shift = ShiftHeld() ? 3.0f : 1.0f;
        if (!HasDestination(m.x) && !HasDestination(m.y) && !HasDestination(m.z)) {
            bool skipped = false;
            // Obstacles are probed only for a free move forwards; backward and sideways steps and
            // moves to a destination go through without a test.
            if ((view->lGetOptions() & QUELM3D_OPTION_COLLISION) && m.z.step > 0) {
                const float before = m.z.step;
                // The first probe starts low, 0.7 of the eye height beneath the eyes: with an eye
                // height of 2 that is 1.4 down. It meets both walls and low obstacles, and the
                // probe at eye level then tells them apart.
                _Quelm3dPoint knee{p[0], p[1] - 0.7f * eye, p[2]};
                if (view->CheckCollision(&knee, 1)) {
                    m.z.step = before;
                    _Quelm3dPoint at{p[0], p[1], p[2]};
                    if (view->CheckCollision(&at, 1)) {
                        // A wall: look a little to each side, in the camera's own axes.
                        const float d0 = fGetDistanceAhead();
                        m.z.step = 0;
                        // With a speed of 1 the left probe lies 0.5 away. If it sees less room
                        // than straight ahead, the right side at 0.45 is used instead. The
                        // distance ahead is read again after each probe, which is why d0 is saved
                        // first.
                        const float side = least * 0.5f;
                        _Quelm3dPoint probe{p[0] - side, p[1], p[2]};
                        view->CheckCollision(&probe, 0);
                        if (fGetDistanceAhead() < d0 && fGetDistanceAhead() != 0) {
                            probe.x = p[0] + side * 0.9f;
                            view->CheckCollision(&probe, 0);
                        }
                        MoveInView(probe.x - p[0], 0, 0);
                        const float ahead = fGetDistanceAhead();
                        // More room than before, but less than twice as much, lets the camera
                        // close up to just short of the obstacle: at d0 2, ahead 3 and speed 1 it
                        // moves 2.3.
                        if (ahead > d0 && ahead < 2 * d0 && ahead != 0)
                            MoveInView(0, 0, ahead - std::max(0.7f * speed, kLeastStep));
                    } else {
                        // Something below the eyes: step up onto it.
                        m.z.step = 0;
                        // Climbs a fifth of the eye height per tick, 0.4 for an eye height of 2,
                        // so a higher step takes several ticks. With no eye height the least step
                        // stands in.
                        const float rise = 0.2f * (eye > 0 ? eye : least);
                        _Quelm3dPoint probe{p[0], p[1] + rise, p[2]};
                        view->CheckCollision(&probe, 0);
                        MoveInView(0, rise, 0);
                    }
                    // The camera has already been moved for this tick, so the normal move is
                    // skipped, and the next one starts at half the least step.
                    m.z.step = least * 0.5f;
                    skipped = true;
                } else if (eye != 0) {
                    // The way ahead is free: look straight down and measure the floor. If it lies
                    // deeper than the eye height, falling starts; the tilt back must follow
                    // whatever the probe found.
                    Tilt(90);
                    _Quelm3dPoint at{p[0], p[1], p[2]};
                    if (view->CheckCollision(&at, 0) && eye < fGetDistanceAhead())
                        nSetAnimationModeFlagOn(QUELM3D_MOTION_FALLING);
                    Tilt(-90);
                }
            }
            if (!skipped)
                MoveInView(m.x.step * shift, m.y.step * shift, m.z.step * shift);
        } else {
            float next[3];
            for (int i = 0; i < 3; ++i) {
                Quelm3DAxisMotion& axis = *axes[i];
                next[i] = p[i] + axis.step;
                // A step that reaches the destination lands exactly on it.
                if (HasDestination(axis) && Lands(p[i], axis.step, axis.destination))
                    next[i] = axis.destination;
                // A zero step marks this axis as arrived. The translation ends once all three are
                // zero, so one axis may wait while the others finish.
                if (HasDestination(axis) && next[i] == axis.destination)
                    axis.step = 0;
            }
            if (m.x.step == 0 && m.y.step == 0 && m.z.step == 0) {
                nSetAnimationModeFlagOff(QUELM3D_MOTION_TRANSLATE);
                // Arrived: the axes have no destination any more, so later moves are free.
                for (Quelm3DAxisMotion* axis : axes)
                    axis->start = axis->destination;
            }
            // An aimed move borrows the orientation: it turns towards the destination, goes
            // forward, then restores the old look and up, so the viewer sees no turn.
            if (nGetMotionFlags() & QUELM3D_MOTION_AIM) {
                float look[3] = {}, up[3] = {};
                GetLookAt(&look[0], &look[1], &look[2]);
                GetLookUp(&up[0], &up[1], &up[2]);
                // At the destination itself there is no direction to point in, so the turn and the
                // move are left out.
                if (p[0] != m.x.destination || p[1] != m.y.destination || p[2] != m.z.destination) {
                    PointAt(m.x.destination, m.y.destination, m.z.destination);
                    MoveInView(0, 0, m.z.step * shift);
                }
                SetLookAt(look[0], look[1], look[2]);
                SetLookUp(up[0], up[1], up[2]);
            } else {
                SetPosition(next[0], next[1], next[2]);
            }
        }
        if (walk)
            Tilt(m.pitch);
        moved = 1;
        // Runs after the move, so that the objects test against the new position. Turns alone do
        // not trigger it.
        CheckProximity();
    }

    if (nGetMotionFlags() & QUELM3D_MOTION_PITCH) {
        const float s = m.pitchStep * (ShiftHeld() ? 2.0f : 1.0f);
        const float angle = m.pitch + s;
        // When walking, a step that would pass 45 degrees is dropped whole, not shortened: at 44 a
        // step of 2 leaves the pitch at 44.
        if (!(walk && std::fabs(angle) > 45.0f)) {
            m.pitch = angle;
            // The roll is taken out first so that the tilt turns about a level axis, then put
            // back.
            Revolve(-m.roll);
            Tilt(s);
            Revolve(m.roll);
            moved = 1;
        }
    }

    if (nGetMotionFlags() & QUELM3D_MOTION_YAW) {
        const float s = m.yawStep * (ShiftHeld() ? 2.0f : 1.0f);
        // Pan has to turn about the upright axis, so roll comes off first, then pitch when
        // walking, and they go back on in the reverse order. Any other order would leave a skewed
        // view.
        Revolve(-m.roll);
        if (walk)
            Tilt(-m.pitch);
        Pan(s);
        m.yaw += s;
        if (walk)
            Tilt(m.pitch);
        Revolve(m.roll);
        moved = 1;
    }

    if (nGetMotionFlags() & QUELM3D_MOTION_ROLL) {
        float s = m.rollStep * (ShiftHeld() ? 1.5f : 1.0f);
        // Shift speeds the roll up but never carries it past its destination.
        const bool lands = Lands(m.roll, s, m.rollDestination);
        if (lands)
            s = m.rollDestination - m.roll;
        // Assigned rather than added up, so that the comparison with the destination below is
        // exact despite rounding.
        m.roll = lands ? m.rollDestination : m.roll + s;
        Revolve(s);
        moved = 1;
        if (m.roll == m.rollDestination) {
            m.rollStep = 0;
            if (nGetRampFlags() & QUELM3D_MOTION_ROLL) {
                nSetAnimationModeFlagOff(QUELM3D_MOTION_ROLL);
                nSetAccelerationModeFlagOff(QUELM3D_MOTION_ROLL);
            }
        }
    }

    if (nGetMotionFlags() & QUELM3D_MOTION_FALLING) {
        Tilt(90);
        _Quelm3dPoint at{};
        GetPosition(&at.x, &at.y, &at.z);
        // If no floor is found the camera hangs where it is and stays in the falling state, to
        // probe again on the next tick.
        if (view->CheckCollision(&at, 0)) {
            const float ahead = fGetDistanceAhead();
            if (eye < ahead) {
                // The first step is 5 percent of the drop, and each tick adds a fifth: a floor 12
                // away with an eye height of 2 gives 0.5, so the camera drops 0.6, then 0.72.
                if (m.firstFallStep == 0)
                    m.firstFallStep = m.fallStep = (ahead - eye) * 0.05f;
                m.fallStep *= 1.2f;
                // The last step is cut to end exactly at eye height: with the floor 2.3 away, an
                // eye height of 2 and a step of 0.6, it moves 0.3.
                if (!(ahead - m.fallStep > eye)) {
                    m.fallStep = ahead - eye;
                    MoveInView(0, 0, m.fallStep);
                    nSetAnimationModeFlagOff(QUELM3D_MOTION_FALLING);
                    m.fallStep = m.firstFallStep = 0;
                    if (QuelmMultiMediaMgr* media = pGetQuelmMultiMediaMgr()) {
                        char file[] = "c:\\falling1.wav";
                        media->PlaySoundFile(file, 1);
                    }
                } else {
                    MoveInView(0, 0, m.fallStep);
                }
            } else {
                // The floor is already within eye height: the fall ends without a move or a sound,
                // and the zeroed steps let the next fall start from its own drop.
                nSetAnimationModeFlagOff(QUELM3D_MOTION_FALLING);
                m.fallStep = m.firstFallStep = 0;
            }
        }
        Tilt(-90);
        moved = 1;
    }

    if (nGetMotionFlags() & QUELM3D_MOTION_ORBIT) {
        // Goes to the point ahead, turns there and backs off by the same distance, so that point
        // stays in the centre of the view. With a distance of 0 the camera turns on the spot.
        const float d = fGetDistanceAhead();
        MoveInView(0, 0, d);
        Pan(m.orbitPanStep);
        Tilt(m.orbitTiltStep);
        MoveInView(0, 0, -d);
        moved = 1;
    }

    if (nGetMotionFlags() & QUELM3D_MOTION_LOOK) {
        float look[3] = {}, up[3] = {};
        GetLookAt(&look[0], &look[1], &look[2]);
        GetLookUp(&up[0], &up[1], &up[2]);
        bool still = true;
        // Moves one component and ends it exactly on its destination; a zero step means it has
        // already arrived. A single component still under way clears `still` and keeps the motion
        // going.
        auto advance = [&still](float& value, float& step, float destination) {
            if (step == 0)
                return;
            const float next = value + step;
            value = Lands(value, step, destination) ? destination : next;
            if (value == destination)
                step = 0;
            else
                still = false;
        };
        for (int i = 0; i < 3; ++i) {
            advance(look[i], m.lookAtStep[i], m.lookAtDestination[i]);
            advance(up[i], m.upStep[i], m.upDestination[i]);
        }
        // Half way through an about-turn the line of sight can pass through nothing: the
        // renderer would refuse it and the turn would never end, so it ends at once.
        auto none = [](const float* v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; };
        // For example, a turn from (0, 0, -1) to (0, 0, 1) in 4 ticks has steps of 0.5 and reaches
        // the zero vector on the second.
        if (none(look) || none(up)) {
            for (int i = 0; i < 3; ++i) {
                look[i] = m.lookAtDestination[i];
                up[i] = m.upDestination[i];
                m.lookAtStep[i] = m.upStep[i] = 0;
            }
            still = true;
        }
        if (still)
            nSetAnimationModeFlagOff(QUELM3D_MOTION_LOOK);
        SetLookAt(look[0], look[1], look[2]);
        SetLookUp(up[0], up[1], up[2]);
    }

    // Sent once, after the motions above, so the frame gets the matrix this tick ends with and not
    // those in between.
    if (moved)
        Report(QK_CMD_CAMERA_REPORT);
    if (CheckAnimators() == 1)
        moved = 1;
    return moved;
}

int Quelm3DCamera::AnimateTo(int, float px, float py, float pz, float lx, float ly, float lz, float ux, float uy,
                             float uz, int steps)
{
    // A move of no ticks (or fewer) is refused: it would divide by zero. So is one that
    // would end looking nowhere, as a view whose position is its look-at point does.
    if (steps <= 0 || (lx == 0 && ly == 0 && lz == 0) || (ux == 0 && uy == 0 && uz == 0))
        return 0;
    // The first argument is ignored. Nothing moves here: the steps are laid down and UpdateMotion
    // carries them out. They hold only while the translate ramp flag is off, because
    // UpdateVelocities would otherwise replace them with its ramped speeds.
    Quelm3DMotionRecord& m = m_motion;
    float p[3] = {}, look[3] = {}, up[3] = {};
    GetPosition(&p[0], &p[1], &p[2]);
    GetLookAt(&look[0], &look[1], &look[2]);
    GetLookUp(&up[0], &up[1], &up[2]);
    const float position[3] = {px, py, pz}, lookTo[3] = {lx, ly, lz}, upTo[3] = {ux, uy, uz};
    Quelm3DAxisMotion* axes[3] = {&m.x, &m.y, &m.z};
    const float n = static_cast<float>(steps);
    bool travels = false;
    for (int i = 0; i < 3; ++i) {
        axes[i]->start = p[i];
        axes[i]->destination = position[i];
        // Equal shares per tick: from 0 to 5 in 10 steps gives 0.5. An axis already in place gets
        // a step of 0 and counts as having no destination.
        axes[i]->step = (position[i] - p[i]) / n;
        travels = travels || HasDestination(*axes[i]);
        m.lookAtStart[i] = look[i];
        m.lookAtDestination[i] = lookTo[i];
        m.lookAtStep[i] = (lookTo[i] - look[i]) / n;
        m.upStart[i] = up[i];
        m.upDestination[i] = upTo[i];
        m.upStep[i] = (upTo[i] - up[i]) / n;
    }
    // A move that stays in place only turns: a translation with nowhere to go would never end.
    nSetAnimationModeFlagOn(travels ? QUELM3D_MOTION_LOOK | QUELM3D_MOTION_TRANSLATE : QUELM3D_MOTION_LOOK);
    return 1;
}

void Quelm3DCamera::ResetMotion()
{
    // The three angles describe how the camera is turned now, and UpdateMotion undoes and redoes
    // them around its moves. Clearing them without turning the camera back would make those pairs
    // wrong. The motion and ramp flags are not touched here.
    const float yaw = m_motion.yaw, roll = m_motion.roll, pitch = m_motion.pitch;
    m_motion = Quelm3DMotionRecord{};
    m_motion.yaw = yaw;
    m_motion.roll = roll;
    m_motion.pitch = pitch;
    Report(QK_CMD_CAMERA_RESET_REPORT);
}

void Quelm3DCamera::Report(WPARAM command)
{
    QuelmContainer* frame = m_pRenderContainer ? m_pRenderContainer->pGetFrameContainer() : nullptr;
    if (!frame)
        return;
    // The report lives on the stack and goes out by a direct call, so its address holds only until
    // MessageProc returns; a receiver that needs it longer must copy it.
    Quelm3DCameraReport report{};
    GetLTM(report.matrix);
    report.tag = QUELM3D_CAMERA_REPORT_TAG;
    frame->MessageProc(m_pRenderContainer->hwndGetPaintWindow(), WM_COMMAND, command,
                       reinterpret_cast<LPARAM>(&report));
}

void Quelm3DCamera::CheckProximity()
{
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    QuelmContainer* cache = containers ? containers->pGetCacheContainer(QUELM_CACHE_PROXIMITY) : nullptr;
    // The cache holds entries that refer to the real objects. The next entry is read after the
    // call, so an object must not delete its own entry while it answers.
    for (QuelmObject* entry = cache ? cache->pGetFirstChild() : nullptr; entry; entry = entry->pGetNextSibling()) {
        if (QuelmObject* object = entry->pGetResponderObject())
            object->CheckProximity();
    }
}

// One animation tick for every object in the animation cache; 1 when the cache has a member.
int Quelm3DCamera::CheckAnimators()
{
    QuelmContainerMgr* containers = pGetQuelmContainerMgr();
    QuelmContainer* cache = containers ? containers->pGetCacheContainer(QUELM_CACHE_ANIMATED) : nullptr;
    if (!cache)
        return 0;
    for (QuelmObject* entry = cache->pGetFirstChild(); entry; entry = entry->pGetNextSibling()) {
        if (QuelmObject* object = entry->pGetResponderObject())
            object->CheckAnimator();
    }
    // Asked after the loop, so a cache that the last animator has emptied gives 0.
    return cache->pGetFirstChild() ? 1 : 0;
}
