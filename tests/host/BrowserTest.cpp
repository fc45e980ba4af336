// The stand-in browser against a test double of the plug-in's ten entries, which records
// every call and answers as each test asks.
#include "host/StandInBrowser.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using host::PluginInstanceRecord;
using host::PluginStreamRecord;
using host::PluginWindowRecord;
using host::StandInBrowser;

// One call of a plug-in entry as the double saw it. An entry fills in just the fields it has
// values for and the rest keep their defaults, so a reason of -1 marks a call that carried none.
struct Call {
    explicit Call(const char* name) : entry(name) {}
    std::string entry;
    std::string url;      // streams: the URL of the record
    int32_t offset = 0;
    int32_t length = 0;
    int16_t reason = -1;
    uint16_t mode = 0;
    HWND window = nullptr;
    uint32_t width = 0, height = 0;
    void* data = nullptr; // the stream's (or instance's) data word as the entry found it
};

// The double's script and its log in one object: the answers, limits and urlsToAsk steer the
// entries, and the other members are what the entries write. Assigning a fresh FakePlugin() resets
// both while the address stays the same, so g_fake and the pointer FakeNew left in an instance
// remain valid.
struct FakePlugin {
    std::vector<Call> calls;
    std::string received;               // everything written, in order
    std::vector<std::string> streams;   // each finished stream's data
    int16_t newStreamAnswer = host::PLUGIN_NO_ERROR;
    uint16_t streamTypeAnswer = host::STREAM_TYPE_NORMAL;
    // Far above the 16384-byte blocks the tests use, so by default the browser's own block size
    // decides how much a Write carries.
    int32_t writeReadyAnswer = 0x0FFFFFFF;
    int32_t writeLimit = -1;            // at most this much taken per Write, when not negative
    // Counts from 0 across all streams until the object is replaced: 1 fails the second Write. The
    // default -1 never matches, because writes starts at 0 and grows.
    int32_t failWriteAt = -1;           // Write answers -1 for this call index
    int writes = 0;
    // Called from DestroyStream with the browser's table, as the library's handlers do.
    std::vector<std::pair<std::string, const char*>> urlsToAsk;
    // Data of the stream now open: emptied when NewStream accepts, filled by Write and copied to
    // streams by DestroyStream.
    std::string current;
    host::BrowserFunctionTable* lastTable = nullptr;
};

// The entries are plain functions with no argument of the test's own, so they reach its state
// through this pointer. It is set before the module is made and cleared after the module is gone;
// an entry called outside that span would dereference null.
FakePlugin* g_fake = nullptr;
// Only its address counts: NewStream puts it in the stream's record and the tests look for it in
// later calls, which shows that the browser keeps what the plug-in stored there.
int g_streamWord = 0;

