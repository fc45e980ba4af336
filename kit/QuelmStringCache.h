// The session's front end to string handles: strings and string resources in, handles
// out, texts back. Every add makes its own copy; each handle is removed once.
#pragma once

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

class QK_EXPORT QuelmStringCache : public QuelmSession {
public:
    explicit QuelmStringCache(QuelmSessionMgr* manager);
    ~QuelmStringCache() override;

    // 0 for null or empty text.
    int AddStringToCache(const char* text);
    // 0 for an ID below 1.
    int AddStringToCache(int resourceID);
    int RemoveStringFromCache(int handle);
    // The empty string for 0 or an unknown handle.
    void GetString(int handle, char* buffer);
    void CompactCache();

private:
    int AddAccessToCache(int handle);
};
