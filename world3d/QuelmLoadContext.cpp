#include "world3d/QuelmLoadContext.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "kit/QuelmObject.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmURLText.h"
#include "kit/QuelmVocabulary.h"
#include "world3d/Quelm3DContainer.h"

namespace {

QuelmLoadContext* g_rootLoadContext = nullptr;

// The queue's command: fetch the URL given as the second parameter.

// The texts posted with the fetch command. A posted message may be served after its
// request is gone, so it carries a copy kept here for the life of the process: one per
// distinct URL.
std::set<std::string>& PostedTexts()
{
    static std::set<std::string> texts;
    return texts;
}

// The containers that hold an inline world: the URL it was asked for and where its data
// came from.
struct InlineWorld {
    std::string url;
    std::string from;
};
std::map<const QuelmObject*, InlineWorld>& InlineWorlds()
{
    static std::map<const QuelmObject*, InlineWorld> worlds;
    return worlds;
}

// The request asked for last, until its data comes, it is dropped or its view goes:
// one request is out at a time.
QuelmLoadContext* g_requestOut = nullptr;

// The requests being served, out of the queue.
std::vector<QuelmLoadContext*>& ServedRequests()
{
    static std::vector<QuelmLoadContext*> served;
    return served;
}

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

bool EndsWithPath(const std::string& whole, const std::string& tail)
{
    if (tail.empty() || whole.size() <= tail.size())
        return false;
    const size_t at = whole.size() - tail.size();
    const char before = whole[at - 1];
    return (before == '/' || before == '\\') && strcasecmp(whole.c_str() + at, tail.c_str()) == 0;
}

std::string URLOf(QuelmObject* object)
{
    char text[1024] = {};
    object->GetURL(text);
    text[sizeof text - 1] = '\0';
    return text;
}

// Where a URL or file name leads, for telling worlds apart: a relative name read against
// `base` (the world that names it) when there is one, a file URL as its local file, without
// fragment or query, in lower case with '/' for '\\', without empty and "." segments and
// with each ".." taking back the segment before it. Empty for an empty text.
std::string LocationKey(QuelmResourceMgr* resources, const std::string& text, const std::string& base = {})
{
    std::string where = text.substr(0, text.find_first_of("#?"));
    if (where.empty())
        return std::string();
    const bool absolute = where[0] == '/' || where[0] == '\\' || QuelmURLText::HasSchemeMarker(where) ||
                          QuelmURLText::HasFileMarker(where) || QuelmURLText::BeginsWithDrive(where);
    if (!absolute && !base.empty()) {
        std::string resolved;
        const std::string from = base.substr(0, base.find_first_of("#?"));
        if (QuelmURLText::Resolve(resources, from, where, resolved) && !resolved.empty())
            where = resolved;
    }
    if (resources && QuelmURLText::HasFileMarker(where)) {
        std::vector<char> local(QK_PATH_SIZE * 4, '\0');
        resources->ConvertURLtoLocalFile(where.c_str(), local.data());
        local.back() = '\0';
        if (local[0])
            where = local.data();
    }
    // The first segment is kept as it stands (empty for a rooted path, a scheme or a drive),
    // and ".." never takes it back.
    std::vector<std::string> segments;
    size_t at = 0;
    for (bool first = true;; first = false) {
        const size_t end = where.find_first_of("/\\", at);
        std::string segment = where.substr(at, end == std::string::npos ? std::string::npos : end - at);
        for (char& c : segment)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const bool anchored = !segments.empty() && (segments[0].empty() || segments[0].back() == ':');
        if (first && segment != "." && segment != "..")
            segments.push_back(segment);
        else if (segment == ".." && !segments.empty() && segments.back() != ".." && (segments.size() > 1 || !anchored))
            segments.pop_back();
        else if (segment == ".." && !anchored)
            segments.push_back(segment);
        else if (!segment.empty() && segment != "." && segment != "..")
            segments.push_back(segment);
        if (end == std::string::npos)
            break;
        at = end + 1;
    }
    std::string key;
    for (size_t i = 0; i < segments.size(); ++i)
        key += (i ? "/" : "") + segments[i];
    return key;
}

bool SameLocation(const std::string& key, QuelmResourceMgr* resources, const std::string& other,
                  const std::string& base = {})
{
    return !key.empty() && key == LocationKey(resources, other, base);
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
    g_requestOut = request;
    const char* text = PostedTexts().insert(request->GetURL()).first->c_str();
    PostMessageA(window, QK_WM_COMMAND_MESSAGE, QK_CMD_RETRIEVE_URL, reinterpret_cast<LPARAM>(text));
}

// A request whose URL was asked for already and is still awaited is served by the same
// data: it is not asked for again.
bool AwaitedAlready(QuelmLoadContext* root, QuelmLoadContext* request)
{
    const char* url = request->GetURL();
    if (!url)
        return false;
    for (QuelmLoadLink* link = root->GetFirstChild(); link; link = link->GetNext()) {
        auto* other = static_cast<QuelmLoadContext*>(link);
        if (other != request && other->nGetRequested() && TargetWindowAlive(other) && other->GetURL() &&
            strcasecmp(other->GetURL(), url) == 0)
            return true;
    }
    return false;
}

// A request that may not be served is given up; one of a world that nests too deep or
// repeats an ancestor is dropped at once, since its data must never be built.
bool GiveUpIfRefused(QuelmLoadContext* request)
{
    if (QuelmInlineAllowed(request))
        return false;
    if (request->GetURL())
        delete request;
    else
        request->nSetRequested(1);
    return true;
}

}  // namespace

