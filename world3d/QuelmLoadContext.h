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

    // Texts of 1024 characters or more are refused: the field keeps what it held and the
    // setter answers 0 (1 when the text was stored; a null text clears the field).
    virtual int SetURL(const char* text);
    virtual int SetText(const char* text);
    virtual int SetAnchorDescription(const char* text);
    virtual const char* GetURL() const;
    virtual const char* GetText() const;
    virtual const char* GetAnchorDescription() const;
    virtual void SetPlaceholder(QuelmObject* placeholder);
    // Keeps the target's paint window with it (none for a null target).
    virtual void SetTarget(QuelmObject* target);
    virtual QuelmObject* GetPlaceholder() const { return m_pPlaceholder; }
    virtual QuelmObject* GetTarget() const { return m_pTarget; }
    virtual int SetAnchorURL(const char* text);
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
    int nSetBackdrop(int backdrop) { return m_nBackdrop = backdrop; }
    int nGetBackdrop() const { return m_nBackdrop; }
    int nSetPlaced(int placed) { return m_nPlaced = placed; }
    int nGetPlaced() const { return m_nPlaced; }
    void SetPosition(float x, float y, float z) { m_position[0] = x, m_position[1] = y, m_position[2] = z; }
    const float* pGetPosition() const { return m_position; }
    // Only components above 0 are kept.
    void SetSize(float x, float y, float z)
    {
        if (x > 0) m_size[0] = x;
        if (y > 0) m_size[1] = y;
        if (z > 0) m_size[2] = z;
    }
    const float* pGetSize() const { return m_size; }
    void SetRotation(float roll, float pitch, float yaw)
    {
        m_rotation[0] = roll, m_rotation[1] = pitch, m_rotation[2] = yaw;
    }
    const float* pGetRotation() const { return m_rotation; }
    int nSetPlayMode(int mode) { return m_nPlayMode = mode; }
    int nGetPlayMode() const { return m_nPlayMode; }
    int nSetDefaultAnimation(int flag) { return m_nDefaultAnimation = flag; }
    int nGetDefaultAnimation() const { return m_nDefaultAnimation; }
    int nSetStartFrame(int frame) { return m_nStartFrame = frame; }
    int nGetStartFrame() const { return m_nStartFrame; }
    int nSetEndFrame(int frame) { return m_nEndFrame = frame; }
    // How a .vue animation is run once it arrives.
    void SetAnimation(int playMode, int defaultAnimation, int startFrame, int endFrame)
    {
        nSetPlayMode(playMode);
        nSetDefaultAnimation(defaultAnimation);
        nSetStartFrame(startFrame);
        nSetEndFrame(endFrame);
    }
    int nGetEndFrame() const { return m_nEndFrame; }

    // The longest text a context keeps, without the terminator.
    static constexpr size_t kMaxText = 1023;

private:
    struct Text {
        std::string value;
        bool held = false;
    };
    static int Store(Text& field, const char* text);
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
// then the rest in queue order. Requests whose target window is gone are given up, and
// so are requests without a URL and inline worlds that would nest too deep or inline one
// of their own ancestors; the scan goes on past each of them.
QK_EXPORT void RequestNextInline();
// Drops every queued request whose data would go to the object or stand for it (an object
// or view being deleted). A request being served meanwhile loses its pointers to it.
QK_EXPORT void QuelmForgetRequestsFor(QuelmObject* object);
// Drops every queued request of the URL (compared without regard to case) and asks for
// the next; returns 0.
QK_EXPORT_C int nRidVRMLInlineNode(const char* url);

// Inline worlds nest at most this deep below the world that holds them.
constexpr int QUELM_MAX_INLINE_DEPTH = 16;
// True when the request may be served: it has a URL and, for a world, its target is not
// nested deeper than the limit and no container around it holds a world of that URL or
// of the place it leads to (the outermost view's world by its URL or file).
QK_EXPORT bool QuelmInlineAllowed(QuelmLoadContext* request);
// The same rules for a request whose data is read as a world, whatever its name says.
QK_EXPORT bool QuelmInlineWorldAllowed(QuelmLoadContext* request);
// Remembers that `container` holds the inline world of `url`, whose data came from `from`
// (its file or resolved URL, may be null); forgotten with the container.
QK_EXPORT void QuelmNoteInlineWorld(QuelmObject* container, const char* url, const char* from = nullptr);

// A request taken out of the queue while it is served: the target and placeholder it
// names are cleared when they are deleted in the meantime. Deletes the request at the end.
class QK_EXPORT QuelmServedRequest {
public:
    explicit QuelmServedRequest(QuelmLoadContext* request);
    ~QuelmServedRequest();
    QuelmServedRequest(const QuelmServedRequest&) = delete;
    QuelmServedRequest& operator=(const QuelmServedRequest&) = delete;
    QuelmLoadContext* operator->() const { return m_request; }
    QuelmLoadContext* get() const { return m_request; }

private:
    QuelmLoadContext* m_request;
};
