#include "plugin/QuelmNetscapeCommunicationsHandler.h"

#include <cctype>
#include <cstring>
#include <new>

#include "kit/QuelmContainer.h"
#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmStream.h"
#include "kit/QuelmURLText.h"
#include "plugin/QkContainerLookups.h"

namespace {

constexpr int kKitTextSize = 1024;
constexpr DWORD kDdeTimeout = 100000;
constexpr DWORD kCameraReportInterval = 500;

// One time of the last accepted camera report, shared by every handler.
DWORD g_lastCameraReport = 0;
bool g_cameraReported = false;

HDDEDATA CALLBACK DdeClientCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

bool TargetCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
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

QuelmNetscapeCommunicationsHandler::~QuelmNetscapeCommunicationsHandler() = default;

QuelmObject* QuelmNetscapeCommunicationsHandler::Clone(QuelmContainer* parent, QuelmObject* after)
{
    return new (std::nothrow) QuelmNetscapeCommunicationsHandler(this, parent, after, pGetSessionMgr());
}

void QuelmNetscapeCommunicationsHandler::AbsorbAttributes(QuelmObject* source, int flag)
{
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
    size_t start = at + std::strlen("target=");
    while (start < url.size() && !TargetCharacter(url[start]))
        ++start;
    // Nothing but separators after the key names no frame: the current one.
    target = start < url.size() ? url.substr(start) : std::string("_current");
}

void QuelmNetscapeCommunicationsHandler::Comm_GetURL(char* url, int inlineRequest)
{
    m_bInlineRequest = inlineRequest;
    if (!url || !m_pHostFunctions || !m_pHostFunctions->geturl)
        return;
    if (inlineRequest) {
        m_pHostFunctions->geturl(m_pInstance, url, nullptr);
        return;
    }
    std::string request, target;
    SplitTarget(url, request, target);
    m_pHostFunctions->geturl(m_pInstance, request.c_str(), target.c_str());
}

void QuelmNetscapeCommunicationsHandler::ResolveURL(char* base, char* relative, char* result)
{
    if (!result)
        return;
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
        HDDEDATA data = DdeClientTransaction(nullptr, 0, conversation, itemHandle, CF_TEXT, XTYP_REQUEST,
                                             kDdeTimeout, nullptr);
        if (data) {
            const DWORD size = DdeGetData(data, nullptr, 0, 0);
            std::string answer(size, '\0');
            if (size)
                DdeGetData(data, reinterpret_cast<LPBYTE>(answer.data()), size, 0);
            answer.resize(std::strlen(answer.c_str()));
            // The answer is the URL between two characters; anything shorter holds none,
            // and a URL the result cannot hold whole is not given cut.
            if (answer.size() >= 2 && answer.size() - 2 < static_cast<size_t>(kKitTextSize)) {
                const std::string url = answer.substr(1, answer.size() - 2);
                std::memcpy(result, url.c_str(), url.size() + 1);
            }
            DdeFreeDataHandle(data);
        }
        DdeFreeStringHandle(instance, itemHandle);
        DdeDisconnect(conversation);
    }
    DdeFreeStringHandle(instance, service);
    DdeFreeStringHandle(instance, topic);
    DdeUninitialize(instance);
}

LRESULT QuelmNetscapeCommunicationsHandler::TakeLocalStream(LPARAM lParam)
{
    QuelmObject* container = reinterpret_cast<QuelmObject*>(lParam);
    QuelmStream* stream = container ? container->pGetStream() : nullptr;
    if (!stream)
        return 0;
    auto* frame = m_pInstance ? static_cast<QuelmContainer*>(m_pInstance->pdata) : nullptr;
    if (frame) {
        QuelmContainer* view = QkViewContainerOf(frame);
        QuelmResourceMgr* resources = pGetSessionMgr() ? pGetQuelmResourceMgr() : nullptr;
        if (view && resources) {
            char local[kKitTextSize] = {};
            view->GetURL(local);
            char url[kKitTextSize] = {};
            resources->ConvertLocalFiletoURL(local, url);
            Comm_GetURL(url, 0);
        }
    }
    container->pSetStream(nullptr);
    delete stream;
    return 0;
}

LRESULT QuelmNetscapeCommunicationsHandler::CameraReport(UINT command, HWND window, UINT message, WPARAM wParam,
                                                        LPARAM lParam)
{
    const DWORD now = GetTickCount();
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
    case QK_CMD_CLICK_REPORT:
        return 0;
    case QK_CMD_CAMERA_REPORT:
    case QK_CMD_CAMERA_RESET_REPORT:
        return CameraReport(command, window, message, wParam, lParam);
    default:
        return ContinueMessageHandlerBroadCast(window, message, wParam, lParam);
    }
}