QuelmLoadContext::QuelmLoadContext(QuelmLoadContext* owner)
    : QuelmLoadLink(owner)
{
}

QuelmLoadContext::~QuelmLoadContext()
{
    if (g_requestOut == this)
        g_requestOut = nullptr;
}

int QuelmLoadContext::Store(Text& field, const char* text)
{
    if (!text) {
        field.value.clear();
        field.held = false;
        return 1;
    }
    const size_t length = strnlen(text, kMaxText + 1);
    if (length > kMaxText)
        return 0;
    field.value.assign(text, length);
    field.held = true;
    return 1;
}

int QuelmLoadContext::SetURL(const char* text) { return Store(m_url, text); }
int QuelmLoadContext::SetText(const char* text) { return Store(m_text, text); }
int QuelmLoadContext::SetAnchorDescription(const char* text) { return Store(m_anchorDescription, text); }
int QuelmLoadContext::SetAnchorURL(const char* text) { return Store(m_anchorURL, text); }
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

bool QuelmInlineAllowed(QuelmLoadContext* request)
{
    if (!request || !request->GetURL())
        return false;
    // Before its data is seen, only a name of a world is known to be one.
    return !IsWorldURL(request->GetURL()) || QuelmInlineWorldAllowed(request);
}

bool QuelmInlineWorldAllowed(QuelmLoadContext* request)
{
    if (!request || !request->GetURL())
        return false;
    const char* url = request->GetURL();
    QuelmObject* target = request->GetTarget();
    if (!target)
        return true;
    int depth = 1;
    const auto& worlds = InlineWorlds();
    QuelmResourceMgr* resources = target->pGetQuelmResourceMgr();
    QuelmContainer* outermost = nullptr;
    for (QuelmContainer* above = target->pGetParentContainer(); above; above = above->pGetParentContainer()) {
        if (dynamic_cast<Quelm3DContainer*>(above))
            outermost = above;
    }
    // The outermost view's world, by its full URL or file; the names it holds are read
    // against it, as its frame reads them.
    std::string own, file;
    if (outermost) {
        own = URLOf(outermost);
        char text[1024] = {};
        outermost->GetFile(text);
        text[sizeof text - 1] = '\0';
        file = text;
    }
    const std::string& base = own.empty() ? file : own;
    // Names that lead to one place by other ways are one world.
    const std::string wanted = LocationKey(resources, url, base);
    for (QuelmContainer* above = target->pGetParentContainer(); above; above = above->pGetParentContainer()) {
        auto it = worlds.find(above);
        if (it != worlds.end()) {
            if (strcasecmp(it->second.url.c_str(), url) == 0 || SameLocation(wanted, resources, it->second.url, base) ||
                SameLocation(wanted, resources, it->second.from, base) || ++depth > QUELM_MAX_INLINE_DEPTH)
                return false;
        }
    }
    if (outermost && (strcasecmp(own.c_str(), url) == 0 || EndsWithPath(own, url) ||
                      SameLocation(wanted, resources, own) || SameLocation(wanted, resources, file)))
        return false;
    return true;
}

