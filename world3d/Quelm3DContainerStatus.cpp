// The view's status text, and the log-on to the world's chat server, which checks the
// nickname and shows the chat bar but opens no connection.
#include <windows.h>

#include <cstring>
#include <string>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStringCache.h"
#include "world3d/Quelm3DContainer.h"
#include "world3d/Quelm3DExtensionMgr.h"

namespace {

constexpr UINT kStateHidden = 0x400;

}  // namespace

void Quelm3DContainer::SetStatusInfo(const char* text)
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (!resources)
        return;
    if (m_nStatusInfo > 0)
        resources->pGetStringCache()->RemoveStringFromCache(m_nStatusInfo);
    m_nStatusInfo = text && text[0] ? resources->pGetStringCache()->AddStringToCache(text) : 0;
}

// The buffer takes QK_STRING_COPY_SIZE characters with the terminator.
void Quelm3DContainer::GetStatusInfo(char* buffer)
{
    if (!buffer)
        return;
    buffer[0] = '\0';
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    if (resources && m_nStatusInfo > 0)
        resources->CopyString(buffer, m_nStatusInfo);
}

// The title is the server as "host port", set from the world just before.
void Quelm3DContainer::LogonToServer()
{
    QuelmContainer* frame = pGetFrameContainer();
    QuelmObject* chatBar = frame ? frame->ChildObjectFromControlID(QUELM3D_CHAT_BAR) : nullptr;
    if (!chatBar)
        return;
    std::string title(QK_STRING_COPY_SIZE, '\0');
    GetTitle(title.data());
    title.resize(std::strlen(title.c_str()));
    if (title.empty() || title.find(' ') == std::string::npos)
        return;

    auto* extension = dynamic_cast<Quelm3DExtensionMgr*>(pGetQuelmExtensionMgr());
    const char* nickname = extension ? extension->szGetNickName() : nullptr;
    if (!nickname || !nickname[0])
        MessageBoxA(nullptr, "You must enter a nickname in the omlar.ini file in order to chat.", "Notice",
                    MB_ICONINFORMATION | MB_TASKMODAL);
    if (chatBar->nGetState() & kStateHidden)
        MessageProc(hwndGetObject(), QK_WM_COMMAND_MESSAGE, QK_CMD_3D_CHAT_BAR_ITEM, 0);
}
