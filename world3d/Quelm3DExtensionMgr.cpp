/*
 * Sets up and tears down what a session needs for 3D. Construction reads the user's settings from
 * the ini file, copies the default preference words and starts the renderer, whose context the
 * destructor gives back. LoadResources then creates whichever of the texture, text and sound
 * managers is still missing and loads four bitmaps, so it can run more than once. The destructor
 * deletes the managers before it shuts the renderer down.
 */
#include "world3d/Quelm3DExtensionMgr.h"

#include <cstring>
#include <initializer_list>
#include <new>

#include "kit/QuelmLibrary.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmTextMgr.h"
#include "render3d/Quelm3DAPI.h"
#include "world3d/Quelm3DSoundMgr.h"
#include "world3d/QuelmTextureMgr.h"
#include "world3d/QuelmVRML.h"

Quelm3DExtensionMgr::Quelm3DExtensionMgr(QuelmSessionMgr* manager)
    : QuelmExtensionMgr(manager)
{
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    // A missing resource manager or an empty ini name leads to quelmkit.ini; as that name has no
    // path, Windows looks for it in its own directory.
    const char* ini = resources && resources->szGetIniFile()[0] ? resources->szGetIniFile() : "quelmkit.ini";

    GetPrivateProfileStringA("Omlar", "SourceViewer", "write.exe", m_szSourceViewer, 144, ini);
    m_szSourceViewer[143] = '\0';
    // The append needs terminated text, so it has to come after the line above.
    std::strcat(m_szSourceViewer, " ");
    m_nEmbedded = static_cast<int32_t>(GetPrivateProfileIntA("Omlar", "Embedded", 0, ini));
    GetPrivateProfileStringA("MultiUser", "NickName", "", m_szNickName, 144, ini);
    m_szNickName[143] = '\0';
    GetPrivateProfileStringA("MultiUser", "Avatar", "feathers.gz", m_szAvatar, 1024, ini);
    m_szAvatar[1023] = '\0';

    m_nHudMode = QUELM3D_DEFAULT_HUDMODE;
    m_nNavigationMode = QUELM3D_DEFAULT_NAVIGATIONMODE;
    m_nClassFlags = QUELM3D_DEFAULT_CLASSFLAGS;
    m_nOptions = QUELM3D_DEFAULT_OPTIONS;

    m_hRendererContext = _Quelm3DInit(m_nEmbedded, 0, &m_nRendererStart);
}

Quelm3DExtensionMgr::~Quelm3DExtensionMgr()
{
    delete m_pTextureMgr;
    m_pTextureMgr = nullptr;
    delete m_pTextMgr;
    m_pTextMgr = nullptr;
    delete m_p3DSoundMgr;
    m_p3DSoundMgr = nullptr;
    _Quelm3DUninit(m_hRendererContext);
    UnInitVRML();
    for (HBITMAP* bitmap : {&m_hParseOn, &m_hParseOff, &m_hRenderOn, &m_hRenderOff}) {
        if (*bitmap)
            DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
}

void Quelm3DExtensionMgr::LoadResources()
{
    QuelmSessionMgr* manager = pGetSessionMgr();
    if (!m_pTextureMgr)
        m_pTextureMgr = new (std::nothrow) QuelmTextureMgr(manager);
    if (!m_pTextMgr)
        m_pTextMgr = new (std::nothrow) QuelmTextMgr(manager);
    if (!m_p3DSoundMgr)
        m_p3DSoundMgr = new (std::nothrow) Quelm3DSoundMgr(manager);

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
    // The allocation above can fail without an exception, which leaves a null pointer here.
    if (m_pTextMgr)
        m_pTextMgr->LoadFonts();
    QuelmExtensionMgr::LoadResources();
}

QuelmTextureMgr* Quelm3DExtensionMgr::pGetQuelmTextureMgr() { return m_pTextureMgr; }
// The earlier manager is not deleted here: whoever replaces one must keep or delete it, while the
// new one is deleted by the destructor.
QuelmTextureMgr* Quelm3DExtensionMgr::pSetQuelmTextureMgr(QuelmTextureMgr* manager) { return m_pTextureMgr = manager; }
QuelmTextMgr* Quelm3DExtensionMgr::pGetQuelmTextMgr() { return m_pTextMgr; }
QuelmTextMgr* Quelm3DExtensionMgr::pSetQuelmTextMgr(QuelmTextMgr* manager) { return m_pTextMgr = manager; }
Quelm3DSoundMgr* Quelm3DExtensionMgr::pGetQuelm3DSoundMgr() { return m_p3DSoundMgr; }
Quelm3DSoundMgr* Quelm3DExtensionMgr::pSetQuelm3DSoundMgr(Quelm3DSoundMgr* manager) { return m_p3DSoundMgr = manager; }
