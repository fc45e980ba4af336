/*
 * Keeps loaded icons and bitmaps in two linked lists so that repeated requests share one handle.
 * An Add call by name searches the list first and creates an entry only on a miss; a Remove call
 * gives one use back and deletes the entry when its count reaches zero. Each successful Add
 * therefore needs one matching Remove, except for fallback icons, which are not counted.
 * Destroying the cache deletes whatever entries remain, whatever their counts.
 */
#include "kit/QuelmXImageCache.h"

#include <new>

#include "kit/QuelmBitMap.h"
#include "kit/QuelmIcon.h"
#include "kit/QuelmTextUtil.h"

using QuelmTextUtil::EqualsIgnoreCase;
using QuelmTextUtil::View;

namespace {

// The first entry of a list (icons or bitmaps, chained by their sibling links) that
// answers the match, or null.
template <typename Entry, typename Match>
Entry* FindEntry(Entry* first, Match match)
{
    for (Entry* entry = first; entry; entry = static_cast<Entry*>(entry->pGetNextSibling())) {
        if (match(entry))
            return entry;
    }
    return nullptr;
}

}  // namespace

QuelmXImageCache::QuelmXImageCache(QuelmSessionMgr* manager)
    : QuelmSession(manager)
{
}

QuelmXImageCache::~QuelmXImageCache()
{
    while (QuelmIcon* icon = m_firstIcon) {
        // The head moves on before the delete because the link to the next entry is stored in the
        // entry itself.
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
    // Each request counts as either a hit or a miss: three requests in a row for one new icon give
    // 3 requests, 1 miss and 2 hits.
    ++m_iconRequests;
    // A name that failed to load is found again by the name it was asked for and
    // answers the shared fallback without taking a use.
    if (QuelmIcon* icon = FindEntry(m_firstIcon, [&](QuelmIcon* e) { return e->Matches(name, index); })) {
        ++m_iconHits;
        if (!icon->IsFallback())
            icon->IncrementAccess();
        return icon->hGetIcon();
    }
    ++m_iconMisses;
    // The constructor receives the current head. The head itself is set below only when the list
    // was empty, so later entries do not replace it.
    auto* icon = new (std::nothrow) QuelmIcon(m_firstIcon, name, index, pGetSessionMgr());
    if (!icon)
        return nullptr;
    if (!m_firstIcon)
        m_firstIcon = icon;
    return icon->hGetIcon();
}

// Gives back one use; while others remain, the entry and its handle stay valid.
void QuelmXImageCache::RemoveIcon(QuelmIcon* entry)
{
    if (entry->DecrementAccess() != 0)
        return;
    // Without this step m_firstIcon would point at freed memory once the first entry is deleted.
    if (entry == m_firstIcon)
        m_firstIcon = entry->pGetNextIcon();
    ++m_iconRemovals;
    delete entry;
}

void QuelmXImageCache::RemoveIconFromCache(const char* name, int index)
{
    if (!name || !*name)
        return;
    // Fallback entries are passed over, so a name that failed to load stays in the list and keeps
    // answering later requests.
    if (QuelmIcon* icon =
            FindEntry(m_firstIcon, [&](QuelmIcon* e) { return !e->IsFallback() && e->Matches(name, index); }))
        RemoveIcon(icon);
}

void QuelmXImageCache::RemoveIconFromCache(HICON handle)
{
    if (!handle)
        return;
    // Fallback entries share the resource manager's icon and have no users to drop.
    if (QuelmIcon* icon =
            FindEntry(m_firstIcon, [&](QuelmIcon* e) { return !e->IsFallback() && e->hGetIcon() == handle; }))
        RemoveIcon(icon);
}

HBITMAP QuelmXImageCache::AddBitMapToCache(const char* name)
{
    if (!name || !*name)
        return nullptr;
    ++m_bitmapRequests;
    // Unlike icons, bitmaps have no fallback case: each hit takes a use.
    if (QuelmBitMap* bitmap = FindBitMap(name)) {
        ++m_bitmapHits;
        bitmap->IncrementAccess();
        return bitmap->hGetBitmap();
    }
    auto* bitmap = new (std::nothrow) QuelmBitMap(m_firstBitMap, name, pGetSessionMgr());
    if (!bitmap)
        return nullptr;
    if (!m_firstBitMap)
        m_firstBitMap = bitmap;
    return bitmap->hGetBitmap();
}

// Adds a use to a bitmap the cache already holds. It loads nothing and leaves the request counters
// alone; a handle the cache does not know answers null.
HBITMAP QuelmXImageCache::AddBitMapToCache(HBITMAP handle)
{
    QuelmBitMap* bitmap = FindBitMap(handle);
    if (!bitmap)
        return nullptr;
    bitmap->IncrementAccess();
    return handle;
}

// Works as RemoveIcon does, but keeps no count of removals.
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
    if (QuelmBitMap* bitmap = FindBitMap(name))
        RemoveBitMap(bitmap);
}

void QuelmXImageCache::RemoveBitMapFromCache(HBITMAP handle)
{
    if (QuelmBitMap* bitmap = FindBitMap(handle))
        RemoveBitMap(bitmap);
}

char* QuelmXImageCache::GetBitMapName(HBITMAP handle)
{
    QuelmBitMap* bitmap = FindBitMap(handle);
    return bitmap ? bitmap->szGetName() : nullptr;
}

QuelmBitMap* QuelmXImageCache::FindBitMap(const char* name) const
{
    // Names are compared as text, ignoring case: "Sky.bmp" and "SKY.BMP" share an entry, while two
    // different paths to one file do not.
    return FindEntry(m_firstBitMap, [&](QuelmBitMap* e) { return EqualsIgnoreCase(e->szGetName(), View(name)); });
}

QuelmBitMap* QuelmXImageCache::FindBitMap(HBITMAP handle) const
{
    // Without this check a null handle would match an entry that has no bitmap.
    if (!handle)
        return nullptr;
    return FindEntry(m_firstBitMap, [&](QuelmBitMap* e) { return e->hGetBitmap() == handle; });
}
