/*
 * Loads one cached bitmap through the kit's picture loader and gives it back through that loader
 * on destruction. Reaching a use count of 0 deletes nothing here; that is the caller's decision.
 */
#include "kit/QuelmBitMap.h"

#include "kit/QuelmFactories.h"
#include "kit/QuelmTextUtil.h"

QuelmBitMap::QuelmBitMap(QuelmBitMap* after, const char* name, QuelmSessionMgr* manager)
    : QuelmLinkList(nullptr, after)
    , QuelmSession(manager)
{
    QuelmTextUtil::CopyBounded(m_name, QuelmTextUtil::View(name), sizeof m_name);
    // The loader may change the text it is given; the entry keeps the name as asked for.
    char text[sizeof m_name];
    QuelmTextUtil::CopyBounded(text, m_name, sizeof text);
    int width = 0;
    int height = 0;
    QuelmPictureLoader* pictures = QkPictureLoader();
    m_bitmap = pictures ? pictures->Load(text, &width, &height, manager) : nullptr;
}

QuelmBitMap::~QuelmBitMap()
{
    QuelmPictureLoader* pictures = QkPictureLoader();
    if (m_bitmap && pictures)
        pictures->Destroy(m_bitmap);
    m_bitmap = nullptr;
}

int QuelmBitMap::DecrementAccess()
{
    // An entry already at 0 answers -1 and keeps its count; a fresh entry answers 0.
    if (m_uses <= 0)
        return -1;
    return --m_uses;
}

QuelmBitMap* QuelmBitMap::pGetNextBitMap() const { return static_cast<QuelmBitMap*>(pGetNextSibling()); }
