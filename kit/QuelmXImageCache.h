// The session's cache of icons and bitmaps: one loaded copy per name (and icon index),
// shared by all users through a use count.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

class QuelmIcon;
class QuelmBitMap;

class QK_EXPORT QuelmXImageCache : public QuelmSession {
public:
    explicit QuelmXImageCache(QuelmSessionMgr* manager);
    ~QuelmXImageCache() override;

    QuelmXImageCache(const QuelmXImageCache&) = delete;
    QuelmXImageCache& operator=(const QuelmXImageCache&) = delete;

    HICON AddIconToCache(const char* name, int index);
    void RemoveIconFromCache(const char* name, int index);
    void RemoveIconFromCache(HICON icon);

    HBITMAP AddBitMapToCache(const char* name);
    HBITMAP AddBitMapToCache(HBITMAP bitmap);
    void RemoveBitMapFromCache(const char* name);
    void RemoveBitMapFromCache(HBITMAP bitmap);
    char* GetBitMapName(HBITMAP bitmap);

    QuelmIcon* pGetFirstIcon() const { return m_firstIcon; }
    QuelmBitMap* pGetFirstBitMap() const { return m_firstBitMap; }
    unsigned int ulGetIconRequests() const { return m_iconRequests; }
    unsigned int ulGetIconHits() const { return m_iconHits; }
    unsigned int ulGetIconMisses() const { return m_iconMisses; }
    unsigned int ulGetIconRemovals() const { return m_iconRemovals; }
    unsigned int ulGetBitMapRequests() const { return m_bitmapRequests; }
    unsigned int ulGetBitMapHits() const { return m_bitmapHits; }

private:
    void RemoveIcon(QuelmIcon* entry);
    void RemoveBitMap(QuelmBitMap* entry);
    // The bitmap entry of that name (ignoring case) or handle; null when none.
    QuelmBitMap* FindBitMap(const char* name) const;
    QuelmBitMap* FindBitMap(HBITMAP handle) const;

    QuelmIcon* m_firstIcon = nullptr;
    unsigned int m_iconRequests = 0;
    unsigned int m_iconHits = 0;
    unsigned int m_iconMisses = 0;
    unsigned int m_iconRemovals = 0;
    QuelmBitMap* m_firstBitMap = nullptr;
    unsigned int m_bitmapRequests = 0;
    unsigned int m_bitmapHits = 0;
};