int16_t FakeInitialize(HINSTANCE)
{
    g_fake->calls.emplace_back("Initialize");
    return 0;
}
int16_t FakeShutdown()
{
    g_fake->calls.emplace_back("Shutdown");
    return 0;
}
int16_t FakeNew(char*, void* instance, uint16_t mode, int16_t, char**, char**, void*)
{
    Call call{"New"};
    call.mode = mode;
    g_fake->calls.push_back(call);
    // SetWindow logs this word again, which lets a test check that the instance's record survives
    // from one entry to the next.
    static_cast<PluginInstanceRecord*>(instance)->pluginData = g_fake;
    return 0;
}
void FakeDestroy(void* instance)
{
    g_fake->calls.emplace_back("Destroy");
    static_cast<PluginInstanceRecord*>(instance)->pluginData = nullptr;
}
int16_t FakeSetWindow(void* instance, void* window)
{
    auto* w = static_cast<PluginWindowRecord*>(window);
    Call call{"SetWindow"};
    call.window = w->window;
    call.width = w->width;
    call.height = w->height;
    call.data = static_cast<PluginInstanceRecord*>(instance)->pluginData;
    g_fake->calls.push_back(call);
    return 0;
}
int16_t FakeNewStream(void*, char*, void* stream, int, uint16_t* type)
{
    auto* s = static_cast<PluginStreamRecord*>(stream);
    Call call{"NewStream"};
    call.url = s->url;
    g_fake->calls.push_back(call);
    // A refusal returns before the record, the type and current are touched, so a refused stream
    // gets no data word.
    if (g_fake->newStreamAnswer != 0)
        return g_fake->newStreamAnswer;
    s->pluginData = &g_streamWord;
    *type = g_fake->streamTypeAnswer;
    // Without this, the data of an earlier stream would be repeated at the front of the next one
    // in streams.
    g_fake->current.clear();
    return 0;
}
void FakeStreamAsFile(void*, void* stream, const char* fileName)
{
    Call call{"StreamAsFile"};
    // For this entry url holds the file name, not the URL in the stream's record.
    call.url = fileName;
    call.data = static_cast<PluginStreamRecord*>(stream)->pluginData;
    g_fake->calls.push_back(call);
}
int32_t FakeWriteReady(void*, void*)
{
    g_fake->calls.emplace_back("WriteReady");
    return g_fake->writeReadyAnswer;
}
int32_t FakeWrite(void*, void* stream, int32_t offset, int32_t length, void* data)
{
    Call call{"Write"};
    call.offset = offset;
    call.length = length;
    call.data = static_cast<PluginStreamRecord*>(stream)->pluginData;
    g_fake->calls.push_back(call);
    // Compares the index of this call and then counts it. A failing call is still in calls with
    // its offset and length, but adds nothing to received or current.
    if (g_fake->writes++ == g_fake->failWriteAt)
        return -1;
    // With a limit of 7000 a block of 16384 is taken as 7000 and a last one of 2017 in full; a
    // negative limit takes everything. The browser has to offer the remainder again.
    int32_t taken = g_fake->writeLimit >= 0 && length > g_fake->writeLimit ? g_fake->writeLimit : length;
    g_fake->received.append(static_cast<const char*>(data), static_cast<size_t>(taken));
    g_fake->current.append(static_cast<const char*>(data), static_cast<size_t>(taken));
    return taken;
}
int16_t FakeDestroyStream(void* instance, void* stream, int16_t reason, void* table)
{
    auto* s = static_cast<PluginStreamRecord*>(stream);
    Call call{"DestroyStream"};
    call.url = s->url;
    call.reason = reason;
    call.data = s->pluginData;
    g_fake->calls.push_back(call);
    s->pluginData = nullptr;
    // A stream that ends without a Write adds an empty string, so streams has one element for each
    // DestroyStream call.
    g_fake->streams.push_back(g_fake->current);
    g_fake->lastTable = static_cast<host::BrowserFunctionTable*>(table);
    // The list is moved out before the first getUrl, since the streams that answer these requests
    // end here too and would otherwise ask for the same URLs again and again. The clear is there
    // because a moved-from vector need not be empty.
    auto asks = std::move(g_fake->urlsToAsk);
    g_fake->urlsToAsk.clear();
    for (const auto& [url, target] : asks)
        g_fake->lastTable->getUrl(instance, url.c_str(), target);
    return 0;
}

// Position alone tells the entries apart, since the cast drops their signatures: Initialize is at
// index 0, Shutdown at 1, and so on to DestroyStream at 9. A caller must cast each one back to its
// own type, so a changed order or signature would still compile and go wrong at the call.
const host::PluginMapEntry kFakeTable[host::PLUGIN_MAP_TABLE_SIZE] = {
    reinterpret_cast<host::PluginMapEntry>(&FakeInitialize), reinterpret_cast<host::PluginMapEntry>(&FakeShutdown),
    reinterpret_cast<host::PluginMapEntry>(&FakeNew),        reinterpret_cast<host::PluginMapEntry>(&FakeDestroy),
    reinterpret_cast<host::PluginMapEntry>(&FakeSetWindow),  reinterpret_cast<host::PluginMapEntry>(&FakeNewStream),
    reinterpret_cast<host::PluginMapEntry>(&FakeStreamAsFile), reinterpret_cast<host::PluginMapEntry>(&FakeWriteReady),
    reinterpret_cast<host::PluginMapEntry>(&FakeWrite),      reinterpret_cast<host::PluginMapEntry>(&FakeDestroyStream),
};

