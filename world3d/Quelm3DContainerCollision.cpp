// The view's collision probe: what lies straight ahead of the camera from a given point.
#include <windows.h>

#include <algorithm>

#include "render3d/Quelm3DAPI.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DShapeData.h"

namespace {

// The probe narrows near clipping to this for the pick, so a surface closer than the camera's
// usual near plane can still be hit.
constexpr float kProbeNearClipping = 0.025f;
constexpr float kLeastStep = 0.25f;

}  // namespace

// Picks through the middle of the viewport with the camera briefly moved to the point. Position
// and near clipping are put back before any result is examined, so the later returns leave neither
// changed. A miss records a distance of 0.
Quelm3DObject* Quelm3DContainer::CheckCollision(_Quelm3dPoint* point, int clamp)
{
    Quelm3DCamera* camera = pGetCurrentCamera();
    if (!camera || !point)
        return nullptr;
    float p[3] = {};
    camera->GetPosition(&p[0], &p[1], &p[2]);
    // The point's offsets are taken in the camera's own right, up and forward axes.
    const bool moved = point->x != p[0] || point->y != p[1] || point->z != p[2];
    if (moved)
        camera->MoveInView(point->x - p[0], point->y - p[1], point->z - p[2]);
    const float nearClip = camera->GetNearClipping();
    camera->SetNearClipping(kProbeNearClipping);
    _Quelm3dPick pick{};
    _Quelm3DPickScene(pGetCurrentScene(), static_cast<int>(m_lViewportWidth / 2), static_cast<int>(m_lViewportHeight / 2),
                      camera->GetCameraHandle(), &pick);
    camera->SetNearClipping(nearClip);
    if (moved)
        camera->SetPosition(p[0], p[1], p[2]);

    if (pick.hit != 1) {
        camera->fSetDistanceAhead(0);
        return nullptr;
    }
    const float d = _Quelm3DGetPointDistance(point->x, point->y, point->z, pick.x, pick.y, pick.z);
    camera->fSetDistanceAhead(d);
    void* data = _Quelm3DShapeGetData(pick.shape);
    Quelm3DObject* hit = Quelm3DObjectFromShapeData(data);
    // A shape may belong to a nested container; that container's own 3D object then stands for it.
    if (Quelm3DContainer* nested = hit ? nullptr : Quelm3DContainerFromShapeData(data))
        hit = nested->pGetOwn3DObject();
    if (clamp != 1)
        return hit;
    // With speed 0.1, m is 0.25. A hit at 1.0 with step 0.5 leaves 0.5, so the step stands. With
    // step 0.8 only 0.2 is left and the step is replaced.
    const float m = std::max(m_fNavigationSpeed, kLeastStep);
    Quelm3DAxisMotion& forward = camera->Motion().z;
    if (d - forward.step > m)
        return nullptr;
    forward.step = std::max(nearClip - m, 0.0f);
    return nearClip <= m ? hit : nullptr;
}
