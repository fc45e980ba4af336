// The session's event sounds: six sound files named in win.ini, played through the
// platform's sound player.
//
// The kit declares it and calls only its virtual operations; the 3D world defines it
// and makes it through its factory (kit/QuelmFactories.h).
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

// The event sounds.
constexpr int QUELM_SOUND_OBJECTDROP = 1;
constexpr int QUELM_SOUND_OPENOBJECT = 2;
constexpr int QUELM_SOUND_CLOSEOBJECT = 3;
constexpr int QUELM_SOUND_DELETEOBJECT = 4;
constexpr int QUELM_SOUND_OPENAPP = 5;
constexpr int QUELM_SOUND_CLOSEAPP = 6;
constexpr int QUELM_SOUND_COUNT = 6;

// The longest sound file name kept, without its terminator: a buffer of MAX_PATH holds
// any name GetSoundFile gives.
constexpr int QUELM_SOUND_NAME_MAX = MAX_PATH - 1;

class QK_EXPORT QuelmMultiMediaMgr : public QuelmSession {
public:
    explicit QuelmMultiMediaMgr(QuelmSessionMgr* manager);
    ~QuelmMultiMediaMgr() override;

    // Reads the win.ini [sounds] keys into sounds 1, 2, 4, 3, 5 and 6, in this order, and
    // plays the open-application sound right after it is set when sounds are on. A bare
    // name is taken from the data path; a name that would not fit a path is left out.
    virtual void SetDefaultSounds();
    // Sound 1 to 6 takes `file` (an empty one clears it); 0 for any other number and for
    // a name longer than QUELM_SOUND_NAME_MAX, which change nothing; else 1.
    int SetSoundFile(const char* file, int number);
    // The file of sound 1 to 6 into a buffer of MAX_PATH, empty when none is set; 0 and
    // the empty string for any other number, else 1.
    int GetSoundFile(char* buffer, int number);
    // Plays sound 1 to 6 with the flags; a number with no file plays nothing. Returns 1.
    virtual int PlaySoundFile(int number, unsigned int flags);
    // Plays the file when its name contains ".wav" or ".WAV"; returns 1.
    virtual int PlaySoundFile(char* file, unsigned int flags);

private:
    int m_nSoundFiles[QUELM_SOUND_COUNT] = {};
};
