// The communications handler of the browser: it keeps the browser's function table and
// the plug-in instance, asks the browser for URLs (get-URL) and resolves relative URLs
// through the browser's DDE service.
#pragma once

#include <cstdint>
#include <string>

#include "kit/QkExport.h"
#include "plugin/QkPluginRecords.h"
#include "plugin/QuelmCommunicationsHandler.h"

class QK_EXPORT QuelmNetscapeCommunicationsHandler : public QuelmCommunicationsHandler {
public:
    QuelmNetscapeCommunicationsHandler(unsigned int classID, QuelmContainer* parent, QuelmObject* after,
                                       QuelmSessionMgr* manager);
    // A copy keeps none of the browser's records.
    QuelmNetscapeCommunicationsHandler(QuelmObject* source, QuelmContainer* parent, QuelmObject* after,
                                       QuelmSessionMgr* manager);
    ~QuelmNetscapeCommunicationsHandler() override;

    QuelmObject* Clone(QuelmContainer* parent, QuelmObject* after) override;
    LRESULT MessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Open(6, ...) asks for the handler's URL as data for an inline world; any other way
    // of opening asks the browser to show it.
    void Open(int openMethod, int p2, int p3, int p4, RECT* rect) override;
    // Resolves `relative` against `base` through the browser; `result` holds 1024 bytes.
    void ResolveURL(char* base, char* relative, char* result) override;
    void AbsorbAttributes(QuelmObject* source, int flag) override;

    using QuelmCommunicationsHandler::Comm_GetURL;
    virtual void Comm_GetURL(char* url, int inlineRequest);

    BrowserFunctionTable* pSetHostFunctionTable(BrowserFunctionTable* table) { return m_pHostFunctions = table; }
    BrowserFunctionTable* pGetHostFunctionTable() const { return m_pHostFunctions; }
    QkPluginInstance* pSetPluginInstance(QkPluginInstance* instance) { return m_pInstance = instance; }
    QkPluginInstance* pGetPluginInstance() const { return m_pInstance; }
    QkPluginWindow* pSetHostWindowRecord(QkPluginWindow* window) { return m_pHostWindow = window; }
    QkPluginWindow* pGetHostWindowRecord() const { return m_pHostWindow; }
    int bGetInlineRequest() const { return m_bInlineRequest; }
    HWND hwndSetCallback(HWND window) { return m_hwndCallback = window; }
    HWND hwndGetCallback() const { return m_hwndCallback; }

    // The URL cut before a `target=` parameter and the frame it names ("_current" when
    // none is named).
    static void SplitTarget(const std::string& url, std::string& request, std::string& target);

    // An inline request asked of the browser and not yet answered: the URL as the inline
    // world asked for it, and the URL the browser was given.
    struct InlineRequest {
        QuelmNetscapeCommunicationsHandler* handler = nullptr;
        uint64_t handlerSerial = 0;  // the handler's, when it asked
        std::string requested;
        std::string url;
    };
    // Takes out the request of `instance` whose URL leads where `streamURL` does: the
    // stream that ends carries its data. False when the stream answers no inline request.
    static bool TakeInlineRequest(const void* instance, const char* streamURL, InlineRequest& request);
    // Whether two URLs lead to the same document: compared without fragment, with '\\' for
    // '/', without "." segments and each ".." taking back the segment before it, ignoring case.
    static bool SameDocument(const std::string& a, const std::string& b);

private:
    LRESULT TakeLocalStream(LPARAM lParam);
    LRESULT CameraReport(UINT command, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    BrowserFunctionTable* m_pHostFunctions = nullptr;
    QkPluginInstance* m_pInstance = nullptr;
    QkPluginWindow* m_pHostWindow = nullptr;
    int m_bInlineRequest = 0;
    HWND m_hwndCallback = nullptr;
};
