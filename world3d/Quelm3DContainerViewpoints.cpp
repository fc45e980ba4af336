// Viewpoints of a 3D view: going to one at once or over a number of ticks, the clipping
// planes chosen on the way, the entry view placed from the world's bounds, and the bounds
// gathered over the view's objects and nested views.
#include <strings.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DCamera.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DObject.h"
#include "world3d/Quelm3DViewPoint.h"

namespace {

constexpr uint32_t kViewPointSubtype = 16;

// A box that holds nothing: every minimum above every maximum.
struct Box {
    float lo[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float hi[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};

    bool Empty() const { return lo[0] > hi[0] || lo[1] > hi[1] || lo[2] > hi[2]; }

    // A part that holds nothing (a shape without geometry) adds nothing.
    void Add(const float* part)
    {
        if (part[0] > part[3] || part[1] > part[4] || part[2] > part[5])
            return;
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], part[i]);
            hi[i] = std::max(hi[i], part[i + 3]);
        }
    }
};

void AddObject(Box& box, Quelm3DObject* object, int flag)
{
    float b[6] = {FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    object->GetShapeBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], flag);
    box.Add(b);
}

// The own object, then every 3D object and nested view; lights, sounds and other
// children hold no geometry and add nothing, hidden ones count like shown ones.
void Gather(Box& box, Quelm3DContainer* view, int flag)
{
    if (Quelm3DObject* own = view->pGetOwn3DObject())
        AddObject(box, own, flag);
    for (QuelmObject* child = view->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        if (child->nGetClassID() == QK_CLASSID_3D_CONTAINER) {
            if (auto* nested = dynamic_cast<Quelm3DContainer*>(child))
                Gather(box, nested, flag);
        } else if (child->nGetClassID() == QK_CLASSID_3D_OBJECT) {
            if (auto* object = dynamic_cast<Quelm3DObject*>(child))
                AddObject(box, object, flag);
        }
    }
}

}  // namespace

Quelm3DViewPoint* Quelm3DContainer::CreateViewPoint()
{
    // A nested view (a named group's, a level's, a choice's) keeps no viewpoints: the world's
    // go to the list of the view above that holds them.
    if (!m_pViewPoints) {
        Quelm3DContainer* parent = ParentView();
        return parent ? parent->CreateViewPoint() : nullptr;
    }
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    if (!factory || !m_pViewPoints)
        return nullptr;
    auto* viewpoint =
        dynamic_cast<Quelm3DViewPoint*>(factory->NewObjectEx(QK_KIND_SCENE, "", m_pViewPoints, nullptr, kViewPointSubtype));
    if (viewpoint) {
        viewpoint->SetStyleFlagOn(QUELM_STYLE_PLACED);
        viewpoint->nSetRestrictedOp(0xEB);
        viewpoint->AssignImage();
    }
    return viewpoint;
}

