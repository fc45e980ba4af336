/*
 * Forwards string adds, removals and lookups to the string array routines and keeps no data of its
 * own; resource adds also pass on the session manager.
 */
#include "kit/QuelmStringCache.h"

#include "kit/DynArray.h"

QuelmStringCache::QuelmStringCache(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmStringCache::~QuelmStringCache() = default;

int QuelmStringCache::AddStringToCache(const char* text) { return AddStringToArray(text); }

int QuelmStringCache::AddStringToCache(int resourceID) { return AddResourceStringToArray(resourceID, pGetSessionMgr()); }

// Looks up the handle's text and adds it again as a string; a handle below 1 gives 0 before any
// lookup.
int QuelmStringCache::AddAccessToCache(int handle)
{
    if (handle < 1)
        return 0;
    return AddStringToArray(static_cast<const char*>(ConvertStringHandle(handle)));
}

int QuelmStringCache::RemoveStringFromCache(int handle) { return RemoveStringFromArray(handle); }

void QuelmStringCache::GetString(int handle, char* buffer) { CopyStringFromHandle(handle, buffer); }

void QuelmStringCache::CompactCache() {}
