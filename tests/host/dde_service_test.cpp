// The URL-resolving DDE service, asked as the library asks it.
#include "host/StandInBrowser.h"

#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Asks the browser's DDE service to resolve links and compares the text that comes back. The
// fixture builds the browser first and then connects to it as a DDEML client, since a conversation
// needs a server already registered under that name. Each test passes "base,link" items through
// Request, which turns a transaction into a string or nullopt. This callback returns null
// throughout because the client makes only synchronous requests, whose answers come back as return
// values.
HDDEDATA CALLBACK NoCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) { return nullptr; }

const host::PluginMapEntry kNoEntries[host::PLUGIN_MAP_TABLE_SIZE] = {};

class DdeService : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        m_module = std::make_unique<host::PluginModule>(kNoEntries, nullptr);
        m_browser = std::make_unique<host::StandInBrowser>(*m_module, host::StandInBrowser::Settings{});
        ASSERT_EQ(DdeInitializeA(&m_instance, &NoCallback, APPCMD_CLIENTONLY, 0), static_cast<UINT>(DMLERR_NO_ERROR));
        HSZ service = DdeCreateStringHandleA(m_instance, "NETSCAPE", CP_WINANSI);
        HSZ topic = DdeCreateStringHandleA(m_instance, "WWW_ParseAnchor", CP_WINANSI);
        m_conversation = DdeConnect(m_instance, service, topic, nullptr);
        DdeFreeStringHandle(m_instance, service);
        DdeFreeStringHandle(m_instance, topic);
        ASSERT_NE(m_conversation, nullptr);
    }
    void TearDown() override
    {
        // The client side closes while the service still exists; the browser then goes before the
        // module it was constructed with.
        DdeDisconnect(m_conversation);
        DdeUninitialize(m_instance);
        m_browser.reset();
        m_module.reset();
        Win32TestReset();
    }

    // The answer's text, or nullopt when the request failed.
    std::optional<std::string> Request(const std::string& item, UINT format = CF_TEXT)
    {
        HSZ name = DdeCreateStringHandleA(m_instance, item.c_str(), CP_WINANSI);
        // A timeout in milliseconds, rather than TIMEOUT_ASYNC, makes the call wait and return the
        // data handle itself.
        HDDEDATA data = DdeClientTransaction(nullptr, 0, m_conversation, name, format, XTYP_REQUEST, 100000, nullptr);
        DdeFreeStringHandle(m_instance, name);
        if (!data)
            return std::nullopt;
        char buffer[1024] = {};
        // One byte fewer than the buffer holds is offered, so the last zero stays as terminator.
        const DWORD size = DdeGetData(data, reinterpret_cast<LPBYTE>(buffer), sizeof buffer - 1, 0);
        DdeFreeDataHandle(data);
        // The size may count a terminating zero, so the string ends at the first zero or at size.
        return std::string(buffer, strnlen(buffer, size));
    }

    std::unique_ptr<host::PluginModule> m_module;
    std::unique_ptr<host::StandInBrowser> m_browser;
    DWORD m_instance = 0;
    HCONV m_conversation = nullptr;
};

TEST_F(DdeService, AnswersTheAbsoluteUrlBetweenQuotes)
{
    const struct {
        const char* item;
        const char* answer;
    } cases[] = {
        {"http://www.example.com/worlds/room.wrl,chair.wrl", "\"http://www.example.com/worlds/chair.wrl\""},
        {"http://www.example.com/worlds/room.wrl,../index.html#top", "\"http://www.example.com/index.html#top\""},
        {"http://www.example.com/worlds/room.wrl,http://other.org/a.wrl", "\"http://other.org/a.wrl\""},
        {"file:///worlds/room.wrl,tex\\wood.gif", "\"file:///worlds/tex/wood.gif\""},
        {"C:\\worlds\\room.wrl,chair.wrl", "\"file:///C:/worlds/chair.wrl\""},
        {"http://a/b/c.wrl,d.wrl?x=1,2", "\"http://a/b/d.wrl?x=1,2\""},
    };
    for (const auto& c : cases) {
        const auto answer = Request(c.item);
        ASSERT_TRUE(answer.has_value()) << c.item;
        EXPECT_EQ(*answer, c.answer) << c.item;
        // The library drops the first and the last character.
        EXPECT_GE(answer->size(), 2u);
    }
}

TEST_F(DdeService, FailsWhatItCannotResolve)
{
    EXPECT_FALSE(Request("no comma here").has_value());
    EXPECT_FALSE(Request("relative/base.wrl,chair.wrl").has_value());
    // This item could be resolved as text, so the failure comes from the format alone.
    EXPECT_FALSE(Request("http://a/b.wrl,c.wrl", 2).has_value()) << "text only";
}

}  // namespace
