#include "kit/QuelmServices.h"

namespace {

QuelmWorldServices g_world;
QuelmShellServices g_shell;
QuelmPictureServices g_picture;

}  // namespace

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
    entry->name[QUELM_FIND_NAME_SIZE - 1] = '\0';
    return read;
}

int QkFindTimerID(QuelmFind* find)
{
    return find && g_shell.findTimerID ? g_shell.findTimerID(find) : -1;
}

int QkFindItemLimit(QuelmFind* find)
{
    if (!g_shell.findItemLimit)
        return -1;
    return find ? g_shell.findItemLimit(find) : 0;
}

HBITMAP QkLoadDesktopBitmap(char* name, int* width, int* height, QuelmSessionMgr* manager)
{
    return g_picture.loadBitmap ? g_picture.loadBitmap(name, width, height, manager) : nullptr;
}

BOOL QkDestroyDesktopBitmap(HBITMAP bitmap)
{
    return bitmap && g_picture.destroyBitmap ? g_picture.destroyBitmap(bitmap) : FALSE;
}
