// The view's status text, shown by its heads-up display: a string-cache handle.
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmSessionMgr.h"
#include "kit/QuelmStringCache.h"
#include "world3d/Quelm3DContainer.h"

void Quelm3DContainer::SetStatusInfo(const char* text)
{
    QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr;
    if (!resources)
        return;
    if (m_nStatusInfo > 0)
        resources->pGetStringCache()->RemoveStringFromCache(m_nStatusInfo);
    m_nStatusInfo = text && text[0] ? resources->pGetStringCache()->AddStringToCache(text) : 0;
}

void Quelm3DContainer::GetStatusInfo(char* buffer)
{
    if (!buffer)
        return;
    buffer[0] = '\0';
    QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr;
    if (resources && m_nStatusInfo > 0)
        resources->CopyString(buffer, m_nStatusInfo);
}
