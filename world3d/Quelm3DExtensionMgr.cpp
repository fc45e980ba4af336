#include "world3d/Quelm3DExtensionMgr.h"

#include <cstring>
#include <initializer_list>

#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "render3d/Quelm3DAPI.h"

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

    m_hRendererContext = _Quelm3DInit(m_nEmbedded, 0, &m_nRendererStart);
}

Quelm3DExtensionMgr::~Quelm3DExtensionMgr()
{
    // FIXME: the texture, 3D-text and 3D-sound managers are created and deleted here
    // once they exist.
    _Quelm3DUninit(m_hRendererContext);
    for (HBITMAP* bitmap : {&m_hParseOn, &m_hParseOff, &m_hRenderOn, &m_hRenderOff}) {
        if (*bitmap)
            DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
}

void Quelm3DExtensionMgr::LoadResources()
{
    // The bitmaps are loaded again on every call; the earlier ones are released.
    HINSTANCE module = QkGetKitModule();
    struct {
        HBITMAP& bitmap;
        const char* name;
    } bitmaps[] = {{m_hParseOn, "QUELM3DPARSEON"}, {m_hParseOff, "QUELM3DPARSEOFF"},
                   {m_hRenderOn, "QUELM3DRENDERON"}, {m_hRenderOff, "QUELM3DRENDEROFF"}};
    for (auto& entry : bitmaps) {
        if (entry.bitmap)
            DeleteObject(entry.bitmap);
        entry.bitmap = LoadBitmapA(module, entry.name);
    }
    QuelmExtensionMgr::LoadResources();
}

QuelmTextureMgr* Quelm3DExtensionMgr::pGetQuelmTextureMgr() { return m_pTextureMgr; }
QuelmTextureMgr* Quelm3DExtensionMgr::pSetQuelmTextureMgr(QuelmTextureMgr* manager) { return m_pTextureMgr = manager; }
QuelmTextMgr* Quelm3DExtensionMgr::pGetQuelmTextMgr() { return m_pTextMgr; }
QuelmTextMgr* Quelm3DExtensionMgr::pSetQuelmTextMgr(QuelmTextMgr* manager) { return m_pTextMgr = manager; }
Quelm3DSoundMgr* Quelm3DExtensionMgr::pGetQuelm3DSoundMgr() { return m_p3DSoundMgr; }
Quelm3DSoundMgr* Quelm3DExtensionMgr::pSetQuelm3DSoundMgr(Quelm3DSoundMgr* manager) { return m_p3DSoundMgr = manager; }
