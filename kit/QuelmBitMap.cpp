#include "kit/QuelmBitMap.h"

#include "kit/QuelmTextUtil.h"
#include "picture/QuelmPicture.h"

QuelmBitMap::QuelmBitMap(QuelmBitMap* after, const char* name, QuelmSessionMgr* manager)
    : QuelmLinkList(nullptr, after)
    , QuelmSession(manager)
{
    QuelmTextUtil::CopyBounded(m_name, QuelmTextUtil::View(name), sizeof m_name);
    int width = 0;
    int height = 0;
    m_bitmap = bLoadBitmap(m_name, &width, &height, manager);
}

QuelmBitMap::~QuelmBitMap()
{
    if (m_bitmap)
        DestroyBitmap(m_bitmap);
    m_bitmap = nullptr;
}

int QuelmBitMap::DecrementAccess()
{
    if (m_uses <= 0)
        return -1;
    return --m_uses;
}

QuelmBitMap* QuelmBitMap::pGetNextBitMap() const { return static_cast<QuelmBitMap*>(pGetNextSibling()); }
