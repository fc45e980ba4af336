// The _Quelm3D context: initialisation, the shape path and the device.
#include "render3d/Quelm3DAPI.h"

#include "render3d/ApiSupport.h"

#include <cstring>

using namespace render3d;
using namespace render3d::api;

Quelm3dHandle _Quelm3DInit(int embedded, int reserved, int32_t* startWord)
{
    World& w = W();
    if (w.failNextInit) {
        w.failNextInit = false;
        return 0;
    }
    if (!w.initialized) {
        w.initialized = true;
        w.context = w.NextHandle();
    }
    // 0: overlays go into the camera's image, which is then shown.
    if (startWord)
        *startWord = w.startWord;
    return w.context;
}

int _Quelm3DUninit(Quelm3dHandle context)
{
    if (!Ready() || context != W().context)
        return 0;
    World::Reset();
    return 1;
}

int _Quelm3DSetShapePath(const char* path)
{
    if (!Ready() || !path)
        return 0;
    W().shapePath = path;
    return 1;
}

int _Quelm3DGetDeviceInfo(int what, void* value, int size)
{
    // A 32-bit surface has no palette: the palette handle is none.
    if (value && size > 0)
        std::memset(value, 0, size_t(size));
    return 0;
}
