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

    // Texts of 1024 characters or more are not stored: the getter then answers null,
    // as it does for a text never set.
    virtual void SetURL(const char* text);
    virtual void SetText(const char* text);
    virtual void SetAnchorDescription(const char* text);
    virtual const char* GetURL() const;
    virtual const char* GetText() const;
    virtual const char* GetAnchorDescription() const;
    virtual void SetPlaceholder(QuelmObject* placeholder);
    // Keeps the target's paint window with it (none for a null target).
    virtual void SetTarget(QuelmObject* target);
    virtual QuelmObject* GetPlaceholder() const { return m_pPlaceholder; }
    virtual QuelmObject* GetTarget() const { return m_pTarget; }
    virtual void SetAnchorURL(const char* text);
    virtual const char* GetAnchorURL() const;

    QuelmObject* pGetPlaceholder() const { return m_pPlaceholder; }
    QuelmObject* pGetTarget() const { return m_pTarget; }
    HWND hwndGetTarget() const { return m_hwndTarget; }
    int nGetRequested() const { return m_nRequested; }
    int nSetRequested(int requested) { return m_nRequested = requested; }
    void SetPlacementOffset(float x, float y, float z)
    {
        m_placementOffset[0] = x, m_placementOffset[1] = y, m_placementOffset[2] = z;
    }
    const float* pGetPlacementOffset() const { return m_placementOffset; }
    int nSetSprite(int sprite) { return m_nSprite = sprite; }
    int nGetSprite() const { return m_nSprite; }
    // A backdrop image for the target view rather than geometry.
    int nSetBackdrop(int backdrop) { return m_nBackdrop = backdrop; }
    int nGetBackdrop() const { return m_nBackdrop; }
    // How a .vue animation is run once it arrives.
    void SetAnimation(int playMode, int defaultAnimation, int startFrame, int endFrame)
    {
        m_nPlayMode = playMode, m_nDefaultAnimation = defaultAnimation;
        m_nStartFrame = startFrame, m_nEndFrame = endFrame;
    }
    int nGetPlayMode() const { return m_nPlayMode; }
    int nGetDefaultAnimation() const { return m_nDefaultAnimation; }
    int nGetStartFrame() const { return m_nStartFrame; }
    int nGetEndFrame() const { return m_nEndFrame; }

    // The longest text a context keeps, without the terminator.
    static constexpr size_t kMaxText = 1023;

private:
    struct Text {
        std::string value;
        bool held = false;
    };
    static void Store(Text& field, const char* text);
    static const char* Read(const Text& field) { return field.held ? field.value.c_str() : nullptr; }

    QuelmObject* m_pPlaceholder = nullptr;
    QuelmObject* m_pTarget = nullptr;
    Text m_url;
    Text m_text;
    Text m_anchorURL;
    Text m_anchorDescription;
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

// Asks the frame of the first waiting request's target for its URL: world files first,
// then the rest in queue order. Requests whose target window is gone are given up.
QK_EXPORT void RequestNextInline();
// Drops every queued request whose data would go to the target (a view being deleted).
QK_EXPORT void QuelmForgetRequestsFor(QuelmObject* target);
// Drops every queued request of the URL (compared without regard to case); returns 0.
QK_EXPORT_C int nRidVRMLInlineNode(const char* url);
