#include "world3d/QuelmMultiMediaMgr.h"

#include <cstring>
#include <string>

#include "kit/DynArray.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmResourceMgr.h"

namespace {

constexpr const char* kSoundKeys[QUELM_SOUND_COUNT] = {
    "QuelmkitObjectDrop", "QuelmkitOpenObject", "QuelmkitCloseObject",
    "QuelmkitDeleteObject", "QuelmkitOpenApp", "QuelmkitCloseApp",
};

}  // namespace

QuelmMultiMediaMgr::QuelmMultiMediaMgr(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

// The manager goes after the resource manager at shut-down: its strings are released
// in the handle array itself.
QuelmMultiMediaMgr::~QuelmMultiMediaMgr()
{
    for (int& handle : m_nSoundFiles) {
        RemoveStringFromArray(handle);
        handle = 0;
    }
}

void QuelmMultiMediaMgr::SetDefaultSounds()
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources)
        return;
    char dataPath[QK_PATH_SIZE] = {};
    resources->GetDataPath(dataPath);

    char value[QK_PATH_SIZE] = {};
    for (int i = 0; i < QUELM_SOUND_COUNT; ++i) {
        value[0] = '\0';
        GetPrivateProfileStringA("sounds", kSoundKeys[i], "", value, QK_PATH_SIZE - 1, "win.ini");
        if (!value[0])
            continue;
        // A value with a drive ("X:\...") names the file; any other is in the data path.
        std::string file = (value[1] == ':' && value[2] == '\\') ? std::string(value) : std::string(dataPath) + value;
        int& handle = m_nSoundFiles[i];
        if (handle > 0)
            resources->pGetStringCache()->RemoveStringFromCache(handle);
        handle = resources->pGetStringCache()->AddStringToCache(file.c_str());

        if (i + 1 == QUELM_SOUND_OPENAPP) {
            QuelmPreferenceMgr* preferences = pGetQuelmPreferenceMgr();
            if (preferences && preferences->UseSounds() == 1)
                PlaySoundFile(QUELM_SOUND_OPENAPP, SND_ASYNC);
        }
    }
}

void QuelmMultiMediaMgr::GetSoundFile(int number, char* buffer)
{
    if (!buffer)
        return;
    buffer[0] = '\0';
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources && number >= 1 && number <= QUELM_SOUND_COUNT)
        resources->pGetStringCache()->GetString(m_nSoundFiles[number - 1], buffer);
}

int QuelmMultiMediaMgr::PlaySoundFile(int number, unsigned int flags)
{
    char file[1024];
    GetSoundFile(number, file);
    sndPlaySoundA(file, flags);
    return 1;
}

int QuelmMultiMediaMgr::PlaySoundFile(char* file, unsigned int flags)
{
    if (file && (std::strstr(file, ".wav") || std::strstr(file, ".WAV")))
        sndPlaySoundA(file, flags);
    return 1;
}