// Builds a small file tree and a module over kFakeTable for each test. The folders files and site
// are the ones a browser from Open serves; secret.txt lies beside them, so that a test can ask for
// a file that exists but must not be given out.
class Browser : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        g_fake = &m_fake;
        // The process id keeps test processes that run side by side apart. Tests within one
        // process share the name, so whatever is left there is removed first.
        m_top = fs::temp_directory_path() / ("vok_host_browser_" + std::to_string(getpid()));
        fs::remove_all(m_top);
        fs::create_directories(m_top / "files" / "inline");
        fs::create_directories(m_top / "site");
        // The header's 17 bytes and 2000 lines of 22 bytes come to more than two blocks of 16384
        // and less than three, so the world streams as two full blocks and one of 11249 bytes.
        m_world = std::string("#VRML V1.0 ascii\n");
        for (int i = 0; i < 2000; ++i)
            m_world += "Separator { Cube {} }\n"; // 44,017 bytes
        Write(m_top / "files" / "world.wrl", m_world);
        Write(m_top / "files" / "inline" / "chair.wrl", "#VRML V1.0 ascii\nCone {}\n");
        Write(m_top / "site" / "web.wrl", "#VRML V1.0 ascii\nSphere {}\n");
        Write(m_top / "secret.txt", "secret");
        m_module = std::make_unique<host::PluginModule>(kFakeTable, nullptr);
    }
    void TearDown() override
    {
        // The browser goes before the module it was built on, and g_fake is cleared after both
        // because entries called during their destruction still write to it.
        m_browser.reset();
        m_module.reset();
        g_fake = nullptr;
        fs::remove_all(m_top);
        Win32TestReset();
    }
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // The parent folder must exist already.
    static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

    // Gives a test a browser with an instance and its window set, ready for OpenPage. The checks
    // are EXPECT_ because ASSERT_ returns without a value and does not compile in a function that
    // returns a reference.
    StandInBrowser& Open(size_t blockSize = 16 * 1024)
    {
        // Ends an earlier browser first; with the assignment below alone, it would live on until
        // the new one had been constructed.
        m_browser.reset();
        StandInBrowser::Settings settings;
        settings.roots = {(m_top / "files").string(), (m_top / "site").string()};
        settings.width = 320;
        settings.height = 240;
        settings.blockSize = blockSize;
        m_browser = std::make_unique<StandInBrowser>(*m_module, settings);
        EXPECT_TRUE(m_browser->OpenWindows());
        EXPECT_EQ(m_browser->NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
        EXPECT_EQ(m_browser->SetWindow(), host::PLUGIN_NO_ERROR);
        // Drops New and SetWindow, along with anything the end of an earlier browser recorded, so
        // that a test finds its first stream at index 0.
        m_fake.calls.clear();
        return *m_browser;
    }
    // canonical resolves links in the path of the temporary folder, so the URL names the real
    // location. The folder must exist, or canonical throws.
    std::string WorldUrl() const { return host::UrlResolver::FileUrlOf(fs::canonical(m_top / "files").string() + "/world.wrl"); }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const Call& c : m_fake.calls)
            names.push_back(c.entry);
        return names;
    }

    FakePlugin m_fake;
    fs::path m_top;
    std::string m_world;
    std::unique_ptr<host::PluginModule> m_module;
    std::unique_ptr<StandInBrowser> m_browser;
};

TEST_F(Browser, GivesTheInstanceThePageWindowFullPage)
{
    // A browser of its own instead of Open, since the New and SetWindow calls that Open drops are
    // what is tested here.
    StandInBrowser::Settings settings;
    settings.width = 320;
    settings.height = 240;
    StandInBrowser browser(*m_module, settings);
    ASSERT_TRUE(browser.OpenWindows());
    ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), 0);
    ASSERT_EQ(browser.SetWindow(), 0);
    ASSERT_EQ(m_fake.calls.size(), 2u);
    EXPECT_EQ(m_fake.calls[0].entry, "New");
    EXPECT_EQ(m_fake.calls[0].mode, host::PLUGIN_FULL_PAGE);
    EXPECT_EQ(m_fake.calls[1].entry, "SetWindow");
    EXPECT_EQ(m_fake.calls[1].window, browser.PageWindow());
    EXPECT_EQ(m_fake.calls[1].width, 320u);
    EXPECT_EQ(m_fake.calls[1].height, 240u);
    EXPECT_EQ(m_fake.calls[1].data, &m_fake) << "the data word the plug-in set in New";
    EXPECT_EQ(GetParent(browser.PageWindow()), browser.FrameWindow());
    browser.DestroyInstance();
    EXPECT_EQ(m_fake.calls.back().entry, "Destroy");
}

