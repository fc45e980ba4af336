#include "world3d/QuelmLoadContext.h"

#include <strings.h>

#include <cstring>

#include "kit/QuelmObject.h"
#include "world3d/Quelm3DContainer.h"

namespace {

QuelmLoadContext* g_rootLoadContext = nullptr;

// The queue's command: fetch the URL given as the second parameter.
constexpr WPARAM kFetchInlineCommand = 60061;

bool IsWorldURL(const char* url)
{
    if (!url)
        return false;
    for (const char* extension : {".WRL", ".wrl", ".WRZ", ".wrz", ".CGI", ".cgi", ".RWX", ".rwx", ".IV", ".iv"}) {
        if (std::strstr(url, extension))
            return true;
    }
    return false;
}

bool TargetWindowAlive(const QuelmLoadContext* request)
{
    return request->hwndGetTarget() && IsWindow(request->hwndGetTarget());
}

void Post(QuelmLoadContext* request)
{
    QuelmObject* target = request->GetTarget();
    HWND window = request->hwndGetTarget();
    if (auto* view = dynamic_cast<Quelm3DContainer*>(target)) {
        if (QuelmContainer* frame = view->pGetFrameContainer()) {
            if (HWND frameWindow = frame->hwndGetPaintWindow())
                window = frameWindow;
        }
    }
    request->nSetRequested(1);
    PostMessageA(window, QUELM3D_MSG_COMMAND, kFetchInlineCommand,
                 reinterpret_cast<LPARAM>(request->GetURL()));
}

}  // namespace

QuelmLoadContext::QuelmLoadContext(QuelmLoadContext* owner)
    : QuelmLoadLink(owner)
{
}

QuelmLoadContext::~QuelmLoadContext() = default;

void QuelmLoadContext::Store(Text& field, const char* text)
{
    field.value.clear();
    field.held = false;
    if (!text)
        return;
    const size_t length = std::strlen(text);
    if (length > kMaxText)
        return;
    field.value.assign(text, length);
    field.held = true;
}

void QuelmLoadContext::SetURL(const char* text) { Store(m_url, text); }
void QuelmLoadContext::SetText(const char* text) { Store(m_text, text); }
void QuelmLoadContext::SetAnchorDescription(const char* text) { Store(m_anchorDescription, text); }
void QuelmLoadContext::SetAnchorURL(const char* text) { Store(m_anchorURL, text); }
const char* QuelmLoadContext::GetURL() const { return Read(m_url); }
const char* QuelmLoadContext::GetText() const { return Read(m_text); }
const char* QuelmLoadContext::GetAnchorDescription() const { return Read(m_anchorDescription); }
const char* QuelmLoadContext::GetAnchorURL() const { return Read(m_anchorURL); }

void QuelmLoadContext::SetPlaceholder(QuelmObject* placeholder) { m_pPlaceholder = placeholder; }

void QuelmLoadContext::SetTarget(QuelmObject* target)
{
    m_pTarget = target;
    m_hwndTarget = target ? target->hwndGetPaintWindow() : nullptr;
}

QuelmLoadContext* QkGetRootLoadContext() { return g_rootLoadContext; }
void QkSetRootLoadContext(QuelmLoadContext* context) { g_rootLoadContext = context; }

void RequestNextInline()
{
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root)
        return;
    for (QuelmLoadLink* link = root->GetFirstChild(); link; link = link->GetNext()) {
        auto* request = static_cast<QuelmLoadContext*>(link);
        if (request->nGetRequested() || !IsWorldURL(request->GetURL()))
            continue;
        if (TargetWindowAlive(request)) {
            Post(request);
            return;
        }
        request->nSetRequested(1);
    }
    for (QuelmLoadLink* link = root->GetFirstChild(); link; link = link->GetNext()) {
        auto* request = static_cast<QuelmLoadContext*>(link);
        if (request->nGetRequested())
            continue;
        if (TargetWindowAlive(request))
            Post(request);
        else
            request->nSetRequested(1);
        return;
    }
}

void QuelmForgetRequestsFor(QuelmObject* target)
{
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root || !target)
        return;
    QuelmLoadLink* link = root->GetFirstChild();
    while (link) {
        QuelmLoadLink* next = link->GetNext();
        auto* request = static_cast<QuelmLoadContext*>(link);
        if (request->GetTarget() == target) {
            while (QuelmLoadLink* child = request->GetFirstChild())
                delete child;
            delete request;
        }
        link = next;
    }
}

int nRidVRMLInlineNode(const char* url)
{
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root)
        return 0;
    const char* wanted = url ? url : "";
    bool found = true;
    while (found) {
        found = false;
        for (QuelmLoadLink* link = root->GetFirstChild(); link; link = link->GetNext()) {
            auto* request = static_cast<QuelmLoadContext*>(link);
            const char* queued = request->GetURL();
            if (strcasecmp(queued ? queued : "", wanted) == 0) {
                // Anything hanging under the request goes with it.
                while (QuelmLoadLink* child = request->GetFirstChild())
                    delete child;
                delete request;
                found = true;
                break;
            }
        }
    }
    if (root->GetFirstChild())
        RequestNextInline();
    return 0;
}
