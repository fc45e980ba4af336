// The stand-in browser: the windows the library looks for, one plug-in instance shown full
// page, streams delivered in blocks, get-URL, the start request and the URL-resolving DDE
// service.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "host/PluginModule.h"
#include "host/PluginRecords.h"
#include "host/UrlResolver.h"
#include "win32/testing_services.h"

namespace host {

// Window classes and the title the library recognises the browser by.
constexpr const char* BROWSER_MAIN_CLASS = "Afx:b:14ae:6:VOK";
constexpr const char* BROWSER_FRAME_CLASS = "AfxFrameOrView";
constexpr const char* BROWSER_PAGE_CLASS = "VokBrowserPage";
constexpr const char* BROWSER_TITLE_PREFIX = "Netscape - ";
constexpr const char* BROWSER_DDE_SERVICE = "NETSCAPE";
constexpr const char* BROWSER_DDE_TOPIC = "WWW_ParseAnchor";

class StandInBrowser {
public:
    struct Settings {
        UrlResolver::Roots roots;
        int width = 640;                         // the page, where the plug-in draws
        int height = 480;
        std::size_t blockSize = 16 * 1024;       // largest block handed to Write
        std::size_t dataLimit = std::size_t(1) << 30; // largest document served
        uint16_t mode = PLUGIN_FULL_PAGE;
        // The name of the frame that holds the plug-in's page; a page shown in a frame of this
        // name replaces the plug-in's page as one shown in "_current" does. Empty: none.
        std::string frameName;
    };

    // What became of one stream.
    struct StreamReport {
        std::string url;
        bool opened = false;          // NewStream accepted it
        int16_t newStreamResult = PLUGIN_NO_ERROR;
        uint64_t size = 0;
        uint64_t written = 0;         // bytes the plug-in took
        int blocks = 0;
        int16_t reason = STREAM_DONE; // the reason given to DestroyStream
        int16_t destroyResult = PLUGIN_NO_ERROR;
        bool asFile = false;          // StreamAsFile was called
        std::string message;          // empty when the whole stream was taken
        bool ok() const { return message.empty(); }
    };

    // A URL the plug-in asked to show in a browser frame.
    struct ShownPage {
        std::string url;
        std::string target;
        bool onCommandLine = false; // given to a request to start the browser, target empty
        bool replacesPage = false;  // a world shown in the plug-in's own frame: the browser goes there
    };

    // A URL the plug-in asked for with no target, and what came of it.
    struct FetchRecord {
        std::string requested;
        std::string url;     // the absolute URL, empty when it could not be made
        bool delivered = false;
        std::string message; // why not, or what the stream said
    };

    using ProgressHook = std::function<void(const StreamReport&)>;

    StandInBrowser(PluginModule& plugin, Settings settings);
    ~StandInBrowser();
    StandInBrowser(const StandInBrowser&) = delete;
    StandInBrowser& operator=(const StandInBrowser&) = delete;

    // Opens the main window, its frame and the page; true when they are open.
    bool OpenWindows();
    bool WindowsOpen() const;
    HWND MainWindow() const { return m_main; }
    HWND FrameWindow() const { return m_frame; }
    HWND PageWindow() const { return m_page; }

    // The plug-in instance shown in the page: New, then SetWindow with the page.
    int16_t NewInstance(const char* mimeType);
    int16_t SetWindow();
    void DestroyInstance();
    bool InstanceOpen() const { return m_instanceOpen; }
    PluginInstanceRecord& Instance() { return m_instance; }
    const PluginWindowRecord& WindowRecord() const { return m_window; }
    BrowserFunctionTable& Functions() { return m_functions; }

    // Makes `url` (absolute, or relative to the current page) the page and streams its data.
    StreamReport OpenPage(const std::string& url);
    // Hands `data` to the plug-in as a stream of `url`, in blocks. A plug-in that asks for
    // the stream as a file also gets `localFile` (a POSIX path, given in the Windows form)
    // through StreamAsFile, and no blocks when it asks for the file only.
    StreamReport Stream(const std::string& url, std::string data, const std::string& localFile = "");

    // Serves the message queue and the waiting get-URL requests until both are done or
    // `limit` messages and requests were served; answers how many were.
    int Pump(int limit);
    bool FetchesWaiting() const { return !m_pending.empty(); }
    // The most get-URL requests without a target that were out at once: asked for, and
    // their stream not yet ended.
    std::size_t MostFetchesOut() const { return m_mostFetchesOut; }
    // A page that replaces the plug-in's page waits for the plug-in to return; Pump goes there.
    bool NavigationWaiting() const { return !m_navigation.empty(); }

    const std::string& PageUrl() const { return m_pageUrl; }
    const std::vector<ShownPage>& ShownPages() const { return m_shown; }
    const std::vector<FetchRecord>& Fetches() const { return m_fetches; }
    // Each page the browser went to in place of the plug-in's page, and what came of its stream.
    const std::vector<StreamReport>& Navigations() const { return m_navigations; }
    // Requests to start the browser; each opens its windows when they are not open and
    // shows the URL that follows the program's name.
    int StartRequests() const { return m_startRequests; }
    UrlResolver& Resolver() { return m_resolver; }
    void SetProgressHook(ProgressHook hook) { m_progress = std::move(hook); }

    // The MIME type the browser gives a URL's data.
    static const char* MimeTypeOf(const std::string& url);
    // Whether the browser shows the URL's data through the plug-in (a world or a layout).
    static bool ShownByPlugin(const std::string& url);
    // Whether a page shown in `target` takes the place of the plug-in's page.
    bool TargetIsOwnFrame(const std::string& target) const;

private:
    struct PendingFetch {
        std::string requested;
        std::string url;
    };

    static int16_t GetUrlEntry(void* instance, const char* url, const char* target);
    static UINT ServeDde(const Win32DdeTransaction* transaction, void* context);
    static DWORD AnswerProcess(const Win32ProcessRequest* request, void* context);

    int16_t GetUrl(const char* url, const char* target);
    // Tells the plug-in that `url` cannot be served, as a browser does: a stream of it
    // that ends at once with a network error.
    void StreamFailed(const std::string& url);
    void FetchAnswered();
    int PumpMessages(int limit);
    bool ServeOneFetch();
    bool Navigate();

    PluginModule& m_plugin;
    Settings m_settings;
    UrlResolver m_resolver;
    HWND m_main = nullptr;
    HWND m_frame = nullptr;
    HWND m_page = nullptr;
    PluginInstanceRecord m_instance;
    PluginWindowRecord m_window;
    BrowserFunctionTable m_functions;
    bool m_instanceOpen = false;
    std::string m_pageUrl;
    std::deque<PendingFetch> m_pending;
    std::size_t m_fetchesOut = 0;
    std::size_t m_mostFetchesOut = 0;
    bool m_fetchInService = false; // the stream being handed over answers a get-URL
    std::vector<ShownPage> m_shown;
    std::vector<FetchRecord> m_fetches;
    std::string m_navigation; // the page to go to once the plug-in has returned
    std::vector<StreamReport> m_navigations;
    int m_startRequests = 0;
    bool m_quit = false;
    ProgressHook m_progress;
};

}  // namespace host