void QuelmNoteInlineWorld(QuelmObject* container, const char* url, const char* from)
{
    if (container && url)
        InlineWorlds()[container] = InlineWorld{url, from ? from : ""};
}

QuelmServedRequest::QuelmServedRequest(QuelmLoadContext* request)
    : m_request(request)
{
    if (m_request) {
        m_request->Unlink();
        ServedRequests().push_back(m_request);
    }
}

QuelmServedRequest::~QuelmServedRequest()
{
    auto& served = ServedRequests();
    served.erase(std::remove(served.begin(), served.end(), m_request), served.end());
    delete m_request;
}

void RequestNextInline()
{
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root)
        return;
    // The next is asked for once the one out is answered (served or dropped) or its view
    // is gone.
    if (g_requestOut && g_requestOut->GetOwner() == root && TargetWindowAlive(g_requestOut))
        return;
    g_requestOut = nullptr;
    QuelmLoadLink* link = root->GetFirstChild();
    while (link) {
        QuelmLoadLink* next = link->GetNext();
        auto* request = static_cast<QuelmLoadContext*>(link);
        link = next;
        if (request->nGetRequested() || !IsWorldURL(request->GetURL()) || GiveUpIfRefused(request))
            continue;
        if (AwaitedAlready(root, request)) {
            request->nSetRequested(1);
            continue;
        }
        if (TargetWindowAlive(request)) {
            Post(request);
            return;
        }
        request->nSetRequested(1);
    }
    // The rest in order; one that is given up does not stop the queue.
    link = root->GetFirstChild();
    while (link) {
        QuelmLoadLink* next = link->GetNext();
        auto* request = static_cast<QuelmLoadContext*>(link);
        link = next;
        if (request->nGetRequested() || GiveUpIfRefused(request))
            continue;
        if (AwaitedAlready(root, request)) {
            request->nSetRequested(1);
            continue;
        }
        if (TargetWindowAlive(request)) {
            Post(request);
            return;
        }
        request->nSetRequested(1);
    }
}

void QuelmForgetRequestsFor(QuelmObject* object)
{
    if (!object)
        return;
    InlineWorlds().erase(object);
    for (QuelmLoadContext* request : ServedRequests()) {
        if (request->GetTarget() == object) {
            // What the target held goes with it.
            request->SetTarget(nullptr);
            request->SetPlaceholder(nullptr);
        }
        if (request->GetPlaceholder() == object)
            request->SetPlaceholder(nullptr);
    }
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root)
        return;
    QuelmLoadLink* link = root->GetFirstChild();
    while (link) {
        QuelmLoadLink* next = link->GetNext();
        auto* request = static_cast<QuelmLoadContext*>(link);
        if (request->GetTarget() == object || request->GetPlaceholder() == object)
            delete request;
        link = next;
    }
}

int nRidVRMLInlineNode(const char* url)
{
    QuelmLoadContext* root = QkGetRootLoadContext();
    if (!root)
        return 0;
    const char* wanted = url ? url : "";
    QuelmLoadLink* link = root->GetFirstChild();
    while (link) {
        QuelmLoadLink* next = link->GetNext();
        auto* request = static_cast<QuelmLoadContext*>(link);
        const char* queued = request->GetURL();
        if (strcasecmp(queued ? queued : "", wanted) == 0)
            delete request;
        link = next;
    }
    if (root->GetFirstChild())
        RequestNextInline();
    return 0;
}