TEST_F(Browser, StreamsAWorldInBlocks)
{
    StandInBrowser& browser = Open();
    const StandInBrowser::StreamReport report = browser.OpenPage(WorldUrl());
    ASSERT_TRUE(report.ok()) << report.message;
    EXPECT_EQ(report.written, m_world.size());
    EXPECT_EQ(report.blocks, 3);
    EXPECT_EQ(m_fake.received, m_world);
    // WriteReady is expected before each Write, not once for the whole stream.
    const std::vector<std::string> expected = {"NewStream", "WriteReady", "Write", "WriteReady", "Write",
                                               "WriteReady", "Write", "DestroyStream"};
    EXPECT_EQ(Entries(), expected);
    EXPECT_EQ(m_fake.calls[0].url, WorldUrl());
    const int32_t offsets[] = {0, 16384, 32768};
    const int32_t lengths[] = {16384, 16384, static_cast<int32_t>(m_world.size()) - 32768};
    for (int i = 0; i < 3; ++i) {
        // NewStream is at index 0 and each Write follows its own WriteReady, so the writes are at
        // 2, 4 and 6.
        const Call& write = m_fake.calls[static_cast<size_t>(2 + 2 * i)];
        EXPECT_EQ(write.offset, offsets[i]) << i;
        EXPECT_EQ(write.length, lengths[i]) << i;
        EXPECT_EQ(write.data, &g_streamWord) << "the stream's data word set in NewStream";
    }
    EXPECT_EQ(m_fake.calls.back().reason, host::STREAM_DONE);
    ASSERT_NE(m_fake.lastTable, nullptr);
    EXPECT_NE(m_fake.lastTable->getUrl, nullptr);
    EXPECT_EQ(browser.PageUrl(), WorldUrl());
    char title[256];
    GetWindowTextA(browser.MainWindow(), title, sizeof title);
    EXPECT_EQ(std::string(title), "Netscape - [" + WorldUrl() + "]");
}

// How much the double accepts, and how many Write calls the 44017-byte world then needs. A limit
// of -1 takes each block whole.
struct ReadyCase {
    const char* name;
    int32_t ready;
    int32_t limit;
    int blocks;
};

TEST_F(Browser, SendsNoMoreThanThePluginIsReadyForAndTheRestLater)
{
    // Writes of 10000 give four full ones and one of 4017; cutting up fixed blocks of 16384 would
    // take six instead of five. When 7000 are taken each time, six writes leave 2017 for the
    // seventh.
    const ReadyCase cases[] = {
        {"ready for 10000 bytes at a time", 10000, -1, 5},
        {"takes at most 7000 of each block", 0x0FFFFFFF, 7000, 7},
    };
    for (const ReadyCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_fake = FakePlugin();
        m_fake.writeReadyAnswer = c.ready;
        m_fake.writeLimit = c.limit;
        StandInBrowser& browser = Open();
        const StandInBrowser::StreamReport report = browser.OpenPage(WorldUrl());
        ASSERT_TRUE(report.ok()) << report.message;
        EXPECT_EQ(report.blocks, c.blocks);
        EXPECT_EQ(m_fake.received, m_world);
        int32_t expectedOffset = 0;
        for (const Call& call : m_fake.calls) {
            if (call.entry != "Write")
                continue;
            EXPECT_EQ(call.offset, expectedOffset);
            EXPECT_LE(call.length, std::min(c.ready, 16384));
            // Advances by what was taken, not by what was offered: after a block of 16384 with a
            // limit of 7000, the next Write must start at 7000.
            expectedOffset += c.limit >= 0 ? std::min(call.length, c.limit) : call.length;
        }
    }
}

