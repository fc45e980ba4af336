// The session's texture cache: picture files become renderer textures and rasters, the
// forms the renderer cannot read by way of a work file in the data directory. Textures
// are shared by name and destroyed when their last user releases them.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"
#include "render3d/Quelm3DAPI.h"

constexpr int QUELM_TEXTURE_CACHE_SIZE = 1000;

class QK_EXPORT QuelmTextureMgr : public QuelmSession {
public:
    explicit QuelmTextureMgr(QuelmSessionMgr* manager);
    ~QuelmTextureMgr() override;

    // The texture cached under `name` (any letter case), else one loaded from `file` and
    // cached under `name`; 0 when it cannot be loaded.
    virtual Quelm3dHandle GetTexture(const char* file, const char* name, void* unused1, void* unused2);
    // A new, uncached texture, or 0.
    virtual Quelm3dHandle LoadTexture(const char* file);
    // A new raster, or 0; rasters are not cached.
    virtual Quelm3dHandle LoadRaster(const char* file);
    // One use of the texture cached under `name` less; destroyed at the last.
    virtual void ReleaseTexture(const char* name);

    int nGetUseCount(int entry) const { return entry >= 0 && entry < QUELM_TEXTURE_CACHE_SIZE ? m_uses[entry] : 0; }
    Quelm3dHandle hGetEntry(int entry) const
    {
        return entry >= 0 && entry < QUELM_TEXTURE_CACHE_SIZE ? m_handles[entry] : 0;
    }

private:
    enum class Reader { Texture, Raster };
    Quelm3dHandle Load(const char* file, Reader reader);
    bool NameMatches(int entry, const char* name);

    Quelm3dHandle m_handles[QUELM_TEXTURE_CACHE_SIZE] = {};
    int32_t m_uses[QUELM_TEXTURE_CACHE_SIZE] = {};
    int m_names[QUELM_TEXTURE_CACHE_SIZE] = {};
};
