// One bitmap of the image cache: the handle loaded by bLoadBitmap, the name it was
// asked for and its number of users. Entries are chained through their sibling links.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmLinkList.h"
#include "kit/QuelmSession.h"

class QK_EXPORT QuelmBitMap : public QuelmLinkList, public QuelmSession {
public:
    QuelmBitMap(QuelmBitMap* after, const char* name, QuelmSessionMgr* manager);
    ~QuelmBitMap() override;

    QuelmBitMap(const QuelmBitMap&) = delete;
    QuelmBitMap& operator=(const QuelmBitMap&) = delete;

    void IncrementAccess() { ++m_uses; }
    int DecrementAccess();

    HBITMAP hGetBitmap() const { return m_bitmap; }
    char* szGetName() { return m_name; }
    int nGetUseCount() const { return m_uses; }

    QuelmBitMap* pGetNextBitMap() const;

private:
    HBITMAP m_bitmap = nullptr;
    char m_name[129] = {};
    int m_uses = 1;
};
