#include "world3d/Quelm3DExtensionMgr.h"

#include <cstring>

#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"

Quelm3DExtensionMgr::Quelm3DExtensionMgr(QuelmSessionMgr* manager)
    : QuelmExtensionMgr(manager)
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    const char* ini = resources && resources->szGetIniFile()[0] ? resources->szGetIniFile() : "quelmkit.ini";

    GetPrivateProfileStringA("Omlar", "SourceViewer", "write.exe", m_szSourceViewer, 144, ini);
    m_szSourceViewer[143] = '\0';
    std::strcat(m_szSourceViewer, " ");
    m_nEmbedded = static_cast<int32_t>(GetPrivateProfileIntA("Omlar", "Embedded", 0, ini));
    GetPrivateProfileStringA("MultiUser", "NickName", "", m_szNickName, 144, ini);
    m_szNickName[143] = '\0';
    GetPrivateProfileStringA("MultiUser", "Avatar", "feathers.gz", m_szAvatar, 1024, ini);
    m_szAvatar[1023] = '\0';

    // FIXME: the renderer is started here once its library is linked into the kit.
}

Quelm3DExtensionMgr::~Quelm3DExtensionMgr()
{
    // FIXME: the texture, 3D-text and 3D-sound managers are created and deleted here
    // once they exist.
}

void Quelm3DExtensionMgr::LoadResources()
{
    HINSTANCE module = QkGetKitModule();
    if (!m_hParseOn)
        m_hParseOn = LoadBitmapA(module, "QUELM3DPARSEON");
    if (!m_hParseOff)
        m_hParseOff = LoadBitmapA(module, "QUELM3DPARSEOFF");
    if (!m_hRenderOn)
        m_hRenderOn = LoadBitmapA(module, "QUELM3DRENDERON");
    if (!m_hRenderOff)
        m_hRenderOff = LoadBitmapA(module, "QUELM3DRENDEROFF");
    QuelmExtensionMgr::LoadResources();
}

QuelmTextureMgr* Quelm3DExtensionMgr::pGetQuelmTextureMgr() { return m_pTextureMgr; }
QuelmTextureMgr* Quelm3DExtensionMgr::pSetQuelmTextureMgr(QuelmTextureMgr* manager) { return m_pTextureMgr = manager; }
QuelmTextMgr* Quelm3DExtensionMgr::pGetQuelmTextMgr() { return m_pTextMgr; }
QuelmTextMgr* Quelm3DExtensionMgr::pSetQuelmTextMgr(QuelmTextMgr* manager) { return m_pTextMgr = manager; }
Quelm3DSoundMgr* Quelm3DExtensionMgr::pGetQuelm3DSoundMgr() { return m_p3DSoundMgr; }
Quelm3DSoundMgr* Quelm3DExtensionMgr::pSetQuelm3DSoundMgr(Quelm3DSoundMgr* manager) { return m_p3DSoundMgr = manager; }