int Quelm3DContainer::GoToViewPoint(Quelm3DViewPoint* viewpoint, int steps)
{
    // The view whose camera it is places it: its viewport, aspect flag and the whole world's
    // bounds, not a nested part's.
    if (!m_pCurrentCamera) {
        if (Quelm3DContainer* parent = ParentView())
            return parent->GoToViewPoint(viewpoint, steps);
    }
    Quelm3DCamera* camera = pGetCurrentCamera();
    // Without a camera there is nothing to place.
    if (!viewpoint || !camera)
        return 1;
    // A place that looks at itself gives no direction to look in: refused.
    if (viewpoint->position[0] == viewpoint->lookAt[0] && viewpoint->position[1] == viewpoint->lookAt[1] &&
        viewpoint->position[2] == viewpoint->lookAt[2])
        return 0;
    float start[9] = {};
    if (steps != 0) {
        camera->GetPosition(&start[0], &start[1], &start[2]);
        camera->GetLookAt(&start[3], &start[4], &start[5]);
        camera->GetLookUp(&start[6], &start[7], &start[8]);
    }
    // The camera takes a direction to look in: an orthographic viewpoint gives the point
    // it looks at, a perspective one the direction itself.
    float look[3] = {viewpoint->lookAt[0], viewpoint->lookAt[1], viewpoint->lookAt[2]};
    if (viewpoint->kind == QUELM3D_PROJECTION_ORTHOGRAPHIC) {
        for (int i = 0; i < 3; ++i)
            look[i] -= viewpoint->position[i];
    }
    camera->SetLookAt(look[0], look[1], look[2]);
    camera->SetPosition(viewpoint->position[0], viewpoint->position[1], viewpoint->position[2]);
    camera->SetLookUp(viewpoint->up[0], viewpoint->up[1], viewpoint->up[2]);
    camera->TransformOrientation(viewpoint->orientation[0], viewpoint->orientation[1], viewpoint->orientation[2],
                                 viewpoint->orientation[3] * QUELM3D_DEGREES_PER_RADIAN);
    float destination[9] = {};
    if (steps != 0) {
        camera->GetPosition(&destination[0], &destination[1], &destination[2]);
        camera->GetLookAt(&destination[3], &destination[4], &destination[5]);
        camera->GetLookUp(&destination[6], &destination[7], &destination[8]);
        camera->SetLookAt(start[3], start[4], start[5]);
        camera->SetPosition(start[0], start[1], start[2]);
        camera->SetLookUp(start[6], start[7], start[8]);
    }

    // Clipping: a viewpoint of the constructor's 1 and 10 gave none and gets planes that
    // fit the world.
    float box[6] = {};
    GetBBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
    const float size = std::max({box[3] - box[0], box[4] - box[1], box[5] - box[2]});
    float near = camera->GetNearClipping();
    float far = 0;
    if (viewpoint->farDistance == 10.0f) {
        float p[3] = {};
        camera->GetPosition(&p[0], &p[1], &p[2]);
        const bool inside = p[0] > box[0] && p[0] < box[3] && p[1] > box[1] && p[1] < box[4] && p[2] > box[2] &&
                            p[2] < box[5];
        if (size > 0 && viewpoint->nearDistance == 1.0f && inside) {
            far = 1.5f * size;
            near = std::max(0.0015f * size, 0.025f);
        } else if (size > 0) {
            far = size <= 10.0f ? 25.0f : size < 20000.0f ? std::min(6.0f * size, 20000.0f) : 2.0f * size;
            if (viewpoint->nearDistance == 1.0f)
                near = std::max(0.001f * far, 0.025f);
        } else {
            far = viewpoint->farDistance;
            near = viewpoint->nearDistance;
        }
    } else {
        far = viewpoint->farDistance;
        if (viewpoint->nearDistance != 1.0f && size <= 0)
            near = viewpoint->nearDistance;
        else
            near = size > 25.0f ? 0.001f * size : 0.025f;
    }
    camera->SetFarClipping(far);
    camera->SetNearClipping(near);
    camera->SetProjection(viewpoint->kind, viewpoint->viewAngle);

    const float angle = camera->fGetViewAngle();
    if (m_lClassFlags & 0x4) {
        if (m_lViewportWidth != 0 && m_lViewportHeight != 0) {
            const float w = static_cast<float>(m_lViewportWidth), h = static_cast<float>(m_lViewportHeight);
            if (m_lViewportWidth >= m_lViewportHeight)
                camera->SetViewWindow(angle, angle * h / w);
            else
                camera->SetViewWindow(angle * w / h, angle);
        }
    } else {
        camera->SetViewWindow(angle, angle);
    }
    Quelm3DMotionRecord& motion = camera->Motion();
    motion.yaw = motion.pitch = motion.roll = 0;
    // The camera's motion carries it there over that many ticks, from where it is now.
    if (steps != 0)
        camera->AnimateTo(QUELM3D_MOTION_TRANSLATE | QUELM3D_MOTION_LOOK, destination[0], destination[1],
                          destination[2], destination[3], destination[4], destination[5], destination[6],
                          destination[7], destination[8], steps);
    return 1;
}

