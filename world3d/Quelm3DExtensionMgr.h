// The extension manager of a session with the 3D extension: the renderer, the 3D and
// multi-user settings, and the 3D preference defaults every new 3D view copies.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmExtensionMgr.h"

class QuelmTextureMgr;
class Quelm3DSoundMgr;

// 3D options word.
constexpr long QUELM3D_OPTION_COLLISION = 0x1;
constexpr long QUELM3D_OPTION_GRAVITY = 0x2;
constexpr long QUELM3D_OPTION_MOMENTUM = 0x4;
constexpr long QUELM3D_OPTION_COLLISION2 = 0x8;
constexpr long QUELM3D_OPTION_NAVBAR = 0x10;
constexpr long QUELM3D_OPTION_CHATBAR = 0x20;
constexpr long QUELM3D_OPTION_FIXEDVIEWPORT = 0x40;
constexpr long QUELM3D_OPTION_HEADLIGHT = 0x80;
// Makes Quelm3DObject::SetShapeIndexedPrimitive build its geometry through the shape's call of the
// same name instead of SetShapeIndexedPrimitive2.
constexpr long QUELM3D_OPTION_PERFORMANCE = 0x100;
constexpr long QUELM3D_OPTION_APPEARANCE = 0x200;
constexpr long QUELM3D_OPTION_BACKFACES = 0x400;
constexpr long QUELM3D_OPTION_THIRDPERSON = 0x4000;

// 3D class flags.
constexpr long QUELM3D_CLASS_DRAW2D = 0x1;
constexpr long QUELM3D_CLASS_GRID = 0x2;
constexpr long QUELM3D_CLASS_ASPECT = 0x4;
constexpr long QUELM3D_CLASS_BANK = 0x8;
constexpr long QUELM3D_CLASS_ANIMATEVIEWPOINTS = 0x10;
constexpr long QUELM3D_CLASS_MOTIONBLUR = 0x20;

// HUD mode.
constexpr int QUELM3D_HUD_TOGGLE = 0x01;
constexpr int QUELM3D_HUD_NAVHELP = 0x02;
constexpr int QUELM3D_HUD_VIEWPOINTS = 0x08;
constexpr int QUELM3D_HUD_CROSSHAIRS = 0x20;
constexpr int QUELM3D_HUD_CHAT = 0x40;
constexpr int QUELM3D_HUD_DOWNLOAD = 0x80;
// Every bit of the low byte except 0x04, so it also holds 0x10, which has no name of its own here.
constexpr int QUELM3D_HUD_ALL = 0xFB;

// The preference defaults of a new session.
constexpr int QUELM3D_DEFAULT_HUDMODE = 0xC0;
constexpr long QUELM3D_DEFAULT_CLASSFLAGS = 0x4;
// 0x400 + 0x100 + 0x80 + 0x10: back faces, performance, headlight and navigation bar are on, while
// collision, gravity and momentum start off.
constexpr long QUELM3D_DEFAULT_OPTIONS = 0x590;
constexpr int QUELM3D_DEFAULT_NAVIGATIONMODE = 0;

// Holds the session-wide state of the 3D extension. It owns the renderer context, the bitmaps and
// the three managers; the getters hand out plain pointers and handles that callers must not free.
class QK_EXPORT Quelm3DExtensionMgr : public QuelmExtensionMgr {
public:
    explicit Quelm3DExtensionMgr(QuelmSessionMgr* manager);
    ~Quelm3DExtensionMgr() override;

    // Can be called again: existing managers are kept, but bitmap handles fetched before the call
    // are no longer valid after it.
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
    // The session's 3D preference words: every new 3D view copies them, and the
    // commands that change one write the new value back.
    int nGetHUDMode() const { return m_nHudMode; }
    int nSetHUDMode(int mode) { return m_nHudMode = mode; }
    long lGetClassFlags() const { return m_nClassFlags; }
    long lSetClassFlags(long flags) { return m_nClassFlags = static_cast<int32_t>(flags); }
    long lGetOptions() const { return m_nOptions; }
    long lSetOptions(long options) { return m_nOptions = static_cast<int32_t>(options); }
    int nGetNavigationMode() const { return m_nNavigationMode; }
    int nSetNavigationMode(int mode) { return m_nNavigationMode = mode; }
    int bGetWarningShown() const { return m_nWarningShown; }
    int bSetWarningShown(int shown) { return m_nWarningShown = shown; }
    // This text and the two below point into the object's own buffers and last only as long as it
    // does.
    const char* szGetNickName() const { return m_szNickName; }
    const char* szGetAvatar() const { return m_szAvatar; }
    const char* szGetSourceViewer() const { return m_szSourceViewer; }
    HBITMAP hGetParseOnBitmap() const { return m_hParseOn; }
    HBITMAP hGetParseOffBitmap() const { return m_hParseOff; }
    HBITMAP hGetRenderOnBitmap() const { return m_hRenderOn; }
    HBITMAP hGetRenderOffBitmap() const { return m_hRenderOff; }

private:
    // Returned by _Quelm3DInit and handed back to _Quelm3DUninit in the destructor.
    uint32_t m_hRendererContext = 0;
    int32_t m_nEmbedded = 0;
    int32_t m_nRendererStart = 0;
    HBITMAP m_hParseOn = nullptr;
    HBITMAP m_hParseOff = nullptr;
    HBITMAP m_hRenderOn = nullptr;
    HBITMAP m_hRenderOff = nullptr;
    // Null until LoadResources or a pSet method fills it, and still null if the allocation fails,
    // so users have to test it.
    QuelmTextureMgr* m_pTextureMgr = nullptr;
    QuelmTextMgr* m_pTextMgr = nullptr;
    int32_t m_nWarningShown = 0;
    // The constructor replaces the zeros of the four preference words with the QUELM3D_DEFAULT
    // values.
    int32_t m_nHudMode = 0;
    int32_t m_nClassFlags = 0;
    int32_t m_nOptions = 0;
    int32_t m_nNavigationMode = 0;
    char m_szNickName[145] = {};
    char m_szAvatar[1025] = {};
    // Up to 143 characters from the ini file, the blank the constructor appends, and the
    // terminator: 145 bytes.
    char m_szSourceViewer[145] = {};
    Quelm3DSoundMgr* m_p3DSoundMgr = nullptr;
};
