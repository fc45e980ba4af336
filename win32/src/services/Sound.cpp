// sndPlaySoundA and PlaySoundA: no audio device; each call goes into the sound log.
#include "kernel/PathMap.h"
#include "common/Reset.h"
#include "win32/kernel.h"
#include "win32/mmsystem.h"
#include "win32/testing_services.h"

#include <deque>
#include <string>
#include <sys/stat.h>

namespace {

struct SoundEntry {
    std::string call, name;
    bool nameIsNull = false;
    DWORD flags = 0;
    HMODULE module = nullptr;
    BOOL result = FALSE;
};

std::deque<SoundEntry>& Log()
{
    static std::deque<SoundEntry> log;
    return log;
}

void ResetSounds()
{
    Log().clear();
}

win32::ResetHook g_reset(&ResetSounds);

bool FileExists(const std::string& windowsPath)
{
    std::string posix;
    struct stat st;
    return win32::MapPath(windowsPath, posix) && stat(posix.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Whether a named sound can be found: a file (a bare name also in the Windows directory)
// or an alias of the [sounds] section of win.ini.
bool SoundFound(const std::string& name, DWORD flags)
{
    if (flags & SND_ALIAS) {
        char value[MAX_PATH];
        return GetProfileStringA("sounds", name.c_str(), "", value, sizeof value) > 0;
    }
    if (FileExists(name))
        return true;
    if (name.find_first_of("\\/:") == std::string::npos)
        return FileExists(win32::WindowsDirectory() + "\\" + name);
    return false;
}

BOOL Play(const char* call, LPCSTR sound, HMODULE module, DWORD flags)
{
    SoundEntry e;
    e.call = call;
    e.flags = flags;
    e.module = module;
    e.nameIsNull = sound == nullptr;
    // SND_RESOURCE and SND_ALIAS_ID contain the bits of SND_MEMORY and SND_ALIAS: test them first.
    bool resource = (flags & SND_RESOURCE) == SND_RESOURCE;
    bool aliasId = (flags & SND_ALIAS_ID) == SND_ALIAS_ID;
    bool memory = !resource && (flags & SND_MEMORY);
    if (sound && !memory) {
        if ((resource && IS_INTRESOURCE(sound)) || aliasId)
            e.name = "#" + std::to_string(reinterpret_cast<uintptr_t>(sound) & 0xFFFF);
        else
            e.name = sound;
    }
    bool found;
    if (!sound || (flags & SND_PURGE) || memory)
        found = true; // stopping, or a sound given in memory
    else if (resource || aliasId)
        found = false; // no sound resources or system sound IDs exist here
    else
        found = SoundFound(e.name, flags);
    // A sound that is not found is replaced by the default sound unless SND_NODEFAULT.
    e.result = found || !(flags & SND_NODEFAULT);
    BOOL result = e.result;
    Log().push_back(std::move(e));
    return result;
}

}  // namespace

BOOL sndPlaySoundA(LPCSTR sound, UINT flags)
{
    return Play("sndPlaySoundA", sound, nullptr, flags);
}

BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags)
{
    return Play("PlaySoundA", sound, module, flags);
}

UINT Win32TestSoundLogCount()
{
    return static_cast<UINT>(Log().size());
}

BOOL Win32TestSoundLogEntry(UINT index, Win32SoundRecord* entry)
{
    if (index >= Log().size() || !entry)
        return FALSE;
    const SoundEntry& e = Log()[index];
    entry->call = e.call.c_str();
    entry->name = e.name.c_str();
    entry->nameIsNull = e.nameIsNull;
    entry->flags = e.flags;
    entry->module = e.module;
    entry->result = e.result;
    return TRUE;
}