namespace {

void ReadPlacement(Quelm3DCamera* camera, float* out)
{
    camera->GetPosition(&out[0], &out[1], &out[2]);
    camera->GetLookAt(&out[3], &out[4], &out[5]);
    camera->GetLookUp(&out[6], &out[7], &out[8]);
}

}  // namespace

void Quelm3DContainer::NoteEntryViewFromBounds(int fromBounds)
{
    Quelm3DCamera* camera = m_pCurrentCamera;
    m_bEntryFromBounds = fromBounds != 0 && camera;
    if (m_bEntryFromBounds)
        ReadPlacement(camera, m_fEntryPlacement);
}

int Quelm3DContainer::RefitEntryView()
{
    Quelm3DCamera* camera = m_pCurrentCamera;
    if (!m_bEntryFromBounds || !camera || !m_pViewPoints)
        return 0;
    float now[9] = {};
    ReadPlacement(camera, now);
    if (!std::equal(now, now + 9, m_fEntryPlacement)) {
        // The user has moved: the view stays theirs.
        m_bEntryFromBounds = false;
        return 0;
    }
    for (QuelmObject* child = m_pViewPoints->pGetFirstChild(); child; child = child->pGetNextSibling()) {
        char title[1024] = {};
        child->GetTitle(title);
        title[sizeof title - 1] = '\0';
        auto* viewpoint = dynamic_cast<Quelm3DViewPoint*>(child);
        if (!viewpoint || strcasecmp(title, "Entry View") != 0)
            continue;
        ComputeDefaultViewPoint(viewpoint);
        GoToViewPoint(viewpoint, 0);
        camera->CheckProximity();
        ReadPlacement(camera, m_fEntryPlacement);
        return 1;
    }
    return 0;
}

int Quelm3DContainer::ComputeDefaultViewPoint(Quelm3DViewPoint* viewpoint)
{
    if (!viewpoint)
        return 1;
    float box[6] = {};
    GetBBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5], 0);
    const float dx = box[3] - box[0], dy = box[4] - box[1];
    const float cx = box[0] + dx / 2, cy = box[1] + dy / 2;
    float position[3] = {cx, cy, box[5] + (dx + dy)};
    float lookAt[3] = {cx, cy, box[2] - 20 * dx};
    if (std::fabs(cx) + std::fabs(cy) + std::fabs(lookAt[2]) < 0.05f) {
        position[0] = 0, position[1] = 0, position[2] = 2.0f;
        lookAt[0] = 0, lookAt[1] = 0, lookAt[2] = -3.0f;
    }
    for (int i = 0; i < 3; ++i) {
        viewpoint->position[i] = position[i];
        viewpoint->lookAt[i] = lookAt[i];
    }
    return 1;
}

// Zeros for a view that holds no geometry at all.
int Quelm3DContainer::GetBBox(float* minX, float* minY, float* minZ, float* maxX, float* maxY, float* maxZ,
                              int shapeOnly)
{
    Box box;
    Gather(box, this, shapeOnly);
    const bool empty = box.Empty();
    float* out[6] = {minX, minY, minZ, maxX, maxY, maxZ};
    for (int i = 0; i < 3; ++i) {
        if (out[i])
            *out[i] = empty ? 0.0f : box.lo[i];
        if (out[i + 3])
            *out[i + 3] = empty ? 0.0f : box.hi[i];
    }
    return 1;
}

int Quelm3DContainer::GetBBoxSize(float* x, float* y, float* z, int shapeOnly)
{
    float b[6] = {};
    GetBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], shapeOnly);
    if (x)
        *x = b[3] - b[0];
    if (y)
        *y = b[4] - b[1];
    if (z)
        *z = b[5] - b[2];
    return 1;
}

int Quelm3DContainer::GetBBoxCenter(float* x, float* y, float* z, int shapeOnly)
{
    float b[6] = {};
    GetBBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], shapeOnly);
    if (x)
        *x = b[0] + (b[3] - b[0]) * 0.5f;
    if (y)
        *y = b[1] + (b[4] - b[1]) * 0.5f;
    if (z)
        *z = b[2] + (b[5] - b[2]) * 0.5f;
    return 1;
}
