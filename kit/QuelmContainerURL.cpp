// Containers and URLs: showing a URL, fetching one for a waiting inline world, resolving
// a relative URL, the message handlers, the history of visited layouts and URLs, and the
// HTML operations, which read and write nothing.
#include <windows.h>

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmContainerMgr.h"
#include "kit/QuelmExtensionMgr.h"
#include "kit/QuelmInstantiationMgr.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStreamFile.h"
#include "kit/QuelmURLText.h"
#include "kit/QuelmWindowProc.h"
#include "kit/QuelmWorldFiles.h"
#include "kit/QuelmVocabulary.h"

namespace {

using QuelmURLText::HasFileMarker;
using QuelmURLText::HasSchemeMarker;

constexpr int kTextSize = 1024;      // what the kit's text getters write at most
constexpr int kCommTypeNone = 3;     // no browser to talk to
constexpr int kCommTypePlugin = 4;   // inside the browser as its plug-in
constexpr const char* kBrowserHandlerTitle = "QUELMNETSCAPECOMMUNICATIONS";
constexpr const char* kBrowserFrameClass = "AfxFrameOrView";
constexpr const char* kBrowserProgram = "Netscape.exe";
constexpr const char* kBrowserProgramPath = "c:\\netscape\\netscape.exe";
constexpr UINT kFirstProgramResult = 32;  // WinExec results below this are failures
constexpr int kHistoryDefaultPaths = 0x10;

std::string TextOf(QuelmObject* object, void (QuelmObject::*get)(char*))
{
    std::vector<char> text(kTextSize, '\0');
    if (object)
        (object->*get)(text.data());
    text.back() = '\0';
    return text.data();
}

void SetTextOf(QuelmObject* object, void (QuelmObject::*set)(char*), std::string text)
{
    if (object)
        (object->*set)(text.data());
}

// The answer of a ResolveURL, whose result holds kTextSize bytes.
std::string ResolvedBy(QuelmObject* resolver, const std::string& base, const std::string& relative)
{
    if (!resolver)
        return std::string();
    std::string b = base, r = relative;
    std::vector<char> result(kTextSize, '\0');
    resolver->ResolveURL(b.data(), r.data(), result.data());
    result.back() = '\0';
    return result.data();
}

std::string LocalFileOf(QuelmResourceMgr* resources, const std::string& url)
{
    if (!resources)
        return std::string();
    std::vector<char> local(kTextSize, '\0');
    resources->ConvertURLtoLocalFile(url.c_str(), local.data());
    local.back() = '\0';
    return local.data();
}

// The separator and the text after it, when the URL had them.
std::string Tail(const QuelmURLText::Split& split)
{
    return split.separated ? std::string(1, split.separator) + split.tail : std::string();
}

// What OpenURL and RetrieveURL work from: the cut base, the cut URL with its fragment, and
// whether the request goes to the browser.
struct QuelmURLRequest {
    std::string base;
    std::string requested;  // the URL as the caller gave it
    QuelmURLText::Split url;
    bool remote = false;
};

QuelmURLRequest PrepareURLRequest(QuelmContainer* container, char* url)
{
    QuelmURLRequest request;
    QuelmContainer* view = container->pGetViewContainer();
    request.base = QuelmURLText::SplitAtSeparator(TextOf(view ? view : container, &QuelmObject::GetURL)).head;
    request.requested = url;
    request.url = QuelmURLText::SplitAtSeparator(request.requested);
    // The caller's text is cut at the separator.
    if (request.url.separated)
        url[request.url.head.size()] = '\0';
    request.remote = HasSchemeMarker(request.url.head) ||
                     (request.url.separated && QuelmURLText::HasTargetParameter(request.url.tail)) ||
                     (!request.base.empty() && request.base.find("file:") == std::string::npos);
    return request;
}

int CommTypeOf(QuelmContainer* container)
{
    QuelmExtensionMgr* extension = container->pGetQuelmExtensionMgr();
    return extension ? extension->nGetCommType() : 0;
}

// A local request's relative name read against the view: against the base, or the view's
// own file when there is no base; empty when there is neither.
std::string ResolvedAgainstView(QuelmContainer* view, const QuelmURLRequest& request)
{
    const std::string base = request.base.empty() ? TextOf(view, &QuelmObject::GetFile) : request.base;
    return base.empty() ? std::string() : ResolvedBy(view, base, request.url.head);
}

QuelmObject* BrowserHandlerOf(QuelmContainer* container)
{
    std::string title = kBrowserHandlerTitle;
    return container->ChildObjectFromTitle(title.data());
}

// A URL goes onto a command line as one quoted argument; a quote or a control character
// in it would end that argument or the line, and such a URL is not passed at all.
bool FitsOneQuotedArgument(const std::string& text)
{
    for (unsigned char c : text) {
        if (c == '"' || c < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

// The browser is run with the URL on its command line, which shows it in a browser that
// runs already as in one that starts; the URL is made absolute first where it can be.
void HandURLToBrowserProgram(QuelmContainer* container, const std::string& url)
{
    std::string whole = url;
    if (!HasSchemeMarker(url) && !HasFileMarker(url)) {
        QuelmContainer* view = container->pGetViewContainer();
        const std::string base =
            QuelmURLText::SplitAtSeparator(TextOf(view ? view : container, &QuelmObject::GetURL)).head;
        std::string resolved;
        if (!base.empty() &&
            QuelmURLText::Resolve(container->pGetQuelmResourceMgr(), base,
                                  url, resolved) &&
            !resolved.empty())
            whole = resolved;
    }
    if (!FitsOneQuotedArgument(whole))
        return;
    const std::string arguments = whole.empty() ? std::string() : " \"" + whole + "\"";
    if (WinExec((std::string(kBrowserProgram) + arguments).c_str(), SW_SHOWNORMAL) < kFirstProgramResult)
        WinExec((std::string(kBrowserProgramPath) + arguments).c_str(), SW_SHOWNORMAL);
    FindWindowA(kBrowserFrameClass, nullptr);
}

}  // namespace

void QuelmContainer::OpenURL(char* url)
{
    if (!url || !pGetSessionMgr())
        return;
    const int commType = CommTypeOf(this);
    if (!QuelmURLText::NamesWorld(url) && commType != kCommTypePlugin) {
        HandURLToBrowserProgram(this, url);
        return;
    }
    QuelmURLRequest request = PrepareURLRequest(this, url);
    const std::string& u = request.url.head;
    const std::string tail = Tail(request.url);
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmContainer* view = pGetViewContainer();

    if (!request.remote) {
        // A local file is opened and its URL handed to the browser by the browser handler.
        if (!view)
            return;
        std::string result;
        if (HasFileMarker(u)) {
            result = LocalFileOf(resources, u);
        } else if (u.empty() && request.url.separated) {
            // A fragment alone names a place in this world: the world's own file is shown
            // again with it, as a remote world's own URL is.
            const std::string base = request.base.empty() ? TextOf(view, &QuelmObject::GetFile) : request.base;
            result = HasFileMarker(base) ? LocalFileOf(resources, base) : base;
        } else {
            result = ResolvedAgainstView(view, request);
            const std::string x = result.empty() ? u : result;
            result = HasFileMarker(x) ? LocalFileOf(resources, x) : x;
        }
        if (result.empty())
            return;
        delete pGetStream();
        pSetStream(nullptr);
        auto* stream = new (std::nothrow) QuelmStreamFile(QUELM_STREAM_FILE);
        if (!stream)
            return;
        // The world may name only files the rule allows; a refused one is not opened.
        if (!QuelmOpenWorldFile(*stream, result)) {
            delete stream;
            return;
        }
        pSetStream(stream);
        SetTextOf(view, &QuelmObject::SetURL, result + tail);
        MessageProc(hwndGetObject(), QK_WM_COMMAND_MESSAGE, QK_CMD_LOCAL_STREAM, reinterpret_cast<LPARAM>(this));
        return;
    }

    if (commType == kCommTypeNone)
        return;
    QuelmObject* handler = BrowserHandlerOf(this);
    if (!handler)
        return;
    std::string result;
    if (!u.empty()) {
        result = HasSchemeMarker(u) ? u : ResolvedBy(handler, request.base, u);
        if (result.empty())
            return;
        result += tail;
        SetTextOf(this, &QuelmObject::SetURL, result);
    } else {
        // A fragment alone names a place in this container's own document.
        result = QuelmURLText::SplitAtSeparator(TextOf(this, &QuelmObject::GetURL)).head + tail;
    }
    SetTextOf(handler, &QuelmObject::SetURL, result);
    handler->Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
}

void QuelmContainer::RetrieveURL(char* url)
{
    if (!url || !pGetSessionMgr())
        return;
    QuelmURLRequest request = PrepareURLRequest(this, url);
    const std::string& u = request.url.head;
    const std::string tail = Tail(request.url);
    QuelmResourceMgr* resources = pGetQuelmResourceMgr();
    QuelmContainer* view = pGetViewContainer();
    // A URL that cannot be asked for gets no data: an empty stream ends the world's wait,
    // as for a local file that does not open, and the queue goes on.
    auto giveUp = [&]() {
        if (!view)
            return;
        QuelmStreamFile nothing(QUELM_STREAM_FILE);
        std::string dataName = u + tail;
        view->StreamInline(&nothing, request.requested.data(), dataName.data());
    };

    if (!request.remote) {
        // A local file is read at once into the waiting inline world.
        if (!view)
            return;
        std::string result;
        if (HasFileMarker(u)) {
            result = LocalFileOf(resources, u);
        } else {
            result = ResolvedAgainstView(view, request);
            // A drive path resolved from a drive path is a local name already.
            if (HasFileMarker(result))
                result = LocalFileOf(resources, result);
        }
        if (result.empty()) {
            giveUp();
            return;
        }
        delete pGetStream();
        pSetStream(nullptr);
        // The stream stays this call's own: the build pumps messages, and the container
        // may be gone when it returns.
        std::unique_ptr<QuelmStreamFile> stream(new (std::nothrow) QuelmStreamFile(QUELM_STREAM_FILE));
        if (!stream)
            return;
        // A file that does not open gives an empty stream, which ends the world's wait; one
        // the rule refuses is not opened, and is not handed on by its name either.
        std::string dataName = result + tail;
        if (!QuelmWorldFileAllowed(result))
            dataName.clear();
        else
            stream->Open(result.data(), 0, 0);
        view->StreamInline(stream.get(), request.requested.data(), dataName.data());
        return;
    }

    if (request.base.empty())
        SetTextOf(this, &QuelmObject::SetURL, u);
    QuelmObject* handler = CommTypeOf(this) == kCommTypeNone ? nullptr : BrowserHandlerOf(this);
    if (!handler) {
        giveUp();
        return;
    }
    std::string result = HasSchemeMarker(u) ? u : ResolvedBy(handler, request.base, u);
    if (result.empty()) {
        giveUp();
        return;
    }
    result += tail;
    SetTextOf(handler, &QuelmObject::SetURL, result);
    // The data comes back under the URL as the inline world asked for it.
    SetTextOf(handler, &QuelmObject::SetWorkingDirectory, request.requested);
    handler->Open(QK_OPEN_AS_DATA, 0, 0, 0, nullptr);
}

void QuelmContainer::ResolveURL(char* base, char* relative, char* result)
{
    QuelmObject::ResolveURL(base, relative, result);
}

QuelmObject* QuelmContainer::AddHandler(const char* title)
{
    if (!title || !*title)
        return nullptr;
    QuelmInstantiationMgr* factory = pGetQuelmInstantiationMgr();
    if (!factory)
        return nullptr;
    if (!m_handlerContainer) {
        m_handlerContainer = QkAsContainer(factory->NewObject(QK_CLASSID_CONTAINER,
            "", pGetSessionContainer(), nullptr));
        if (!m_handlerContainer)
            return nullptr;
        m_handlerContainer->m_owner = this;
    }
    QuelmObject* handler = factory->NewObject(QK_CLASSID_MESSAGE_HANDLER, title, m_handlerContainer, nullptr);
    if (!handler)
        return nullptr;
    handler->SetTitle(const_cast<char*>(title));
    handler->Open(QK_OPEN_ORDINARY, 0, 0, 0, nullptr);
    return handler;
}

// ---------------------------------------------------------------------------------------
// History.

void QuelmContainer::OpenHistory(char* file)
{
    if (m_historyContainer || !pGetSessionMgr())
        return;
    auto* history = new (std::nothrow) QuelmContainer(QK_CLASSID_CONTAINER, nullptr, nullptr, pGetSessionMgr());
    if (!history)
        return;
    m_historyContainer = history;
    history->m_owner = this;
    if (file && *file) {
        history->SetFile(file);
        history->LoadHeader(file);
        history->Fill(nullptr);
    }
    history->nSetWindowType(QK_WINDOW_NONE);
    history->nSetViewType(QK_VIEW_NONE);
    history->nSetUseDefaultPaths(kHistoryDefaultPaths);
}

void QuelmContainer::AddHistoryObject(QuelmObject* object)
{
    if (!object)
        return;
    if (!m_historyContainer)
        OpenHistory(nullptr);
    QuelmContainer* history = m_historyContainer;
    if (!history)
        return;
    std::string title = TextOf(object, &QuelmObject::GetTitle);
    std::string file = TextOf(object, &QuelmObject::GetFile);
    const std::string url = TextOf(object, &QuelmObject::GetURL);

    // A new entry after the current one replaces every later entry.
    if (QuelmObject* current = history->GetSelection()) {
        while (QuelmObject* later = current->pGetNextSibling())
            delete later;
    }
    const bool layout = file.find(".flr") != std::string::npos || file.find(".FLR") != std::string::npos;
    QuelmObject* entry =
        history->InstantiateObject(layout
            ? QK_CLASSID_FILE_CONTAINER : QK_CLASSID_URL, nullptr, title.data(), file.data());
    if (!entry)
        return;
    entry->SetStyleFlagOn(QUELM_STYLE_PLACED);
    entry->SetTitle(title.data());
    entry->SetFile(file.data());
    SetTextOf(entry, &QuelmObject::SetURL, url.empty() ? file : url);
    if (!TextOf(history, &QuelmObject::GetFile).empty()) {
        history->StreamOut(nullptr);
        if (QuelmContainerMgr* containers = pGetQuelmContainerMgr())
            containers->RequestResynch(history, nullptr);
    }
    SetCurrentHistoryObject(entry);
}

void QuelmContainer::SetCurrentHistoryObject(QuelmObject* object)
{
    if (m_historyContainer)
        m_historyContainer->SelectSingleObject(object, 0, 0);
}

QuelmObject* QuelmContainer::GetPreviousHistoryObject()
{
    QuelmObject* current = m_historyContainer ? m_historyContainer->GetSelection() : nullptr;
    return current ? current->pGetPreviousSibling() : nullptr;
}

QuelmObject* QuelmContainer::GetNextHistoryObject()
{
    QuelmObject* current = m_historyContainer ? m_historyContainer->GetSelection() : nullptr;
    return current ? current->pGetNextSibling() : nullptr;
}

// ---------------------------------------------------------------------------------------
// HTML.

int QuelmContainer::ImportHTMLFile(char*) { return 1; }
int QuelmContainer::GetControlText(char*, char*) { return 1; }
int QuelmContainer::GetNextControl(char*, char*) { return 1; }
int QuelmContainer::ImportNCSAHOTLIST(char*) { return 1; }
int QuelmContainer::ExportFolderToHTML(char*) { return 1; }
int QuelmContainer::GetHTMLTitle(char*, char*) { return 0; }
