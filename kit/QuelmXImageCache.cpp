#include "kit/QuelmXImageCache.h"

#include <new>

#include "kit/QuelmBitMap.h"
#include "kit/QuelmIcon.h"
#include "kit/QuelmTextUtil.h"

using QuelmTextUtil::EqualsIgnoreCase;
using QuelmTextUtil::View;

QuelmXImageCache::QuelmXImageCache(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmXImageCache::~QuelmXImageCache()
{
    while (QuelmIcon* icon = m_firstIcon) {
        m_firstIcon = icon->pGetNextIcon();
        delete icon;
    }
    while (QuelmBitMap* bitmap = m_firstBitMap) {
        m_firstBitMap = bitmap->pGetNextBitMap();
        delete bitmap;
    }
}

HICON QuelmXImageCache::AddIconToCache(const char* name, int index)
{
    if (!name || !*name)
        return nullptr;
    ++m_iconRequests;
    for (QuelmIcon* icon = m_firstIcon; icon; icon = icon->pGetNextIcon()) {
        // A name that failed to load is found again by the name it was asked for and
        // answers the shared fallback without taking a use.
        if (!icon->Matches(name, index))
            continue;
        ++m_iconHits;
        if (!icon->IsFallback())
            icon->IncrementAccess();
        return icon->hGetIcon();
    }
    ++m_iconMisses;
    auto* icon = new (std::nothrow) QuelmIcon(m_firstIcon, name, index, pGetSessionMgr());
    if (!icon)
        return nullptr;
    if (!m_firstIcon)
        m_firstIcon = icon;
    return icon->hGetIcon();
}

void QuelmXImageCache::RemoveIcon(QuelmIcon* entry)
{
    if (entry->DecrementAccess() != 0)
        return;
    if (entry == m_firstIcon)
        m_firstIcon = entry->pGetNextIcon();
    ++m_iconRemovals;
    delete entry;
}

void QuelmXImageCache::RemoveIconFromCache(const char* name, int index)
{
    if (!name || !*name)
        return;
    for (QuelmIcon* icon = m_firstIcon; icon; icon = icon->pGetNextIcon()) {
        if (!icon->IsFallback() && icon->Matches(name, index)) {
            RemoveIcon(icon);
            return;
        }
    }
}

void QuelmXImageCache::RemoveIconFromCache(HICON handle)
{
    if (!handle)
        return;
    // Fallback entries share the resource manager's icon and have no users to drop.
    for (QuelmIcon* icon = m_firstIcon; icon; icon = icon->pGetNextIcon()) {
        if (!icon->IsFallback() && icon->hGetIcon() == handle) {
            RemoveIcon(icon);
            return;
        }
    }
}

HBITMAP QuelmXImageCache::AddBitMapToCache(const char* name)
{
    if (!name || !*name)
        return nullptr;
    ++m_bitmapRequests;
    for (QuelmBitMap* bitmap = m_firstBitMap; bitmap; bitmap = bitmap->pGetNextBitMap()) {
        if (EqualsIgnoreCase(bitmap->szGetName(), name)) {
            ++m_bitmapHits;
            bitmap->IncrementAccess();
            return bitmap->hGetBitmap();
        }
    }
    auto* bitmap = new (std::nothrow) QuelmBitMap(m_firstBitMap, name, pGetSessionMgr());
    if (!bitmap)
        return nullptr;
    if (!m_firstBitMap)
        m_firstBitMap = bitmap;
    return bitmap->hGetBitmap();
}

HBITMAP QuelmXImageCache::AddBitMapToCache(HBITMAP handle)
{
    if (!handle)
        return nullptr;
    for (QuelmBitMap* bitmap = m_firstBitMap; bitmap; bitmap = bitmap->pGetNextBitMap()) {
        if (bitmap->hGetBitmap() == handle) {
            bitmap->IncrementAccess();
            return handle;
        }
    }
    return nullptr;
}

void QuelmXImageCache::RemoveBitMap(QuelmBitMap* entry)
{
    if (entry->DecrementAccess() != 0)
        return;
    if (entry == m_firstBitMap)
        m_firstBitMap = entry->pGetNextBitMap();
    delete entry;
}

void QuelmXImageCache::RemoveBitMapFromCache(const char* name)
{
    if (!name || !*name)
        return;
    for (QuelmBitMap* bitmap = m_firstBitMap; bitmap; bitmap = bitmap->pGetNextBitMap()) {
        if (EqualsIgnoreCase(bitmap->szGetName(), name)) {
            RemoveBitMap(bitmap);
            return;
        }
    }
}

void QuelmXImageCache::RemoveBitMapFromCache(HBITMAP handle)
{
    if (!handle)
        return;
    for (QuelmBitMap* bitmap = m_firstBitMap; bitmap; bitmap = bitmap->pGetNextBitMap()) {
        if (bitmap->hGetBitmap() == handle) {
            RemoveBitMap(bitmap);
            return;
        }
    }
}

char* QuelmXImageCache::GetBitMapName(HBITMAP handle)
{
    if (!handle)
        return nullptr;
    for (QuelmBitMap* bitmap = m_firstBitMap; bitmap; bitmap = bitmap->pGetNextBitMap()) {
        if (bitmap->hGetBitmap() == handle)
            return bitmap->szGetName();
    }
    return nullptr;
}