TEST_F(Browser, EndsAStreamThePluginStopsOrRefuses)
{
    {
        // Index 1 is the second Write, which starts at byte 16384, the position the message must
        // name.
        m_fake.failWriteAt = 1;
        StandInBrowser& browser = Open();
        const StandInBrowser::StreamReport report = browser.OpenPage(WorldUrl());
        EXPECT_FALSE(report.ok());
        EXPECT_NE(report.message.find("stopped the stream at byte 16384"), std::string::npos) << report.message;
        EXPECT_EQ(m_fake.calls.back().entry, "DestroyStream");
        EXPECT_EQ(m_fake.calls.back().reason, host::STREAM_USER_BREAK);
    }
    {
        m_fake = FakePlugin();
        // A plug-in that is never ready must not keep the browser asking for ever: OpenPage has to
        // give up and end the stream itself.
        m_fake.writeReadyAnswer = 0;
        StandInBrowser& browser = Open();
        const StandInBrowser::StreamReport report = browser.OpenPage(WorldUrl());
        EXPECT_FALSE(report.ok());
        EXPECT_NE(report.message.find("took no data"), std::string::npos) << report.message;
        EXPECT_EQ(m_fake.calls.back().reason, host::STREAM_USER_BREAK);
    }
    {
        m_fake = FakePlugin();
        // A refused stream was never opened, so it must not be ended either: NewStream stays the
        // only call, with no DestroyStream after it.
        m_fake.newStreamAnswer = host::PLUGIN_GENERIC_ERROR;
        StandInBrowser& browser = Open();
        const StandInBrowser::StreamReport report = browser.OpenPage(WorldUrl());
        EXPECT_FALSE(report.opened);
        EXPECT_EQ(report.message, "the plug-in refused the stream (NewStream answered 1)");
        EXPECT_EQ(Entries(), std::vector<std::string>{"NewStream"});
    }
}

TEST_F(Browser, GivesTheStreamAsAFileWhenThePluginAsks)
{
    char windows[4096] = {};
    // The plug-in should get the file name in its Windows form, which the platform layer works out
    // here for the comparison.
    ASSERT_GT(Win32WindowsPathOf((fs::canonical(m_top / "files") / "world.wrl").c_str(), windows, sizeof windows), 0u);
    // The first type gets the data through Write and the file name afterwards; the second gets the
    // file name alone, without a WriteReady or Write.
    const struct {
        uint16_t type;
        std::vector<std::string> entries;
    } cases[] = {
        {host::STREAM_TYPE_AS_FILE, {"NewStream", "WriteReady", "Write", "WriteReady", "Write", "WriteReady", "Write",
                                     "StreamAsFile", "DestroyStream"}},
        {host::STREAM_TYPE_AS_FILE_ONLY, {"NewStream", "StreamAsFile", "DestroyStream"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        m_fake = FakePlugin();
        m_fake.streamTypeAnswer = c.type;
        StandInBrowser& browser = Open();
        const StandInBrowser::StreamReport report = browser.OpenPage(WorldUrl());
        ASSERT_TRUE(report.ok()) << report.message;
        EXPECT_TRUE(report.asFile);
        EXPECT_EQ(Entries(), c.entries);
        // StreamAsFile is the last call but one in both cases: it must come before DestroyStream,
        // while the stream's data word is still set.
        const Call& asFile = m_fake.calls[m_fake.calls.size() - 2];
        EXPECT_EQ(asFile.url, windows);
        EXPECT_EQ(asFile.data, &g_streamWord);
        EXPECT_EQ(m_fake.calls.back().reason, host::STREAM_DONE);
    }
    // Data with no file behind it cannot be given as one.
    m_fake = FakePlugin();
    m_fake.streamTypeAnswer = host::STREAM_TYPE_AS_FILE_ONLY;
    StandInBrowser& browser = Open();
    const StandInBrowser::StreamReport report = browser.Stream("http://h/made.wrl", "#VRML V1.0 ascii\n");
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"NewStream", "DestroyStream"}));
    EXPECT_EQ(m_fake.calls.back().reason, host::STREAM_NETWORK_ERROR);
}

