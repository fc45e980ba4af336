/*
 * Plays the browser for one plug-in instance, feeding it documents as streams and taking its
 * get-URL calls. The usual order is OpenWindows, NewInstance, SetWindow, OpenPage, then Pump
 * repeatedly. GetUrl only notes what the plug-in wants, data in m_pending and a page in
 * m_navigation, because the plug-in is still on the call stack. Pump acts on these notes later
 * through ServeOneFetch and Navigate, and both hand documents to Stream, which runs the sequence
 * from NewStream to DestroyStream. m_instanceOpen is checked again along the way, since code that
 * runs in between may close the instance.
 */
#include "host/StandInBrowser.h"

#include "win32/dde.h"
#include "win32/testing_kernel.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

namespace host {

namespace {

// A plug-in that answers "not ready" this many times in a row, with the queue served in
// between, has stopped taking data.
constexpr int kIdleLimit = 1000;
// Messages served between two blocks of a stream.
constexpr int kMessagesPerBlock = 10000;
// get-URL requests served in one browser's life: a world that keeps asking is cut off.
constexpr std::size_t kFetchLimit = 10000;
// Longest text taken from the plug-in as a URL or a target.
constexpr std::size_t kLongestText = 64 * 1024;
// Pages gone to in one browser's life: worlds that keep sending it on are cut off.
constexpr std::size_t kNavigationLimit = 1000;

std::string Lower(std::string text)
{
    // The cast to unsigned char matters: tolower is undefined for the negative values that bytes
    // above 127 have where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// `text` must not be null, so callers check first. strnlen stops at the limit, so text with no
// terminator is not read beyond 64 KiB, and longer text is cut there without an error.
std::string Bounded(const char* text) { return std::string(text, strnlen(text, kLongestText)); }

void RegisterBrowserClass(const char* name, WNDPROC proc, HBRUSH background)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    // The same module handle goes to CreateWindowExA in OpenWindows; the system finds a class by
    // its name together with this instance.
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    RegisterClassA(&wc); // already registered is as good
}

}  // namespace

// `plugin` is kept by reference and must outlive the browser. m_settings is declared before
// m_resolver, so the roots are read from the settings after they have been moved in.
StandInBrowser::StandInBrowser(PluginModule& plugin, Settings settings)
    : m_plugin(plugin), m_settings(std::move(settings)), m_resolver(m_settings.roots)
{
    // GetUrlEntry is a plain function with no object of its own; this word in the instance record
    // is how it finds the browser again.
    m_instance.browserData = this;
    m_functions.getUrl = &StandInBrowser::GetUrlEntry;
    Win32SetProcessHook(&StandInBrowser::AnswerProcess, this);
    Win32RegisterDdeServer(BROWSER_DDE_SERVICE, BROWSER_DDE_TOPIC, &StandInBrowser::ServeDde, this);
}

StandInBrowser::~StandInBrowser()
{
    // The instance goes first, while its page window and the two services still exist for whatever
    // the plug-in does in Destroy.
    DestroyInstance();
    Win32UnregisterDdeServer(BROWSER_DDE_SERVICE, BROWSER_DDE_TOPIC);
    Win32SetProcessHook(nullptr, nullptr);
    // Innermost window first. The IsWindow test skips a handle whose window has already gone, for
    // instance along with its parent or owner.
    for (HWND window : {m_page, m_frame, m_main})
        if (window && IsWindow(window))
            DestroyWindow(window);
}

bool StandInBrowser::OpenWindows()
{
    // Makes repeated calls harmless: a second start request finds the three windows open and
    // creates nothing.
    if (WindowsOpen())
        return true;
    RegisterBrowserClass(BROWSER_MAIN_CLASS, DefWindowProcA, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    RegisterBrowserClass(BROWSER_FRAME_CLASS, DefWindowProcA, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    RegisterBrowserClass(BROWSER_PAGE_CLASS, DefWindowProcA, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    const HINSTANCE self = GetModuleHandleA(nullptr);
    const int w = m_settings.width, h = m_settings.height;
    // Before a page is loaded the title reads "Netscape - [blank]"; OpenPage later puts the page's
    // URL between the brackets.
    const std::string title = std::string(BROWSER_TITLE_PREFIX) + "[" + (m_pageUrl.empty() ? "blank" : m_pageUrl) + "]";
    // The frame is a window of its own over the main window's area, owned by it; the page
    // inside it is the plug-in's window.
    m_main = CreateWindowExA(0, BROWSER_MAIN_CLASS, title.c_str(), WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                             self, nullptr);
    // Each window needs the one before it as owner or parent, so a failure leaves the later
    // handles null and WindowsOpen reports it below.
    m_frame = m_main ? CreateWindowExA(0, BROWSER_FRAME_CLASS, "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, m_main, nullptr,
                                       self, nullptr)
                     : nullptr;
    m_page = m_frame ? CreateWindowExA(0, BROWSER_PAGE_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, w, h, m_frame, nullptr,
                                       self, nullptr)
                     : nullptr;
    if (!WindowsOpen())
        return false;
    UpdateWindow(m_main);
    UpdateWindow(m_frame);
    UpdateWindow(m_page);
    return true;
}

bool StandInBrowser::WindowsOpen() const
{
    // A non-null handle is not enough, because a window can be destroyed without these members
    // being cleared.
    return m_main && m_frame && m_page && IsWindow(m_main) && IsWindow(m_frame) && IsWindow(m_page);
}

int16_t StandInBrowser::NewInstance(const char* mimeType)
{
    // Closes the previous instance, so only one is ever open. The open flag is therefore false
    // while New runs, and a get-URL call made from inside New is answered with
    // PLUGIN_GENERIC_ERROR.
    DestroyInstance();
    m_instance.pluginData = nullptr;
    const int16_t result = m_plugin.New(mimeType, m_instance, m_settings.mode);
    m_instanceOpen = result == PLUGIN_NO_ERROR;
    return result;
}

int16_t StandInBrowser::SetWindow()
{
    if (!m_instanceOpen)
        return PLUGIN_INVALID_INSTANCE;
    // Stays all zero when there is no page window; the plug-in then gets a null handle and an
    // empty area.
    RECT client = {};
    if (m_page)
        GetClientRect(m_page, &client);
    m_window.window = m_page;
    m_window.x = 0;
    m_window.y = 0;
    m_window.width = static_cast<uint32_t>(client.right);
    m_window.height = static_cast<uint32_t>(client.bottom);
    // The order is top, left, bottom, right, so height comes before width: a 640 by 480 page gives
    // {0, 0, 480, 640}. The fields have 16 bits, and a larger size is held at 65535 instead of
    // wrapping round.
    m_window.clipRect = {0, 0, static_cast<uint16_t>(std::min<LONG>(client.bottom, 0xFFFF)),
                         static_cast<uint16_t>(std::min<LONG>(client.right, 0xFFFF))};
    return m_plugin.SetWindow(m_instance, m_window);
}

void StandInBrowser::DestroyInstance()
{
    if (!m_instanceOpen)
        return;
    // Cleared before the plug-in is called, so a get-URL call from inside Destroy is refused and a
    // nested DestroyInstance returns at once.
    m_instanceOpen = false;
    // Requests still queued will never get a stream, so they leave the count. One already being
    // streamed is not in m_pending and stays counted until FetchAnswered. The min keeps the
    // unsigned count from wrapping below zero.
    m_fetchesOut -= std::min(m_fetchesOut, m_pending.size());
    m_pending.clear();
    m_plugin.Destroy(m_instance);
}

const char* StandInBrowser::MimeTypeOf(const std::string& url)
{
    const std::string path = Lower(SplitUrl(url).path);
    // Only layouts are told apart. Every other path, whatever its extension, gets the world type.
    if (path.ends_with(".flr"))
        return "application/x-quelm-layout";
    return "x-world/x-vrml";
}

bool StandInBrowser::ShownByPlugin(const std::string& url)
{
    const std::string path = Lower(SplitUrl(url).path);
    // The test looks at the end of the path alone, so "a.wrl.gz" passes through ".gz", and so does
    // any other gzip file.
    for (const char* extension : {".wrl", ".wrz", ".gz", ".rwx", ".flr"})
        if (path.ends_with(extension))
            return true;
    return false;
}

bool StandInBrowser::TargetIsOwnFrame(const std::string& target) const
{
    // The reserved names match in any case, while the configured frame name must match exactly. An
    // empty target is never the plug-in's own frame.
    const std::string name = Lower(target);
    if (name == "_current" || name == "_self" || name == "_top" || name == "_parent")
        return true;
    return !m_settings.frameName.empty() && target == m_settings.frameName;
}

StandInBrowser::StreamReport StandInBrowser::OpenPage(const std::string& url)
{
    // A page opened here goes before one the plug-in asked for earlier.
    m_navigation.clear();
    StreamReport report;
    report.url = url;
    std::string absolute = url;
    if (SplitUrl(url).scheme.empty()) {
        if (m_pageUrl.empty()) {
            report.message = "not an absolute URL and no page to read it against: " + url;
            return report;
        }
        Result<std::string> resolved = UrlResolver::Resolve(m_pageUrl, url);
        if (!resolved) {
            report.message = resolved.error();
            return report;
        }
        absolute = resolved.value();
    }
    report.url = absolute;
    // The fetch comes before any change to the page, so a failure leaves m_pageUrl and the title
    // as they were.
    Result<std::string> data = m_resolver.Fetch(absolute, m_settings.dataLimit);
    if (!data) {
        report.message = data.error();
        return report;
    }
    // Set before streaming, because relative URLs the plug-in asks for while it takes the data are
    // resolved against the new page.
    m_pageUrl = absolute;
    if (m_main)
        SetWindowTextA(m_main, (std::string(BROWSER_TITLE_PREFIX) + "[" + absolute + "]").c_str());
    // Having no local file is not an error here; it matters only if the plug-in asks for the
    // stream as a file.
    Result<std::string> local = m_resolver.LocalFile(absolute);
    return Stream(absolute, std::move(data.value()), local ? local.value() : "");
}

StandInBrowser::StreamReport StandInBrowser::Stream(const std::string& url, std::string data,
                                                    const std::string& localFile)
{
    StreamReport report;
    report.url = url;
    report.size = data.size();
    if (!m_instanceOpen) {
        report.message = "no plug-in instance to take the stream";
        return report;
    }
    const std::string urlText = url; // lives as long as the stream
    PluginStreamRecord stream;
    stream.browserData = this;
    stream.url = urlText.c_str();
    // A length that does not fit 32 bits is given as 0, the record's value for unknown.
    stream.end = data.size() > UINT32_MAX ? 0 : static_cast<uint32_t>(data.size());
    uint16_t streamType = STREAM_TYPE_NORMAL;
    report.newStreamResult = m_plugin.NewStream(m_instance, MimeTypeOf(url), stream, false, streamType);
    if (report.newStreamResult != PLUGIN_NO_ERROR) {
        report.message = "the plug-in refused the stream (NewStream answered " +
                         std::to_string(report.newStreamResult) + ")";
        return report;
    }
    // From here the plug-in has accepted the stream, so DestroyStream must follow on every path
    // except the one where the instance itself has gone.
    report.opened = true;
    const bool fileOnly = streamType == STREAM_TYPE_AS_FILE_ONLY;
    const bool asFile = fileOnly || streamType == STREAM_TYPE_AS_FILE;

    std::size_t offset = 0;
    int idle = 0;
    // Empty data skips the loop and ends as a normal, complete stream. With 40000 bytes,
    // 16384-byte blocks and a plug-in that takes all it is offered, the blocks are 16384, 16384
    // and 7232.
    while (!fileOnly && offset < data.size() && m_instanceOpen) {
        const int32_t ready = m_plugin.WriteReady(m_instance, stream);
        std::size_t length = std::min(data.size() - offset, m_settings.blockSize);
        // An answer of zero or less means no Write this round. Otherwise the length is no more
        // than `ready`, so it fits the int32_t that Write takes.
        length = std::min<std::size_t>(length, ready > 0 ? static_cast<std::size_t>(ready) : 0);
        int32_t taken = 0;
        if (length > 0) {
            // The offset passed is held at INT32_MAX for longer documents; the data pointer still
            // moves on by the true offset.
            taken = m_plugin.Write(m_instance, stream, static_cast<int32_t>(std::min<std::size_t>(offset, INT32_MAX)),
                                   static_cast<int32_t>(length), data.data() + offset);
            if (taken < 0) {
                report.reason = STREAM_USER_BREAK;
                report.message = "the plug-in stopped the stream at byte " + std::to_string(offset) +
                                 " (Write answered " + std::to_string(taken) + ")";
                break;
            }
        }
        if (taken > 0) {
            // A plug-in that takes part of a block gets the rest in the next one.
            const std::size_t used = std::min<std::size_t>(static_cast<std::size_t>(taken), length);
            offset += used;
            report.written += used;
            ++report.blocks;
            idle = 0;
            if (m_progress)
                m_progress(report);
        } else if (++idle >= kIdleLimit) {
            report.reason = STREAM_USER_BREAK;
            report.message = "the plug-in took no data at byte " + std::to_string(offset) + " (WriteReady answered " +
                             std::to_string(ready) + ")";
            break;
        }
        // Lets the plug-in's windows work between blocks. Only messages are served, so get-URL
        // requests made meanwhile wait and this does not start another queued stream inside this
        // one.
        PumpMessages(kMessagesPerBlock);
    }
    // With the instance closed there is nobody to give DestroyStream to, so the report goes back
    // with only a message to mark the failure.
    if (!m_instanceOpen) {
        report.message = "the plug-in instance went away during the stream";
        return report;
    }
    if (asFile && report.reason == STREAM_DONE) {
        char windowsPath[4096] = {};
        const UINT length = localFile.empty() ? 0 : Win32WindowsPathOf(localFile.c_str(), windowsPath, sizeof windowsPath);
        // Zero means no path, and a length that fills the buffer means it did not fit. Either way
        // the stream ends as a network error, and DestroyStream still tells the plug-in.
        if (length == 0 || length >= sizeof windowsPath) {
            report.reason = STREAM_NETWORK_ERROR;
            report.message = "the plug-in asked for the stream as a file, and it has no local file";
        } else {
            m_plugin.StreamAsFile(m_instance, stream, windowsPath);
            report.asFile = true;
        }
    }
    // The request is answered once its stream ends; what the plug-in asks for while it
    // takes the data is the next.
    FetchAnswered();
    // The plug-in holds what it took; the browser's copy goes before the plug-in builds the
    // world from it.
    std::string().swap(data);
    report.destroyResult = m_plugin.DestroyStream(m_instance, stream, report.reason, m_functions);
    // An earlier message is kept, as it names the first cause.
    if (report.destroyResult != PLUGIN_NO_ERROR && report.message.empty())
        report.message = "the plug-in failed the stream (DestroyStream answered " +
                         std::to_string(report.destroyResult) + ")";
    return report;
}

int StandInBrowser::PumpMessages(int limit)
{
    int served = 0;
    MSG msg;
    while (served < limit && !m_quit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // m_quit is never reset, so after one WM_QUIT both pumps serve nothing more in this
        // browser's life.
        if (msg.message == WM_QUIT) {
            m_quit = true;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        ++served;
    }
    return served;
}

bool StandInBrowser::ServeOneFetch()
{
    if (m_pending.empty())
        return false;
    // Taken off the queue before streaming, because the plug-in may add requests, or the instance
    // may close and clear the queue, while Stream runs.
    PendingFetch fetch = std::move(m_pending.front());
    m_pending.pop_front();
    FetchRecord record;
    record.requested = fetch.requested;
    record.url = fetch.url;
    m_fetchInService = true;
    // Requests that GetUrl turned down are in m_fetches too and count towards the limit. Past it,
    // the plug-in still gets a failed stream for the URL.
    if (m_fetches.size() >= kFetchLimit) {
        record.message = "refused: more than " + std::to_string(kFetchLimit) + " URLs asked for";
        StreamFailed(fetch.url);
    } else {
        Result<std::string> data = m_resolver.Fetch(fetch.url, m_settings.dataLimit);
        if (!data) {
            record.message = data.error();
            StreamFailed(fetch.url);
        } else {
            Result<std::string> local = m_resolver.LocalFile(fetch.url);
            const StreamReport report = Stream(fetch.url, std::move(data.value()), local ? local.value() : "");
            record.delivered = report.ok();
            record.message = report.message;
        }
    }
    // Covers the paths that ended before Stream or StreamFailed could count the request as
    // answered; after those that did, it changes nothing.
    FetchAnswered();
    m_fetches.push_back(std::move(record));
    return true;
}

void StandInBrowser::FetchAnswered()
{
    // The flag makes the count drop once per request, however often this is called. A plug-in that
    // asks for its next URL inside DestroyStream thus goes from 1 to 0 and back to 1, and the
    // recorded most stays 1.
    if (!m_fetchInService)
        return;
    m_fetchInService = false;
    if (m_fetchesOut > 0)
        --m_fetchesOut;
}

void StandInBrowser::StreamFailed(const std::string& url)
{
    if (!m_instanceOpen)
        return;
    const std::string urlText = url;
    PluginStreamRecord stream;
    stream.browserData = this;
    stream.url = urlText.c_str();
    uint16_t streamType = STREAM_TYPE_NORMAL;
    // A stream the plug-in refuses was never opened, so it gets no DestroyStream.
    if (m_plugin.NewStream(m_instance, MimeTypeOf(url), stream, false, streamType) != PLUGIN_NO_ERROR)
        return;
    FetchAnswered();
    m_plugin.DestroyStream(m_instance, stream, STREAM_NETWORK_ERROR, m_functions);
}

// As a browser goes to a page: the plug-in's page and its instance go, and the new page
// opens in an instance of its own. A page that cannot be fetched leaves the page as it is.
bool StandInBrowser::Navigate()
{
    if (m_navigation.empty())
        return false;
    const std::string url = std::move(m_navigation);
    // A moved-from string has no certain content; NavigationWaiting relies on this one being
    // empty.
    m_navigation.clear();
    StreamReport report;
    report.url = url;
    // This fetch only shows that the page can be had before the old instance is given up; OpenPage
    // fetches the data it streams by itself.
    Result<std::string> data = m_navigations.size() >= kNavigationLimit
                                   ? Result<std::string>(Error{"refused: more than " + std::to_string(kNavigationLimit) +
                                                               " pages gone to"})
                                   : m_resolver.Fetch(url, m_settings.dataLimit);
    if (!data) {
        report.message = data.error();
    } else {
        DestroyInstance();
        int16_t result = NewInstance(MimeTypeOf(url));
        if (result == PLUGIN_NO_ERROR)
            result = SetWindow();
        if (result != PLUGIN_NO_ERROR)
            report.message = "the plug-in refused the new page's instance (" + std::to_string(result) + ")";
        else
            report = OpenPage(url);
    }
    m_navigations.push_back(std::move(report));
    return true;
}

int StandInBrowser::Pump(int limit)
{
    int served = 0;
    while (served < limit && !m_quit) {
        const int messages = PumpMessages(limit - served);
        served += messages;
        if (served >= limit)
            break;
        // At most one navigation or request is served per round, then messages get their turn
        // again. Navigation goes first, since closing the old instance drops its queued requests.
        // With a limit of 10, 3 messages and 2 requests, and nothing new arriving, the answer is
        // 5; messages pumped inside Stream are not counted.
        if (Navigate() || ServeOneFetch())
            ++served;
        else if (messages == 0)
            break;
    }
    return served;
}

int16_t StandInBrowser::GetUrlEntry(void* instance, const char* url, const char* target)
{
    auto* record = static_cast<PluginInstanceRecord*>(instance);
    if (!record || !record->browserData)
        return PLUGIN_INVALID_INSTANCE;
    auto* browser = static_cast<StandInBrowser*>(record->browserData);
    // The record must be the browser's own, not a copy of it that carries the same browserData.
    if (record != &browser->m_instance)
        return PLUGIN_INVALID_INSTANCE;
    return browser->GetUrl(url, target);
}

int16_t StandInBrowser::GetUrl(const char* url, const char* target)
{
    if (!url || !m_instanceOpen)
        return PLUGIN_GENERIC_ERROR;
    const std::string requested = Bounded(url);
    // With no page yet there is no base, so the text is taken as it stands and must carry its own
    // scheme to pass the next test.
    Result<std::string> absolute = m_pageUrl.empty() ? Result<std::string>(requested)
                                                     : UrlResolver::Resolve(m_pageUrl, requested);
    if (!absolute || SplitUrl(absolute.value()).scheme.empty()) {
        FetchRecord record;
        record.requested = requested;
        record.message = absolute ? "not an absolute URL: " + requested : absolute.error();
        m_fetches.push_back(std::move(record));
        return PLUGIN_GENERIC_ERROR;
    }
    // A null target asks for data; an empty string is still a target and is recorded as a shown
    // page.
    if (target) {
        // Every page shown is recorded. A world shown in the plug-in's own frame replaces its
        // page once the plug-in has returned; other frames and other documents are only noted.
        // The browser goes to the URL without the blanks around it (the library leaves the
        // one before a target= parameter).
        ShownPage shown{absolute.value(), Bounded(target)};
        const std::size_t first = shown.url.find_first_not_of(" \t");
        const std::size_t last = shown.url.find_last_not_of(" \t");
        const std::string page = first == std::string::npos ? std::string() : shown.url.substr(first, last - first + 1);
        shown.replacesPage = ShownByPlugin(page) && TargetIsOwnFrame(shown.target);
        // Holds one page only, so a later request made before Pump runs replaces an earlier one.
        if (shown.replacesPage)
            m_navigation = page;
        m_shown.push_back(std::move(shown));
        return PLUGIN_NO_ERROR;
    }
    // The data comes back as a new stream once the plug-in has returned.
    m_pending.push_back({requested, absolute.value()});
    m_mostFetchesOut = std::max(m_mostFetchesOut, ++m_fetchesOut);
    return PLUGIN_NO_ERROR;
}

// "base,relative" answered with the absolute URL between quotes.
UINT StandInBrowser::ServeDde(const Win32DdeTransaction* transaction, void*)
{
    if (!transaction || transaction->type != XTYP_REQUEST || transaction->format != CF_TEXT || !transaction->item)
        return DMLERR_NOTPROCESSED;
    const std::string item = Bounded(transaction->item);
    const std::size_t comma = item.find(',');
    if (comma == std::string::npos)
        return DMLERR_NOTPROCESSED;
    Result<std::string> absolute = UrlResolver::Resolve(item.substr(0, comma), item.substr(comma + 1));
    if (!absolute)
        return DMLERR_NOTPROCESSED;
    const std::string answer = "\"" + absolute.value() + "\"";
    // The extra byte is the terminating zero, which belongs to CF_TEXT data.
    Win32DdeReply(transaction, answer.c_str(), static_cast<DWORD>(answer.size() + 1));
    return DMLERR_NO_ERROR;
}

// A request to start the browser opens its windows and shows the URL it is given; no other
// program is known.
DWORD StandInBrowser::AnswerProcess(const Win32ProcessRequest* request, void* context)
{
    auto* browser = static_cast<StandInBrowser*>(context);
    if (!request || !request->file || !browser)
        return ERROR_FILE_NOT_FOUND;
    std::string program = Lower(Bounded(request->file));
    // Drops the folder, with either kind of slash: "C:\APPS\NETSCAPE.EXE", already in lower case,
    // leaves "netscape.exe".
    const std::size_t slash = program.find_last_of("\\/");
    if (slash != std::string::npos)
        program.erase(0, slash + 1);
    if (program != "netscape.exe" && program != "netscape")
        return ERROR_FILE_NOT_FOUND;
    // Counted before the windows are tried, so a request whose windows fail to open still shows in
    // StartRequests.
    ++browser->m_startRequests;
    if (!browser->OpenWindows())
        return ERROR_FILE_NOT_FOUND;
    // The URL is the first argument, in quotes when it was given so.
    std::string url = request->parameters ? Bounded(request->parameters) : std::string();
    const std::size_t start = url.find_first_not_of(" \t");
    url.erase(0, start == std::string::npos ? url.size() : start);
    if (!url.empty() && url.front() == '"') {
        // The closing quote sits at `end`, so the text between the quotes is end - 1 long; with no
        // closing quote the rest is taken. A URL without quotes keeps everything that follows it.
        const std::size_t end = url.find('"', 1);
        url = url.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    }
    // The URL is only recorded: it is not fetched, and the plug-in's page stays.
    if (!url.empty())
        browser->m_shown.push_back({url, std::string(), true});
    return 0;
}

}  // namespace host
