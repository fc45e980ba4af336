#include "world3d/QuelmTextureMgr.h"

#include <cstring>
#include <string>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStringCache.h"
#include "kit/QuelmTextUtil.h"
#include "picture/QuelmPicture.h"

namespace {

enum class Form { None, Gif, Bmp, Ras, Jpeg, Png, Rgb };

// The first of these texts found in the name decides its form.
Form FormOf(const char* file)
{
    struct Entry {
        const char* text;
        Form form;
    };
    static constexpr Entry kForms[] = {
        {".gif", Form::Gif}, {".GIF", Form::Gif}, {".bmp", Form::Bmp}, {".BMP", Form::Bmp},
        {".ras", Form::Ras}, {".RAS", Form::Ras}, {".jpg", Form::Jpeg}, {".JPG", Form::Jpeg},
        {".png", Form::Png}, {".PNG", Form::Png}, {".rgb", Form::Rgb}, {".RGB", Form::Rgb},
    };
    if (!file)
        return Form::None;
    for (const Entry& entry : kForms) {
        if (std::strstr(file, entry.text))
            return entry.form;
    }
    return Form::None;
}

constexpr size_t kMaxPath = 255;

}  // namespace

QuelmTextureMgr::QuelmTextureMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmTextureMgr::~QuelmTextureMgr()
{
    QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr;
    for (int i = 0; i < QUELM_TEXTURE_CACHE_SIZE; ++i) {
        if (m_handles[i])
            _Quelm3DDestroyTexture(m_handles[i]);
        if (m_names[i] > 0 && resources)
            resources->pGetStringCache()->RemoveStringFromCache(m_names[i]);
        m_handles[i] = 0;
        m_uses[i] = 0;
        m_names[i] = 0;
    }
}

bool QuelmTextureMgr::NameMatches(int entry, const char* name)
{
    QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr;
    if (!resources || m_names[entry] <= 0 || !name)
        return false;
    char text[1024] = {};
    resources->CopyString(text, m_names[entry]);
    return QuelmTextUtil::EqualsIgnoreCase(std::string_view(text).substr(0, kMaxPath),
                                           std::string_view(name).substr(0, kMaxPath));
}

Quelm3dHandle QuelmTextureMgr::GetTexture(const char* file, const char* name, void*, void*)
{
    for (int i = 0; i < QUELM_TEXTURE_CACHE_SIZE; ++i) {
        if (m_handles[i] && NameMatches(i, name)) {
            ++m_uses[i];
            return m_handles[i];
        }
    }
    Quelm3dHandle texture = LoadTexture(file);
    if (!texture)
        return 0;
    for (int i = 0; i < QUELM_TEXTURE_CACHE_SIZE; ++i) {
        if (m_handles[i])
            continue;
        m_handles[i] = texture;
        ++m_uses[i];
        if (QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr) {
            if (m_names[i] > 0)
                resources->pGetStringCache()->RemoveStringFromCache(m_names[i]);
            m_names[i] = resources->pGetStringCache()->AddStringToCache(name);
        }
        return texture;
    }
    // A full cache still hands the texture out, uncached.
    return texture;
}

Quelm3dHandle QuelmTextureMgr::LoadTexture(const char* file) { return Load(file, Reader::Texture); }

Quelm3dHandle QuelmTextureMgr::LoadRaster(const char* file) { return Load(file, Reader::Raster); }

Quelm3dHandle QuelmTextureMgr::Load(const char* file, Reader reader)
{
    const Form form = FormOf(file);
    if (form == Form::None)
        return 0;
    QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr;
    const std::string data = resources ? resources->szGetDataPath() : "";
    auto work = [&data](const char* name) { return (data + name).substr(0, kMaxPath); };
    auto read = [reader](const std::string& path) {
        return reader == Reader::Texture ? _Quelm3DReadTexture(path.c_str()) : _Quelm3DReadRaster(path.c_str());
    };

    switch (form) {
    case Form::Gif: {
        const std::string bitmap = work("kordisa.bmp");
        const std::string mask = work("kordisam.bmp");
        BYTE hasMask = 0;
        CreateBitmapAndMask(file, 0, nullptr, nullptr, nullptr, nullptr, bitmap.c_str(), mask.c_str(), &hasMask);
        Quelm3dHandle handle = read(bitmap);
        if (reader == Reader::Texture && handle && hasMask == 1)
            handle = _Quelm3DMaskTexture(handle, _Quelm3DReadMaskRaster(mask.c_str()));
        return handle;
    }
    case Form::Bmp:
    case Form::Ras:
        return read(file);
    case Form::Jpeg: {
        const std::string bitmap = work("kordisa.bmp");
        nJpegUncompressFromFile(file, bitmap.c_str(), 1);
        return read(bitmap);
    }
    case Form::Png: {
        const std::string raster = work("turkey.ras");
        ConvertPngToRas(file, raster.c_str());
        return read(raster);
    }
    case Form::Rgb: {
        const std::string raster = work("kordisa.ras");
        ConvertRGBToRAS(file, raster.c_str());
        return read(raster);
    }
    case Form::None:
        break;
    }
    return 0;
}

void QuelmTextureMgr::ReleaseTexture(const char* name)
{
    if (!name || !name[0])
        return;
    for (int i = 0; i < QUELM_TEXTURE_CACHE_SIZE; ++i) {
        if (!m_handles[i] || !NameMatches(i, name))
            continue;
        if (--m_uses[i] <= 0) {
            _Quelm3DDestroyTexture(m_handles[i]);
            if (QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr)
                resources->pGetStringCache()->RemoveStringFromCache(m_names[i]);
            m_names[i] = 0;
            m_handles[i] = 0;
            m_uses[i] = 0;
        }
        return;
    }
}