TEST_F(Browser, GetUrlWithoutTargetStreamsTheDataBack)
{
    StandInBrowser& browser = Open();
    // Both are asked for when the page's own stream ends. The first is relative to the page's URL;
    // the second must be answered with the web.wrl that SetUp put in site, under its http URL.
    m_fake.urlsToAsk = {{"inline/chair.wrl", nullptr}, {"http://www.example.com/web.wrl", nullptr}};
    ASSERT_TRUE(browser.OpenPage(WorldUrl()).ok());
    // Nothing arrives inside the plug-in's own call: the data follows once the queue is served.
    ASSERT_EQ(m_fake.streams.size(), 1u);
    EXPECT_TRUE(browser.FetchesWaiting());
    browser.Pump(1000);
    EXPECT_FALSE(browser.FetchesWaiting());
    // The page's own stream comes first, then the two fetched ones in the order they were asked
    // for.
    ASSERT_EQ(m_fake.streams.size(), 3u);
    EXPECT_EQ(m_fake.streams[1], "#VRML V1.0 ascii\nCone {}\n");
    EXPECT_EQ(m_fake.streams[2], "#VRML V1.0 ascii\nSphere {}\n");
    ASSERT_EQ(browser.Fetches().size(), 2u);
    const std::string chair = host::UrlResolver::FileUrlOf(fs::canonical(m_top / "files").string() + "/inline/chair.wrl");
    EXPECT_EQ(browser.Fetches()[0].url, chair);
    EXPECT_TRUE(browser.Fetches()[0].delivered);
    EXPECT_EQ(browser.Fetches()[1].url, "http://www.example.com/web.wrl");
    std::vector<std::string> streamUrls;
    for (const Call& call : m_fake.calls)
        if (call.entry == "NewStream")
            streamUrls.push_back(call.url);
    EXPECT_EQ(streamUrls, (std::vector<std::string>{WorldUrl(), chair, "http://www.example.com/web.wrl"}));
    EXPECT_TRUE(browser.ShownPages().empty());
}

TEST_F(Browser, GetUrlRefusesWhatLiesOutsideTheServedFolders)
{
    StandInBrowser& browser = Open();
    // The first two try to climb out of the served folders, one by a relative path and one by
    // http. As secret.txt does exist, the refusal of the first is down to its place; missing.wrl
    // lies inside but has no file.
    m_fake.urlsToAsk = {{"../secret.txt", nullptr}, {"http://h/../secret.txt", nullptr}, {"missing.wrl", nullptr}};
    ASSERT_TRUE(browser.OpenPage(WorldUrl()).ok());
    browser.Pump(1000);
    // A refused URL is told to the plug-in as a browser tells it: a stream of it that ends
    // at once with a network error, without data.
    ASSERT_EQ(m_fake.streams.size(), 4u);
    std::vector<int16_t> reasons;
    for (const Call& call : m_fake.calls)
        if (call.entry == "DestroyStream")
            reasons.push_back(call.reason);
    EXPECT_EQ(reasons, (std::vector<int16_t>{host::STREAM_DONE, host::STREAM_NETWORK_ERROR,
                                             host::STREAM_NETWORK_ERROR, host::STREAM_NETWORK_ERROR}));
    // Starts at 1 because element 0 is the page's own stream, which does have data.
    for (size_t i = 1; i < m_fake.streams.size(); ++i)
        EXPECT_EQ(m_fake.streams[i], "") << "no data for a refused URL";
    ASSERT_EQ(browser.Fetches().size(), 3u);
    for (const auto& fetch : browser.Fetches()) {
        EXPECT_FALSE(fetch.delivered) << fetch.url;
        EXPECT_FALSE(fetch.message.empty()) << fetch.url;
    }
    EXPECT_NE(browser.Fetches()[0].message.find("outside"), std::string::npos) << browser.Fetches()[0].message;
}

