/*
 * Turns picture files into renderer textures or rasters and shares the textures through a fixed
 * table. GetTexture scans the table by name; a miss goes to Load, which chooses a path by the form
 * found in the file name and, for GIF, JPEG, PNG and RGB, converts into a work file and reads that
 * back. Three parallel arrays share one index: a non-zero handle marks an entry in use, beside its
 * use count and its name as a string cache number. A GetTexture that found or filled an entry is
 * balanced by one ReleaseTexture with the same name.
 */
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
    // The table's order decides, not the place in the name: "a.gif.png" is a Gif. Only all-lower
    // and all-upper spellings match, so "a.Gif" has no form and is not loaded.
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

// Bounds both the length of a work file path and the part of a texture name that is compared.
constexpr size_t kMaxPath = 255;

bool FileWritten(const std::string& path)
{
    // A directory of that name does not count as a written file.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

QuelmTextureMgr::QuelmTextureMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmTextureMgr::~QuelmTextureMgr()
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    for (int i = 0; i < QUELM_TEXTURE_CACHE_SIZE; ++i) {
        // Textures still in use go too, whatever their count; the names can be given back only
        // while there is a resource manager.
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
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // An entry stored without a name matches nothing, so it is not shared.
    if (!resources || m_names[entry] <= 0 || !name)
        return false;
    char text[1024] = {};
    resources->CopyString(text, m_names[entry]);
    // Two names that differ only after their first 255 characters count as the same.
    return QuelmTextUtil::EqualsIgnoreCase(std::string_view(text).substr(0, kMaxPath),
                                           std::string_view(name).substr(0, kMaxPath));
}

Quelm3dHandle QuelmTextureMgr::GetTexture(const char* file, const char* name, void*, void*)
{
    // Releases leave holes in the table, so the search cannot stop at the first empty entry.
    for (int i = 0; i < QUELM_TEXTURE_CACHE_SIZE; ++i) {
        if (m_handles[i] && NameMatches(i, name)) {
            ++m_uses[i];
            return m_handles[i];
        }
    }
    // Loaded before an entry is sought, so a failed load leaves the table as it was.
    Quelm3dHandle texture = LoadTexture(file);
    if (!texture)
        return 0;
    for (int i = 0; i < QUELM_TEXTURE_CACHE_SIZE; ++i) {
        if (m_handles[i])
            continue;
        m_handles[i] = texture;
        // A free entry has a count of 0, so the first user makes it 1.
        ++m_uses[i];
        if (QuelmResourceMgr* resources = pGetQuelmResourceMgr()) {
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
    // The renderer reads these two forms itself, so no work file is needed.
    if (form == Form::Bmp || form == Form::Ras)
        return reader == Reader::Texture ? _Quelm3DReadTexture(file) : _Quelm3DReadRaster(file);

    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    const std::string data = resources ? resources->szGetWorkPath() : "";
    auto read = [reader](const std::string& path) {
        return reader == Reader::Texture ? _Quelm3DReadTexture(path.c_str()) : _Quelm3DReadRaster(path.c_str());
    };
    // A work file whose path does not fit is not written: cut short, it would name
    // another file.
    auto work = [&data](const char* name, std::string& path) {
        path = data + name;
        if (path.size() > kMaxPath)
            return false;
        // What a conversion before left there must not pass for this one's result.
        DeleteFileA(path.c_str());
        return true;
    };

    std::string target;
    switch (form) {
    case Form::Gif: {
        std::string mask;
        if (!work("kordisa.bmp", target) || !work("kordisam.bmp", mask))
            return 0;
        BYTE hasMask = 0;
        CreateBitmapAndMask(file, 0, nullptr, nullptr, nullptr, nullptr, target.c_str(), mask.c_str(), &hasMask);
        // The GIF converter answers 1 whatever happens: its result is the file it wrote.
        if (!FileWritten(target))
            return 0;
        Quelm3dHandle handle = read(target);
        // Only a texture takes the mask; a raster is returned without it.
        if (reader == Reader::Texture && handle && hasMask == 1 && FileWritten(mask))
            handle = _Quelm3DMaskTexture(handle, _Quelm3DReadMaskRaster(mask.c_str()));
        return handle;
    }
    case Form::Jpeg:
        // The path must be made first, since work() fills in the target that the converter writes
        // to. Any answer but 0 from the converter gives up the load.
        if (!work("kordisa.bmp", target) || nJpegUncompressFromFile(file, target.c_str(), 1) != 0)
            return 0;
        return read(target);
    case Form::Png:
        if (!work("turkey.ras", target) || ConvertPngToRas(file, target.c_str()) != 0)
            return 0;
        return read(target);
    case Form::Rgb:
        if (!work("kordisa.ras", target) || ConvertRGBToRAS(file, target.c_str()) != 0)
            return 0;
        return read(target);
    // These forms have returned above; they are listed to complete the switch.
    case Form::Bmp:
    case Form::Ras:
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
        // With two users the first release takes the count from 2 to 1 and keeps the texture; the
        // second reaches 0, destroys it and frees the entry.
        if (--m_uses[i] <= 0) {
            _Quelm3DDestroyTexture(m_handles[i]);
            if (QuelmResourceMgr* resources = pGetQuelmResourceMgr())
                resources->pGetStringCache()->RemoveStringFromCache(m_names[i]);
            m_names[i] = 0;
            m_handles[i] = 0;
            m_uses[i] = 0;
        }
        return;
    }
}
