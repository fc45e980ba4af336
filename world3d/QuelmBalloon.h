// The tool tip of a 3D view: a light-yellow box with rounded corners and a tail that
// points at the object under the mouse, holding its word-wrapped text.
#pragma once

#include <windows.h>

#include "kit/QkExport.h"
#include "kit/QuelmSession.h"

// Any of these flags draws the text alone, without box and tail.
constexpr int QUELM_BALLOON_TEXTONLY = 0xF;
constexpr int QUELM_BALLOON_PERCENT = 0x2;
constexpr int QUELM_BALLOON_AMPERSAND = 0x8;

class QK_EXPORT QuelmBalloon : public QuelmSession {
public:
    QuelmBalloon(QuelmSessionMgr* manager, HWND window);
    ~QuelmBalloon() override;

    QuelmBalloon(const QuelmBalloon&) = delete;
    QuelmBalloon& operator=(const QuelmBalloon&) = delete;

    void SetBalloonText(const char* text);
    // Copies at most size - 1 characters and a terminator; the empty string for none.
    void GetBalloonText(char* buffer, int size);
    // Places box, tail and text rectangle; a device context of 0 means the screen's.
    void LayoutBalloon(HDC dc, const char* text);
    void DrawBalloon(HDC dc);

    int nGetFlags() const { return m_nFlags; }
    int nSetFlags(int flags) { return m_nFlags = flags; }
    QuelmObject* pGetObject() const { return m_pObject; }
    QuelmObject* pSetObject(QuelmObject* object) { return m_pObject = object; }
    int nGetTextStrIndex() const { return m_nText; }
    void SetAnchor(int x, int y) { m_nAnchorX = x, m_nAnchorY = y; }
    POINT ptGetAnchor() const { return {m_nAnchorX, m_nAnchorY}; }
    POINT ptGetTail() const { return {m_nTailX, m_nTailY}; }
    RECT rcGetBox() const { return {m_nBoxLeft, m_nBoxTop, m_nBoxRight, m_nBoxBottom}; }
    RECT rcGetTextRect() const { return m_rcText; }
    HWND hwndGetWindow() const { return m_hwnd; }

private:
    // Applies the "%" and "&" markers of a text while the flags are 0.
    void TakeMarkers();
    HFONT Font();

    int32_t m_nFlags = 0;
    QuelmObject* m_pObject = nullptr;
    int m_nText = 0;
    int32_t m_nAnchorX = 0;
    int32_t m_nAnchorY = 0;
    int32_t m_nTailX = 0;
    int32_t m_nTailY = 0;
    int32_t m_nWindowWidth = 0;
    int32_t m_nWindowHeight = 0;
    int32_t m_nBoxLeft = 0;
    int32_t m_nBoxTop = 0;
    int32_t m_nBoxRight = 0;
    int32_t m_nBoxBottom = 0;
    RECT m_rcText{};
    HWND m_hwnd = nullptr;
};