TEST_F(Browser, GetUrlWithTargetRecordsThePageShown)
{
    StandInBrowser& browser = Open();
    // Each request lacks one condition for replacing the page: the first names the page's own
    // frame but no world, the second a world but another frame.
    m_fake.urlsToAsk = {{"http://www.example.com/", "_current"}, {"inline/chair.wrl", "frame2"}};
    ASSERT_TRUE(browser.OpenPage(WorldUrl()).ok());
    browser.Pump(1000);
    EXPECT_EQ(m_fake.streams.size(), 1u) << "a page is not a stream for the plug-in";
    ASSERT_EQ(browser.ShownPages().size(), 2u);
    EXPECT_EQ(browser.ShownPages()[0].url, "http://www.example.com/");
    EXPECT_EQ(browser.ShownPages()[0].target, "_current");
    EXPECT_FALSE(browser.ShownPages()[0].replacesPage) << "not a world";
    EXPECT_EQ(browser.ShownPages()[1].url,
              host::UrlResolver::FileUrlOf(fs::canonical(m_top / "files").string() + "/inline/chair.wrl"));
    EXPECT_EQ(browser.ShownPages()[1].target, "frame2");
    EXPECT_FALSE(browser.ShownPages()[1].replacesPage) << "another frame";
    EXPECT_TRUE(browser.Fetches().empty());
    EXPECT_TRUE(browser.Navigations().empty());
    EXPECT_EQ(browser.PageUrl(), WorldUrl());
}

// A world shown in the plug-in's own frame replaces the page once the plug-in has returned:
// the instance goes and a new one gets the page window and the world's stream.
TEST_F(Browser, AWorldShownInThePagesFrameReplacesThePage)
{
    const std::string chair = host::UrlResolver::FileUrlOf(fs::canonical(m_top / "files").string() + "/inline/chair.wrl");
    // The page's own frame is meant by _current, _self, _top and _parent, by _SELF in capitals
    // too, or by the name in settings.frameName. The target frame2 appears twice to show that it
    // counts only when the browser's frame bears that name.
    const struct {
        const char* target;
        std::string frameName;
        bool replaces;
    } cases[] = {
        {"_current", "", true}, {"_self", "", true}, {"_top", "", true}, {"_parent", "", true},
        {"_SELF", "", true},    {"_blank", "", false}, {"frame2", "", false}, {"frame2", "frame2", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.target) + " / " + c.frameName);
        m_browser.reset();
        // Set up by hand because Open has no parameter for the frame name.
        StandInBrowser::Settings settings;
        settings.roots = {(m_top / "files").string(), (m_top / "site").string()};
        settings.frameName = c.frameName;
        m_browser = std::make_unique<StandInBrowser>(*m_module, settings);
        StandInBrowser& browser = *m_browser;
        ASSERT_TRUE(browser.OpenWindows());
        ASSERT_EQ(browser.NewInstance("x-world/x-vrml"), host::PLUGIN_NO_ERROR);
        ASSERT_EQ(browser.SetWindow(), host::PLUGIN_NO_ERROR);
        // The double is not replaced between cases, so streams of the earlier ones would upset the
        // count of two checked below.
        m_fake.streams.clear();
        m_fake.urlsToAsk = {{"inline/chair.wrl", c.target}};
        ASSERT_TRUE(browser.OpenPage(WorldUrl()).ok());
        EXPECT_TRUE(browser.NavigationWaiting() == c.replaces) << "nothing happens inside the plug-in's call";
        // Leaves only what Pump brings about, so that a case that does not replace the page must
        // end with no calls.
        m_fake.calls.clear();
        browser.Pump(1000);
        ASSERT_EQ(browser.ShownPages().size(), 1u);
        EXPECT_EQ(browser.ShownPages()[0].replacesPage, c.replaces);
        EXPECT_FALSE(browser.NavigationWaiting());
        if (!c.replaces) {
            EXPECT_TRUE(Entries().empty());
            EXPECT_EQ(browser.PageUrl(), WorldUrl());
            continue;
        }
        // The old instance goes before the new one is made, and the new one has its window before
        // its stream opens. The checks below rely on this order: SetWindow is at index 2 and
        // NewStream at 3.
        const std::vector<std::string> expected = {"Destroy", "New", "SetWindow", "NewStream", "WriteReady", "Write",
                                                   "DestroyStream"};
        EXPECT_EQ(Entries(), expected);
        EXPECT_EQ(m_fake.calls[2].window, browser.PageWindow());
        EXPECT_EQ(m_fake.calls[3].url, chair);
        ASSERT_EQ(m_fake.streams.size(), 2u);
        EXPECT_EQ(m_fake.streams[1], "#VRML V1.0 ascii\nCone {}\n");
        ASSERT_EQ(browser.Navigations().size(), 1u);
        EXPECT_TRUE(browser.Navigations()[0].ok()) << browser.Navigations()[0].message;
        EXPECT_EQ(browser.PageUrl(), chair);
        EXPECT_TRUE(browser.Fetches().empty()) << "a page gone to is no fetch of the plug-in's";
    }
}

