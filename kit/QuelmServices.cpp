/*
 * Keeps three tables of function pointers, filled in by the layers above, and wraps calls into
 * them with tests for null objects and unset pointers. A call from the kit goes to a wrapper,
 * which looks in its table and either passes the arguments on or gives a fixed fallback answer.
 * The tables are plain globals with no locking, so registration has to come before the calls that
 * depend on it.
 */
#include "kit/QuelmServices.h"

#include <cstring>

namespace {

// The members default to null constants, so these tables are ready before dynamic initialisation
// runs, and a registration made from another static initialiser is not overwritten.
QuelmWorldServices g_world;
QuelmShellServices g_shell;
QuelmPictureServices g_picture;

}  // namespace

// Registering copies the whole table. A second registration replaces the first entirely, and a
// pointer left null in it switches that service off.
void QkRegisterWorldServices(const QuelmWorldServices& services) { g_world = services; }
void QkRegisterShellServices(const QuelmShellServices& services) { g_shell = services; }
void QkRegisterPictureServices(const QuelmPictureServices& services) { g_picture = services; }

const QuelmWorldServices& QkWorldServices() { return g_world; }
const QuelmShellServices& QkShellServices() { return g_shell; }
const QuelmPictureServices& QkPictureServices() { return g_picture; }

void QkSetDefaultSounds(QuelmMultiMediaMgr* multimedia)
{
    if (multimedia && g_world.setDefaultSounds)
        g_world.setDefaultSounds(multimedia);
}

// A message without text is dropped, while a null file name is passed on as an empty string.
void QkPostWorldMessage(const char* file, const char* text)
{
    if (text && g_world.postWorldMessage)
        g_world.postWorldMessage(file ? file : "", text);
}

int QkPlaySoundFile(QuelmMultiMediaMgr* multimedia, int number, unsigned int flags)
{
    return multimedia && g_world.playSoundNumber ? g_world.playSoundNumber(multimedia, number, flags) : 0;
}

int QkPlaySoundFile(QuelmMultiMediaMgr* multimedia, char* file, unsigned int flags)
{
    return multimedia && g_world.playSoundFile ? g_world.playSoundFile(multimedia, file, flags) : 0;
}

void QkDeleteFind(QuelmFind* find)
{
    if (find && g_shell.deleteFind)
        g_shell.deleteFind(find);
}

int QkReadFindEntry(QuelmFind* find, QuelmFindEntry* entry)
{
    if (!find || !entry || !g_shell.readFindEntry)
        return 0;
    *entry = QuelmFindEntry{};
    const int read = g_shell.readFindEntry(find, entry);
    // Index 259, the last of the 260 bytes, is forced to zero whatever the service wrote, so a
    // name that fills the buffer loses its final byte.
    entry->name[QUELM_FIND_NAME_SIZE - 1] = '\0';
    return read;
}

int QkFindTimerID(QuelmFind* find)
{
    return find && g_shell.findTimerID ? g_shell.findTimerID(find) : -1;
}

int QkFindItemLimit(QuelmFind* find)
{
    // The missing service is tested before the null search: without the service the answer is -1
    // even for a null search, and with it a null search gives 0.
    if (!g_shell.findItemLimit)
        return -1;
    return find ? g_shell.findItemLimit(find) : 0;
}

QuelmFind* QkMakeFind(QuelmContainer* owner, int unused, int itemLimit, int timeSlice, QuelmSessionMgr* manager)
{
    return g_shell.makeFind ? g_shell.makeFind(owner, unused, itemLimit, timeSlice, manager) : nullptr;
}

int QkFindFirst(QuelmFind* find, char* pattern, int attributes)
{
    // Because 0 means an entry was found, the fallback is 1, which ends a search loop at once.
    return find && g_shell.findFirst ? g_shell.findFirst(find, pattern, attributes) : 1;
}

int QkFindNext(QuelmFind* find) { return find && g_shell.findNext ? g_shell.findNext(find) : 1; }

// The four number pointers are written without a test and must not be null; only the name may be.
// They are cleared first so that a failed read leaves empty values.
void QkFindEntry(QuelmFind* find, char* name, DWORD* attributes, UINT* date, UINT* time, DWORD* size)
{
    if (name)
        name[0] = '\0';
    *attributes = 0;
    *date = 0;
    *time = 0;
    *size = 0;
    QuelmFindEntry entry;
    if (!QkReadFindEntry(find, &entry))
        return;
    // The full 260 bytes are copied however short the name is, so a smaller buffer would be
    // overrun.
    if (name)
        std::memcpy(name, entry.name, QUELM_FIND_NAME_SIZE);
    *attributes = entry.attributes;
    *date = entry.date;
    *time = entry.time;
    *size = entry.size;
}

int QkFindTimeSlice(QuelmFind* find) { return find && g_shell.findTimeSlice ? g_shell.findTimeSlice(find) : 0; }

UINT QkDriveType(QuelmFileMgr* files, unsigned int drive)
{
    return files && g_shell.driveType ? g_shell.driveType(files, drive) : 0;
}

HBITMAP QkLoadDesktopBitmap(char* name, int* width, int* height, QuelmSessionMgr* manager)
{
    return g_picture.loadBitmap ? g_picture.loadBitmap(name, width, height, manager) : nullptr;
}

BOOL QkDestroyDesktopBitmap(HBITMAP bitmap)
{
    return bitmap && g_picture.destroyBitmap ? g_picture.destroyBitmap(bitmap) : FALSE;
}
