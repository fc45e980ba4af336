// The _Quelm3D texture and raster calls.
#include "render3d/Quelm3DAPI.h"

#include "render3d/ApiSupport.h"
#include "render3d/TextureLoader.h"

using namespace render3d;
using namespace render3d::api;

namespace {

Quelm3dHandle ReadImage(const char* path, bool raster)
{
    if (!Ready() || !path || !*path)
        return 0;
    std::unique_ptr<Texture> t = TextureLoader::Load(path, raster);
    // The world takes ownership of the loaded texture and the caller gets just its handle; a
    // failed load gives 0.
    return t ? W().AddTexture(std::move(t))->handle : 0;
}

}  // namespace

Quelm3dHandle _Quelm3DReadTexture(const char* path)
{
    return ReadImage(path, false);
}

Quelm3dHandle _Quelm3DReadRaster(const char* path)
{
    return ReadImage(path, true);
}

Quelm3dHandle _Quelm3DReadMaskRaster(const char* path)
{
    return ReadImage(path, true);
}

// Applies the mask to the texture in place and uses the mask up, so its handle must not be used
// afterwards. The mask is destroyed even when the texture handle is unknown. Passing one handle
// for both changes and destroys nothing.
Quelm3dHandle _Quelm3DMaskTexture(Quelm3dHandle texture, Quelm3dHandle mask)
{
    Texture* t = TextureOf(texture);
    Texture* m = TextureOf(mask);
    if (t && m && t != m)
        TextureLoader::ApplyMask(*t, m->image);
    if (m && t != m)
        W().DestroyTexture(mask);
    return t ? texture : 0;
}

int _Quelm3DDestroyTexture(Quelm3dHandle texture)
{
    if (!TextureOf(texture))
        return 0;
    W().DestroyTexture(texture);
    return 1;
}

int _Quelm3DGetTextureNumFrames(Quelm3dHandle texture)
{
    Texture* t = TextureOf(texture);
    return t ? t->frameCount : 0;
}

int _Quelm3DTextureNextFrame(Quelm3dHandle texture)
{
    Texture* t = TextureOf(texture);
    if (!t)
        return 0;
    // Wraps to the start: with 4 frames, 3 is followed by 0. The test keeps a zero count out of
    // the modulo.
    t->frame = t->frameCount > 0 ? (t->frame + 1) % t->frameCount : 0;
    return 1;
}

int _Quelm3DGetRasterWidth(Quelm3dHandle raster)
{
    Texture* t = TextureOf(raster);
    return t ? t->image.width : 0;
}

int _Quelm3DGetRasterHeight(Quelm3dHandle raster)
{
    Texture* t = TextureOf(raster);
    // The height comes from FrameHeight(), not from the image's full height, whereas the width is
    // the image's own.
    return t ? t->FrameHeight() : 0;
}
