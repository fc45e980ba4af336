// What the kit asks of the layers above it: the session's managers that live there,
// the directory finder it deletes, and the picture loader of its image cache. Each
// layer registers its part when the library is loaded; until then every call answers
// as though the service were missing.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"

// The event sounds of the multimedia manager.
constexpr int QUELM_SOUND_OBJECTDROP = 1;
constexpr int QUELM_SOUND_OPENOBJECT = 2;
constexpr int QUELM_SOUND_CLOSEOBJECT = 3;
constexpr int QUELM_SOUND_DELETEOBJECT = 4;
constexpr int QUELM_SOUND_OPENAPP = 5;
constexpr int QUELM_SOUND_CLOSEAPP = 6;
constexpr int QUELM_SOUND_COUNT = 6;

// The 3D world: the extension manager (deleted through its virtual destructor) and the
// multimedia manager with the event sounds.
struct QuelmWorldServices {
    QuelmExtensionMgr* (*makeExtensionMgr)(QuelmSessionMgr* manager) = nullptr;
    QuelmMultiMediaMgr* (*makeMultiMediaMgr)(QuelmSessionMgr* manager) = nullptr;
    void (*deleteMultiMediaMgr)(QuelmMultiMediaMgr* multimedia) = nullptr;
    void (*setDefaultSounds)(QuelmMultiMediaMgr* multimedia) = nullptr;
    int (*playSoundNumber)(QuelmMultiMediaMgr* multimedia, int number, unsigned int flags) = nullptr;
    int (*playSoundFile)(QuelmMultiMediaMgr* multimedia, char* file, unsigned int flags) = nullptr;
    // A message about a world's file for the host's message sink.
    void (*postWorldMessage)(const char* file, const char* text) = nullptr;
};

// The current entry of a directory search, as the kit reads it.
constexpr int QUELM_FIND_NAME_SIZE = 260;
struct QuelmFindEntry {
    char name[QUELM_FIND_NAME_SIZE];
    DWORD attributes;
    UINT time;
    UINT date;
    DWORD size;
};

// The desktop shell: the file manager and the directory finder.
struct QuelmShellServices {
    QuelmFileMgr* (*makeFileMgr)(QuelmSessionMgr* manager) = nullptr;
    void (*deleteFileMgr)(QuelmFileMgr* files) = nullptr;
    void (*deleteFind)(QuelmFind* find) = nullptr;
    // How many items a file search loads at most.
    int (*findItemLimit)(QuelmFind* find) = nullptr;
    // The object timer by which a search loads its listing in slices.
    int (*findTimerID)(QuelmFind* find) = nullptr;
    // Fills the entry from the search's current entry; 0 when there is nothing to read.
    int (*readFindEntry)(QuelmFind* find, QuelmFindEntry* entry) = nullptr;
    // The file search of a container's fill: made with its owner (or null), 0, the
    // item limit and the time slice; FindFirst and FindNext answer 0 while there is an
    // entry, which readFindEntry reads.
    QuelmFind* (*makeFind)(QuelmContainer* owner, int unused, int itemLimit, int timeSlice,
                           QuelmSessionMgr* manager) = nullptr;
    int (*findFirst)(QuelmFind* find, char* pattern, int attributes) = nullptr;
    int (*findNext)(QuelmFind* find) = nullptr;
    int (*findTimeSlice)(QuelmFind* find) = nullptr;
    // The platform's type of drive number `drive` (0 for A), 0 when unknown.
    UINT (*driveType)(QuelmFileMgr* files, unsigned int drive) = nullptr;
    // Checks a radio button and unchecks the others of its group; 0 when the object is
    // no radio button.
    int (*selectRadioButton)(QuelmObject* button) = nullptr;
};

// Pictures: the desktop bitmaps of the image cache.
struct QuelmPictureServices {
    HBITMAP (*loadBitmap)(char* name, int* width, int* height, QuelmSessionMgr* manager) = nullptr;
    BOOL (*destroyBitmap)(HBITMAP bitmap) = nullptr;
};

void QkRegisterWorldServices(const QuelmWorldServices& services);
QK_EXPORT void QkRegisterShellServices(const QuelmShellServices& services);
void QkRegisterPictureServices(const QuelmPictureServices& services);

const QuelmWorldServices& QkWorldServices();
QK_EXPORT const QuelmShellServices& QkShellServices();
const QuelmPictureServices& QkPictureServices();

// The calls the kit makes through them. Each does nothing and answers 0 for a null
// object or a service not registered.
void QkSetDefaultSounds(QuelmMultiMediaMgr* multimedia);
void QkPostWorldMessage(const char* file, const char* text);
int QkPlaySoundFile(QuelmMultiMediaMgr* multimedia, int number, unsigned int flags);
int QkPlaySoundFile(QuelmMultiMediaMgr* multimedia, char* file, unsigned int flags);
void QkDeleteFind(QuelmFind* find);
// The entry's name is terminated within its buffer.
int QkReadFindEntry(QuelmFind* find, QuelmFindEntry* entry);
// -1 when the shell has not said how to ask.
int QkFindTimerID(QuelmFind* find);

// -1 when the shell has not said how to ask.
int QkFindItemLimit(QuelmFind* find);

QuelmFind* QkMakeFind(QuelmContainer* owner, int unused, int itemLimit, int timeSlice, QuelmSessionMgr* manager);
int QkFindFirst(QuelmFind* find, char* pattern, int attributes);  // non-zero without a service
int QkFindNext(QuelmFind* find);                                  // non-zero without a service
// The entry's name (at least 260 bytes) and facts; empty and 0 without a service.
void QkFindEntry(QuelmFind* find, char* name, DWORD* attributes, UINT* date, UINT* time, DWORD* size);
int QkFindTimeSlice(QuelmFind* find);
UINT QkDriveType(QuelmFileMgr* files, unsigned int drive);
HBITMAP QkLoadDesktopBitmap(char* name, int* width, int* height, QuelmSessionMgr* manager);
BOOL QkDestroyDesktopBitmap(HBITMAP bitmap);
