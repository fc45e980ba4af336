/*
 * Carries URL requests from the kit to the browser and consumes the report commands. MessageProc
 * sorts the commands; Open and the local-stream command end in Comm_GetURL, which either asks for
 * data for an inline world or has the browser show the URL in a frame. An inline request waits in
 * a list shared by every handler until TakeInlineRequest matches a stream to it by instance and
 * document. The function table and instance must be set first: without a geturl entry an inline
 * request is given up at once and a show request does nothing.
 */
#include "plugin/QuelmNetscapeCommunicationsHandler.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <vector>

#include "kit/QuelmContainer.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmURLText.h"
#include "plugin/QkContainerLookups.h"
#include "world3d/QuelmLoadContext.h"

namespace {

constexpr int kKitTextSize = 1024;
// Milliseconds, so ResolveURL can wait up to 100 seconds for the browser's answer.
constexpr DWORD kDdeTimeout = 100000;
constexpr DWORD kCameraReportInterval = 500;

// One time of the last accepted camera report, shared by every handler.
DWORD g_lastCameraReport = 0;
// Tells "no report yet" from a report at tick 0, so the first report is not measured against the
// initial 0.
bool g_cameraReported = false;

HDDEDATA CALLBACK DdeClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

bool TargetCharacter(char c)
{
    // isalnum is undefined for a negative char, which a byte above 127 is where char is signed;
    // hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The inline requests the browser was asked for and has not answered, oldest first.
std::vector<QuelmNetscapeCommunicationsHandler::InlineRequest>& RequestsOut()
{
    static std::vector<QuelmNetscapeCommunicationsHandler::InlineRequest> requests;
    return requests;
}

// A browser that never answers cannot make the list grow without end.
constexpr size_t kMostRequestsOut = 64;

std::string DocumentKey(const std::string& url)
{
    std::string text = url.substr(0, url.find('#'));
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    const size_t query = text.find('?');
    std::string path = text.substr(0, query);
    const std::string rest = query == std::string::npos ? std::string() : text.substr(query);
    // The path's segments after the scheme and authority, "." dropped and ".." folded.
    size_t start = 0;
    if (const size_t scheme = path.find("://"); scheme != std::string::npos) {
        const size_t slash = path.find('/', scheme + 3);
        start = slash == std::string::npos ? path.size() : slash;
    }
    std::vector<std::string> segments;
    // Each segment keeps its leading slash because the search for the next one starts a character
    // later, so joining the segments again needs no separator.
    for (size_t at = start; at < path.size();) {
        const size_t next = path.find('/', at + 1);
        std::string segment = path.substr(at, next == std::string::npos ? std::string::npos : next - at);
        at = next == std::string::npos ? path.size() : next;
        if (segment == "/." || segment == ".")
            continue;
        if (segment == "/.." || segment == "..") {
            if (!segments.empty())
                segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string key = path.substr(0, start);
    for (const std::string& segment : segments)
        key += segment;
    key += rest;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

QuelmNetscapeCommunicationsHandler::QuelmNetscapeCommunicationsHandler(unsigned int classID, QuelmContainer* parent,
                                                                       QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmCommunicationsHandler(classID, parent, after, manager)
{}

QuelmNetscapeCommunicationsHandler::QuelmNetscapeCommunicationsHandler(QuelmObject* source, QuelmContainer* parent,
                                                                       QuelmObject* after, QuelmSessionMgr* manager)
    : QuelmCommunicationsHandler(source, parent, after, manager)
{
    pSetChosenObject(nullptr);
}

QuelmNetscapeCommunicationsHandler::~QuelmNetscapeCommunicationsHandler()
{
    // The list holds plain pointers that TakeInlineRequest follows, so a handler's requests must
    // leave it before the handler is gone.
    auto& out = RequestsOut();
    out.erase(std::remove_if(out.begin(), out.end(), [this](const InlineRequest& r) { return r.handler == this; }),
              out.end());
}

QuelmObject* QuelmNetscapeCommunicationsHandler::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmNetscapeCommunicationsHandler(this, parent, after, pGetSessionMgr());
}

void QuelmNetscapeCommunicationsHandler::AbsorbAttributes(QuelmObject* source, int flag)
{
    // The base goes first, so a chosen object it may take from the source does not outlast the
    // reset below.
    QuelmCommunicationsHandler::AbsorbAttributes(source, flag);
    if (flag)
        pSetChosenObject(nullptr);
}

void QuelmNetscapeCommunicationsHandler::Open(int openMethod, int, int, int, RECT*)
{
    std::string url = OwnURL();
    Comm_GetURL(url.data(), openMethod == 6 ? 1 : 0);
}

void QuelmNetscapeCommunicationsHandler::SplitTarget(const std::string& url, std::string& request,
                                                     std::string& target)
{
    size_t at = QuelmURLText::FindTargetParameter(url, "target=");
    if (at == std::string::npos)
        at = QuelmURLText::FindTargetParameter(url, "TARGET=");
    if (at == std::string::npos) {
        request = url;
        target = "_current";
        return;
    }
    request = url.substr(0, at);
    // Both spellings of the key are seven characters long, so one length serves either. With
    // "a.wrl target= _top" and the key found at 6, the scan starts at 13, skips the space and
    // yields "_top".
    size_t start = at + std::strlen("target=");
    while (start < url.size() && !TargetCharacter(url[start]))
        ++start;
    // Nothing but separators after the key names no frame: the current one.
    target = start < url.size() ? url.substr(start) : std::string("_current");
}

bool QuelmNetscapeCommunicationsHandler::SameDocument(const std::string& a, const std::string& b)
{
    return DocumentKey(a) == DocumentKey(b);
}

// Searches oldest first, so two requests for the same document are answered in the order they were
// asked. The match uses the handler's present instance, not the one it had when asking. The copy
// given out is beyond the destructor's reach: its handler pointer is good only while that handler
// lives. On false, `request` is unchanged.
bool QuelmNetscapeCommunicationsHandler::TakeInlineRequest(const void* instance, const char* streamURL,
                                                           InlineRequest& request)
{
    if (!instance || !streamURL)
        return false;
    auto& out = RequestsOut();
    for (auto it = out.begin(); it != out.end(); ++it) {
        if (it->handler->m_pInstance == instance && SameDocument(it->url, streamURL)) {
            request = *it;
            out.erase(it);
            return true;
        }
    }
    return false;
}

void QuelmNetscapeCommunicationsHandler::Comm_GetURL(char* url, int inlineRequest)
{
    // Set before the null check, so bGetInlineRequest reflects the latest call even when that call
    // had no URL.
    m_bInlineRequest = inlineRequest;
    if (!url)
        return;
    if (inlineRequest) {
        char requested[kKitTextSize] = {};
        GetWorkingDirectory(requested);
        requested[kKitTextSize - 1] = '\0';
        // A request the browser cannot be asked, or refuses, gets no data: its inline
        // worlds are given up and the queue goes on with the next.
        const bool asked = m_pHostFunctions && m_pHostFunctions->geturl;
        if (asked) {
            auto& out = RequestsOut();
            if (out.size() >= kMostRequestsOut)
                out.erase(out.begin());
            // Recorded before geturl runs, so a stream that arrives during the call already finds
            // its request. The price is the removal below when the browser refuses.
            out.push_back(InlineRequest{this, QkLiveSerial(this), requested, url});
        }
        if (!asked || m_pHostFunctions->geturl(m_pInstance, url, nullptr) != 0) {
            auto& out = RequestsOut();
            // Newest first: if this handler already waits for the same URL, the earlier request
            // stays and the one just added goes.
            for (auto it = out.rbegin(); it != out.rend(); ++it) {
                if (it->handler == this && it->url == url) {
                    // A reverse iterator's base lies one past its element. For the last of three
                    // entries it.base() is index 3 and std::next(it).base() is index 2, the entry
                    // itself.
                    out.erase(std::next(it).base());
                    break;
                }
            }
            nRidVRMLInlineNode(requested);
        }
        return;
    }
    if (!m_pHostFunctions || !m_pHostFunctions->geturl)
        return;
    std::string request, target;
    SplitTarget(url, request, target);
    m_pHostFunctions->geturl(m_pInstance, request.c_str(), target.c_str());
}

// Sends "base,relative" as one DDE request and strips the first and last character of the answer.
// If DDE cannot start or no conversation opens, `result` keeps what the caller put there; once
// connected it is emptied, and stays empty unless a usable answer comes.
void QuelmNetscapeCommunicationsHandler::ResolveURL(char* base, char* relative, char* result)
{
    if (!result)
        return;
    // Must be 0 on entry: DdeInitialize takes another value for an existing registration to
    // change.
    DWORD instance = 0;
    if (DdeInitializeA(&instance, &DdeClientCallback, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        MessageBoxA(nullptr, "It Failed", nullptr, MB_OK);
        return;
    }
    HSZ service = DdeCreateStringHandleA(instance, "NETSCAPE", CP_WINANSI);
    HSZ topic = DdeCreateStringHandleA(instance, "WWW_ParseAnchor", CP_WINANSI);
    HCONV conversation = DdeConnect(instance, service, topic, nullptr);
    if (conversation) {
        result[0] = '\0';
        const std::string item = std::string(base ? base : "") + "," + (relative ? relative : "");
        HSZ itemHandle = DdeCreateStringHandleA(instance, item.c_str(), CP_WINANSI);
        // A synchronous transaction runs a message loop while it waits, so window procedures can
        // be entered before this call returns.
        HDDEDATA data = DdeClientTransaction(nullptr, 0, conversation, itemHandle, CF_TEXT, XTYP_REQUEST,
                                             kDdeTimeout, nullptr);
        if (data) {
            // The first call only asks for the size, the second copies the data.
            const DWORD size = DdeGetData(data, nullptr, 0, 0);
            std::string answer(size, '\0');
            if (size)
                DdeGetData(data, reinterpret_cast<LPBYTE>(answer.data()), size, 0);
            // Cuts the text at its terminator, since the data block may be longer than the string
            // in it.
            answer.resize(std::strlen(answer.c_str()));
            // The answer is the URL between two characters; anything shorter holds none,
            // and a URL the result cannot hold whole is not given cut.
            if (answer.size() >= 2 && answer.size() - 2 < static_cast<size_t>(kKitTextSize)) {
                // The longest answer taken has 1025 characters: 1023 of URL, which with the
                // terminator fill the 1024 bytes exactly.
                const std::string url = answer.substr(1, answer.size() - 2);
                std::memcpy(result, url.c_str(), url.size() + 1);
            }
            // The client owns the data a request returns and must free it.
            DdeFreeDataHandle(data);
        }
        DdeFreeStringHandle(instance, itemHandle);
        DdeDisconnect(conversation);
    }
    DdeFreeStringHandle(instance, service);
    DdeFreeStringHandle(instance, topic);
    DdeUninitialize(instance);
}

// Shows the browser the URL of the frame's view, then disposes of the stream attached to the
// container in lParam. The stream goes even when there is no frame or view to show, and the
// command is consumed on every path.
LRESULT QuelmNetscapeCommunicationsHandler::TakeLocalStream(LPARAM lParam)
{
    QuelmObject* container = reinterpret_cast<QuelmObject*>(lParam);
    QuelmStream* stream = container ? container->pGetStream() : nullptr;
    if (!stream)
        return 0;
    auto* frame = m_pInstance ? static_cast<QuelmContainer*>(m_pInstance->pdata) : nullptr;
    if (frame) {
        QuelmContainer* view = QkViewContainerOf(frame);
        QuelmResourceMgr* resources = pGetQuelmResourceMgr();
        if (view && resources) {
            char local[kKitTextSize] = {};
            view->GetURL(local);
            char url[kKitTextSize] = {};
            resources->ConvertLocalFiletoURL(local, url);
            Comm_GetURL(url, 0);
        }
    }
    // Detached before the delete, so the container never points at a freed stream.
    container->pSetStream(nullptr);
    delete stream;
    return 0;
}

// Accepts a camera report at most every 500 ms and passes the others on. After one accepted at
// tick 1000, a report at 1300 goes to the next handler and one at 1500 is accepted. Those passed
// on do not move the time; a reset is accepted at once and restarts the interval.
LRESULT QuelmNetscapeCommunicationsHandler::CameraReport(UINT command, HWND window, UINT message, WPARAM wParam,
                                                        LPARAM lParam)
{
    const DWORD now = GetTickCount();
    // The unsigned difference survives the tick counter's wrap: from 0xFFFFFF00 to 0x64 it is 356.
    if (command == QK_CMD_CAMERA_REPORT && g_cameraReported && now - g_lastCameraReport < kCameraReportInterval)
        return ContinueMessageHandlerBroadCast(window, message, wParam, lParam);
    g_lastCameraReport = now;
    g_cameraReported = true;
    return 0;
}

LRESULT QuelmNetscapeCommunicationsHandler::MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT command = CommandOf(message, wParam);
    switch (command) {
    case QK_CMD_RETRIEVE_URL:
    case QK_CMD_SHOW_URL:
        return HandleURLCommand(command, lParam);
    case QK_CMD_LOCAL_STREAM:
        return TakeLocalStream(lParam);
    // Answered with 0 and nothing else, which keeps the report from later handlers and the
    // container.
    case QK_CMD_CLICK_REPORT:
        return 0;
    case QK_CMD_CAMERA_REPORT:
    case QK_CMD_CAMERA_RESET_REPORT:
        return CameraReport(command, window, message, wParam, lParam);
    default:
        return ContinueMessageHandlerBroadCast(window, message, wParam, lParam);
    }
}
