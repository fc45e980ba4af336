// The session's event sounds: six sound files named in win.ini, played through the
// platform's sound player.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmServices.h"
#include "kit/QuelmSession.h"


class QK_EXPORT QuelmMultiMediaMgr : public QuelmSession {
public:
    explicit QuelmMultiMediaMgr(QuelmSessionMgr* manager);
    ~QuelmMultiMediaMgr() override;

    // Reads the six win.ini [sounds] keys into sounds 1 to 6 and plays the
    // open-application sound when it is set and sounds are on.
    void SetDefaultSounds();
    // Plays sound 1 to 6 (any other number plays the empty name); returns 1.
    int PlaySoundFile(int number, unsigned int flags);
    // Plays the file when its name contains ".wav" or ".WAV"; returns 1.
    int PlaySoundFile(char* file, unsigned int flags);

    // The file name of a sound, empty when none is set.
    void GetSoundFile(int number, char* buffer);

private:
    int m_nSoundFiles[QUELM_SOUND_COUNT] = {};
};
