// The extension manager of a session with the 3D extension: the renderer, the 3D and
// multi-user settings, and the 3D preference defaults every new 3D view copies.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmExtensionMgr.h"

class QuelmTextureMgr;
class Quelm3DSoundMgr;

class QK_EXPORT Quelm3DExtensionMgr : public QuelmExtensionMgr {
public:
    explicit Quelm3DExtensionMgr(QuelmSessionMgr* manager);
    ~Quelm3DExtensionMgr() override;

    void LoadResources() override;

    virtual QuelmTextureMgr* pGetQuelmTextureMgr();
    virtual QuelmTextureMgr* pSetQuelmTextureMgr(QuelmTextureMgr* manager);
    virtual QuelmTextMgr* pGetQuelmTextMgr();
    virtual QuelmTextMgr* pSetQuelmTextMgr(QuelmTextMgr* manager);
    virtual Quelm3DSoundMgr* pGetQuelm3DSoundMgr();
    virtual Quelm3DSoundMgr* pSetQuelm3DSoundMgr(Quelm3DSoundMgr* manager);

    uint32_t hGetRendererContext() const { return m_hRendererContext; }
    int nGetEmbedded() const { return m_nEmbedded; }
    int nGetRendererStartWord() const { return m_nRendererStart; }
    int nGetHudMode() const { return m_nHudMode; }
    int nGetClassFlags() const { return m_nClassFlags; }
    int nGetOptions() const { return m_nOptions; }
    int nGetNavigationMode() const { return m_nNavigationMode; }
    const char* szGetNickName() const { return m_szNickName; }
    const char* szGetAvatar() const { return m_szAvatar; }
    const char* szGetSourceViewer() const { return m_szSourceViewer; }
    HBITMAP hGetParseOnBitmap() const { return m_hParseOn; }
    HBITMAP hGetParseOffBitmap() const { return m_hParseOff; }
    HBITMAP hGetRenderOnBitmap() const { return m_hRenderOn; }
    HBITMAP hGetRenderOffBitmap() const { return m_hRenderOff; }

private:
    uint32_t m_hRendererContext = 0;
    int32_t m_nEmbedded = 0;
    int32_t m_nRendererStart = 0;
    HBITMAP m_hParseOn = nullptr;
    HBITMAP m_hParseOff = nullptr;
    HBITMAP m_hRenderOn = nullptr;
    HBITMAP m_hRenderOff = nullptr;
    QuelmTextureMgr* m_pTextureMgr = nullptr;
    QuelmTextMgr* m_pTextMgr = nullptr;
    int32_t m_nWarningShown = 0;
    int32_t m_nHudMode = 0xC0;
    int32_t m_nClassFlags = 4;
    int32_t m_nOptions = 0x590;
    int32_t m_nNavigationMode = 0;
    char m_szNickName[145] = {};
    char m_szAvatar[1025] = {};
    char m_szSourceViewer[145] = {};
    Quelm3DSoundMgr* m_p3DSoundMgr = nullptr;
};
