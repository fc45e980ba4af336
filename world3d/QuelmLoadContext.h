// A pending download (an inline world, texture, sound or animation) or an open anchor.
// The library's root context holds the queue of requests as its children.
#pragma once

#include <windows.h>

#include <string>

#include "kit/QkExport.h"
#include "kit/QuelmForward.h"
#include "world3d/QuelmLoadLink.h"

class QK_EXPORT QuelmLoadContext : public QuelmLoadLink {
public:
    // Every field cleared; linked as the owner's last child.
    explicit QuelmLoadContext(QuelmLoadContext* owner);
    ~QuelmLoadContext() override;

    QuelmObject* pGetPlaceholder() const { return m_pPlaceholder; }
    QuelmObject* pGetTarget() const { return m_pTarget; }
    HWND hwndGetTarget() const { return m_hwndTarget; }
    int nGetRequested() const { return m_nRequested; }

private:
    QuelmObject* m_pPlaceholder = nullptr;
    QuelmObject* m_pTarget = nullptr;
    std::string m_url;
    std::string m_text;
    std::string m_anchorURL;
    std::string m_anchorDescription;
    HWND m_hwndTarget = nullptr;
    float m_placementOffset[3] = {};
    int m_nRequested = 0;
    int m_nPlaced = 0;
    float m_position[3] = {};
    float m_size[3] = {};
    float m_rotation[3] = {};
    int m_nSprite = 0;
    int m_nBackdrop = 0;
    int m_nPlayMode = 0;
    int m_nDefaultAnimation = 0;
    int m_nStartFrame = 0;
    int m_nEndFrame = 0;
};

// The root of the download queue, made when the library is loaded and kept until the
// process ends; null when it could not be made.
QK_EXPORT QuelmLoadContext* QkGetRootLoadContext();
QK_EXPORT void QkSetRootLoadContext(QuelmLoadContext* context);
