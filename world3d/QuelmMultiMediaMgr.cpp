#include "kit/QuelmMultiMediaMgr.h"

#include <cstring>
#include <string>

#include "kit/DynArray.h"
#include "kit/QuelmPreferenceMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStringCache.h"

namespace {

constexpr const char* kSoundKeys[QUELM_SOUND_COUNT] = {
    "QuelmkitObjectDrop", "QuelmkitOpenObject", "QuelmkitCloseObject",
    "QuelmkitDeleteObject", "QuelmkitOpenApp", "QuelmkitCloseApp",
};

// The order in which the keys are read.
constexpr int kReadOrder[QUELM_SOUND_COUNT] = {1, 2, 4, 3, 5, 6};

// A [sounds] value holds at most 253 characters.
constexpr int kValueSize = 254;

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

    for (int number : kReadOrder) {
        char value[kValueSize] = {};
        GetProfileStringA("sounds", kSoundKeys[number - 1], "", value, kValueSize);
        if (!value[0])
            continue;
        // A value with a drive ("X:\...") names the file; any other is in the data path.
        const bool whole = value[1] == ':' && value[2] == '\\';
        const std::string file = whole ? std::string(value) : std::string(dataPath) + value;
        if (file.size() > static_cast<size_t>(QUELM_SOUND_NAME_MAX))
            continue;
        SetSoundFile(file.c_str(), number);

        if (number == QUELM_SOUND_OPENAPP) {
            QuelmPreferenceMgr* preferences = pGetQuelmPreferenceMgr();
            if (preferences && preferences->UseSounds() == 1)
                PlaySoundFile(QUELM_SOUND_OPENAPP, SND_ASYNC);
        }
    }
}

int QuelmMultiMediaMgr::SetSoundFile(const char* file, int number)
{
    if (number < 1 || number > QUELM_SOUND_COUNT)
        return 0;
    if (file && std::strlen(file) > static_cast<size_t>(QUELM_SOUND_NAME_MAX))
        return 0;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmStringCache* strings = resources ? resources->pGetStringCache() : nullptr;
    int& handle = m_nSoundFiles[number - 1];
    if (handle > 0 && strings)
        strings->RemoveStringFromCache(handle);
    handle = 0;
    if (file && file[0] && strings)
        handle = strings->AddStringToCache(file);
    return 1;
}

int QuelmMultiMediaMgr::GetSoundFile(char* buffer, int number)
{
    if (!buffer)
        return 0;
    buffer[0] = '\0';
    if (number < 1 || number > QUELM_SOUND_COUNT)
        return 0;
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources && m_nSoundFiles[number - 1] > 0)
        resources->pGetStringCache()->GetString(m_nSoundFiles[number - 1], buffer);
    return 1;
}

int QuelmMultiMediaMgr::PlaySoundFile(int number, unsigned int flags)
{
    char file[MAX_PATH];
    GetSoundFile(file, number);
    // A number with no file is silent: the empty name would ask for the default sound.
    if (file[0])
        sndPlaySoundA(file, flags);
    return 1;
}

int QuelmMultiMediaMgr::PlaySoundFile(char* file, unsigned int flags)
{
    if (file && (std::strstr(file, ".wav") || std::strstr(file, ".WAV")))
        sndPlaySoundA(file, flags);
    return 1;
}
