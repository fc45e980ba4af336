// The _Quelm3D picking calls: what lies under a viewport point, distances and where a shape
// shows in a viewport.
#include "render3d/Quelm3DAPI.h"

#include "render3d/ApiSupport.h"
#include "render3d/Picker.h"
#include "render3d/Projector.h"
#include "render3d/SceneWalk.h"

using namespace render3d;
using namespace render3d::api;

// Fills pick with the nearest thing the Picker reports and returns 1, or returns 0 with pick
// cleared. The half added to each coordinate aims at the pixel's centre: x 10 in a viewport
// starting at 100 is picked at 110.5.
int _Quelm3DPickScene(Quelm3dHandle scene, int x, int y, Quelm3dHandle camera, _Quelm3dPick* pick)
{
    // Cleared before the handle checks, so a failed call never leaves an earlier hit in the
    // caller's struct.
    if (pick)
        *pick = _Quelm3dPick {};
    Scene* s = SceneOf(scene);
    Camera* c = CameraOf(camera);
    if (!s || !c || !pick)
        return 0;
    // The point is in viewport pixels, as the window's mouse point less the margins.
    PickResult r = Picker(W(), *c).Pick(*s, float(x) + float(c->viewport.x) + 0.5f, float(y) + float(c->viewport.y) + 0.5f);
    if (!r.node)
        return 0;
    pick->hit = 1;
    pick->shape = r.node->handle;
    pick->x = r.point.x;
    pick->y = r.point.y;
    pick->z = r.point.z;
    return 1;
}

float _Quelm3DGetPointDistance(float x1, float y1, float z1, float x2, float y2, float z2)
{
    // The differences are taken in double, so large floats do not overflow when squared: 1e30
    // squared is 1e60, far beyond a float.
    double dx = double(x2) - x1, dy = double(y2) - y1, dz = double(z2) - z1;
    return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

int _Quelm3DGetShapeViewportRect(Quelm3dHandle shape, Quelm3dHandle camera, int* x, int* y, int* width, int* height)
{
    int rx = 0, ry = 0, rw = 0, rh = 0;
    Node* n = NodeOf(shape);
    Camera* c = CameraOf(camera);
    int ok = 0;
    if (n && c) {
        Box b = WorldBox(*n, false);
        Projector p(*c);
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        bool any = false;
        for (int i = 0; i < 8 && !b.Empty(); ++i) {
            // The bits of i choose the corner: 5 is binary 101, so it takes max x, min y and max
            // z.
            Vec3 v = p.ToView({ i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z });
            // In perspective a corner in front of the near plane is skipped, since a depth near
            // zero or negative gives no usable screen position.
            if (p.Perspective() && v.z < p.Near())
                continue;
            float sx = p.ScreenX(v), sy = p.ScreenY(v);
            if (!std::isfinite(sx) || !std::isfinite(sy))
                continue;
            any = true;
            x0 = std::min(x0, sx);
            y0 = std::min(y0, sy);
            x1 = std::max(x1, sx);
            y1 = std::max(y1, sy);
        }
        if (any) {
            // Clamping comes before the conversion, because turning an out-of-range float into an
            // int is undefined. Floor and ceil widen to whole pixels: 10.2 to 20.1 gives x 10 and
            // width 11.
            constexpr float kLimit = 1 << 24;
            rx = int(std::floor(std::clamp(x0, -kLimit, kLimit)));
            ry = int(std::floor(std::clamp(y0, -kLimit, kLimit)));
            rw = int(std::ceil(std::clamp(x1, -kLimit, kLimit))) - rx;
            rh = int(std::ceil(std::clamp(y1, -kLimit, kLimit))) - ry;
            // In viewport pixels, like the points of picking.
            rx -= c->viewport.x;
            ry -= c->viewport.y;
            ok = 1;
        }
    }
    // Written on failure too, as zeros; each output pointer may be null.
    if (x)
        *x = rx;
    if (y)
        *y = ry;
    if (width)
        *width = rw;
    if (height)
        *height = rh;
    return ok;
}