// A world that cannot be had leaves the page and its instance as they were, and says why.
TEST_F(Browser, AWorldThatCannotBeHadLeavesThePage)
{
    StandInBrowser& browser = Open();
    // The second request takes the place of the first while it waits. The message tells which one
    // was left: missing.wrl lies inside the served folder, so a complaint about a place outside
    // belongs to the other.
    m_fake.urlsToAsk = {{"missing.wrl", "_current"}, {"../secret.wrl", "_self"}};
    ASSERT_TRUE(browser.OpenPage(WorldUrl()).ok());
    m_fake.calls.clear();
    browser.Pump(1000);
    EXPECT_TRUE(Entries().empty());
    ASSERT_EQ(browser.Navigations().size(), 1u) << "the later request goes before the earlier";
    EXPECT_FALSE(browser.Navigations()[0].ok());
    EXPECT_NE(browser.Navigations()[0].message.find("outside"), std::string::npos) << browser.Navigations()[0].message;
    EXPECT_EQ(browser.PageUrl(), WorldUrl());
    EXPECT_TRUE(browser.InstanceOpen());
}

TEST_F(Browser, ARequestToStartItOpensItsWindows)
{
    // OpenWindows is not called in this test, so the windows found further down can only come from
    // the WinExec calls.
    StandInBrowser browser(*m_module, {});
    EXPECT_EQ(FindWindowA(host::BROWSER_FRAME_CLASS, nullptr), nullptr);
    // WinExec returns more than 31 when it succeeds. Another program's name must fail and not
    // count as a request, while the two calls after it count although they differ in letter case
    // and path.
    EXPECT_LT(WinExec("notepad.exe", SW_SHOWNORMAL), 32u);
    EXPECT_EQ(browser.StartRequests(), 0);
    EXPECT_GT(WinExec("Netscape.exe", SW_SHOWNORMAL), 31u);
    EXPECT_GT(WinExec("c:\\netscape\\netscape.exe", SW_SHOWNORMAL), 31u);
    EXPECT_EQ(browser.StartRequests(), 2);
    HWND frame = FindWindowA("AfxFrameOrView", nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame, browser.FrameWindow());
    EXPECT_TRUE(IsWindowVisible(frame));
    // The main window as the library recognises the browser's: unowned, visible, its class
    // and title naming it.
    HWND main = browser.MainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(GetWindow(main, GW_OWNER), nullptr);
    EXPECT_TRUE(IsWindowVisible(main));
    char text[256];
    GetClassNameA(main, text, sizeof text);
    std::string cls = text;
    // Lowered so that the search below does not depend on the letter case of the class name.
    for (char& c : cls)
        c = static_cast<char>(tolower(c));
    EXPECT_NE(cls.find("afx:b:14ae:6:"), std::string::npos) << cls;
    GetWindowTextA(main, text, sizeof text);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(std::string(text).rfind("Netscape - ", 0), 0u) << text;
}

TEST_F(Browser, ShowsThePageWindowAsAPicture)
{
    StandInBrowser& browser = Open();
    ASSERT_TRUE(browser.OpenPage(WorldUrl()).ok());
    browser.Pump(1000);
    const fs::path out = m_top / "page.png";
    ASSERT_TRUE(Win32TestSaveWindowPng(browser.PageWindow(), out.c_str()));
    std::ifstream png(out, std::ios::binary);
    // The 24 bytes cover the 8-byte PNG signature, the length and type of the first chunk at 4
    // bytes each, the width at offset 16 and the height at 20.
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(std::memcmp(header, "\x89PNG\r\n\x1a\n", 8), 0);
    // PNG stores its numbers high byte first: 320 is held as 0, 0, 1, 64, and 256 + 64 gives it
    // back.
    EXPECT_EQ((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19], 320);
    EXPECT_EQ((header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23], 240);
    // The double paints nothing in its entries, so the colour at this point has to come from the
    // browser's side.
    EXPECT_EQ(Win32TestGetScreenPixel(10, 10), RGB(0xC0, 0xC0, 0xC0)) << "the page's own background";
}

} // namespace
