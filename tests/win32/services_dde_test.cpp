/*
 * Checks the client side of DDE against a server registered in the same process. The fixture
 * registers ParseAnchor for one service and topic and starts a client instance; Connect then opens
 * a conversation, and DdeClientTransaction carries each request to ParseAnchor. The server keeps
 * what it received in a Resolver, where a test can also set an error for it to return. Strings,
 * data, conversations and the instance are all handles, and the tests check that using or freeing
 * them too late fails.
 */
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// State shared between a test and the server function, which gets it as its context pointer. Any
// answer other than DMLERR_NO_ERROR makes the server fail with that code.
struct Resolver {
    std::vector<std::string> items;
    std::vector<std::string> executed;
    UINT answer = DMLERR_NO_ERROR;
};

// A URL-resolving service: answers "base,relative" with the quoted absolute URL.
UINT ParseAnchor(const Win32DdeTransaction* t, void* context)
{
    auto* r = static_cast<Resolver*>(context);
    // This comes before the transaction type is examined, so a forced failure applies to every
    // type and records nothing.
    if (r->answer != DMLERR_NO_ERROR)
        return r->answer;
    if (t->type == XTYP_EXECUTE) {
        // The length is taken from the transaction, so a terminator sent by the client becomes
        // part of the stored string.
        r->executed.emplace_back(reinterpret_cast<const char*>(t->data), t->dataSize);
        return DMLERR_NO_ERROR;
    }
    if (t->type != XTYP_REQUEST || t->format != CF_TEXT)
        return DMLERR_NOTPROCESSED;
    r->items.push_back(t->item);
    std::string item = t->item;
    std::string base = item.substr(0, item.find(','));
    std::string relative = item.substr(item.find(',') + 1);
    std::string answer = "\"" + base.substr(0, base.rfind('/') + 1) + relative + "\"";
    // One byte is added so that the client receives the terminator as well.
    Win32DdeReply(t, answer.c_str(), static_cast<DWORD>(answer.size() + 1));
    return DMLERR_NO_ERROR;
}

// The instance is client-only, so this callback merely satisfies DdeInitializeA and handles
// nothing.
HDDEDATA CALLBACK Callback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    return nullptr;
}

class ServicesDde : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        ASSERT_TRUE(Win32RegisterDdeServer("NETSCAPE", "WWW_ParseAnchor", &ParseAnchor, &m_resolver));
        ASSERT_EQ(DdeInitializeA(&m_instance, &Callback, APPCMD_CLIENTONLY, 0), static_cast<UINT>(DMLERR_NO_ERROR));
        ASSERT_NE(m_instance, 0u);
    }
    void TearDown() override { Win32TestReset(); }

    // Returns null when no server matches. Both string handles are freed here whether or not the
    // connection succeeds, so a caller only has to look after the conversation.
    HCONV Connect(const char* service, const char* topic)
    {
        HSZ s = DdeCreateStringHandleA(m_instance, service, CP_WINANSI);
        HSZ t = DdeCreateStringHandleA(m_instance, topic, CP_WINANSI);
        CONVCONTEXT context = {};
        context.cb = sizeof context;
        context.iCodePage = CP_WINANSI;
        HCONV c = DdeConnect(m_instance, s, t, &context);
        DdeFreeStringHandle(m_instance, s);
        DdeFreeStringHandle(m_instance, t);
        return c;
    }

    // The server registration holds a pointer to this member, so TearDown has to reset before the
    // fixture is destroyed.
    Resolver m_resolver;
    DWORD m_instance = 0;
};

}  // namespace

TEST_F(ServicesDde, RequestReachesTheRegisteredServerAndAnswers)
{
    // The spelling differs from the registered one on purpose: service and topic match without
    // regard to case.
    HCONV conversation = Connect("netscape", "www_parseanchor");
    ASSERT_NE(conversation, nullptr);
    HSZ item = DdeCreateStringHandleA(m_instance, "http://a.b/dir/world.wrl,inline.wrl", CP_WINANSI);
    DWORD result = 0;
    HDDEDATA data = DdeClientTransaction(nullptr, 0, conversation, item, CF_TEXT, XTYP_REQUEST, 100000, &result);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(result & DDE_FACK, static_cast<DWORD>(DDE_FACK));
    // With a null buffer the call only reports the size, which is then used to allocate the buffer
    // for the second call.
    DWORD size = DdeGetData(data, nullptr, 0, 0);
    std::vector<BYTE> bytes(size);
    EXPECT_EQ(DdeGetData(data, bytes.data(), size, 0), size);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), "\"http://a.b/dir/inline.wrl\"");
    // Reading from an offset, into a buffer that is too small, is cut to the buffer.
    char part[5] = {};
    // Offset 1 skips the opening quote. Four bytes are copied, and the fifth, zeroed at the start,
    // ends the string.
    EXPECT_EQ(DdeGetData(data, reinterpret_cast<LPBYTE>(part), 4, 1), 4u);
    EXPECT_STREQ(part, "http");
    EXPECT_TRUE(DdeFreeDataHandle(data));
    EXPECT_FALSE(DdeFreeDataHandle(data));
    EXPECT_EQ(DdeGetData(data, bytes.data(), size, 0), 0u);
    EXPECT_EQ(m_resolver.items, std::vector<std::string>{"http://a.b/dir/world.wrl,inline.wrl"});

    Win32DdeRecord r;
    // Connecting has already made an entry, so the transaction is at index 1. It carries the names
    // as registered, not as the client spelled them.
    ASSERT_EQ(Win32TestDdeLogCount(), 2u);
    ASSERT_TRUE(Win32TestDdeLogEntry(1, &r));
    EXPECT_STREQ(r.call, "DdeClientTransaction");
    EXPECT_STREQ(r.service, "NETSCAPE");
    EXPECT_STREQ(r.topic, "WWW_ParseAnchor");
    EXPECT_EQ(r.type, static_cast<UINT>(XTYP_REQUEST));
    EXPECT_EQ(r.timeout, 100000u);
    EXPECT_EQ(r.answerSize, size);

    EXPECT_TRUE(DdeFreeStringHandle(m_instance, item));
    EXPECT_TRUE(DdeDisconnect(conversation));
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, conversation, nullptr, CF_TEXT, XTYP_REQUEST, 1000, nullptr), nullptr);
    EXPECT_EQ(DdeGetLastError(m_instance), static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED));
    // Reading the error also clears it, so the second call reports none.
    EXPECT_EQ(DdeGetLastError(m_instance), static_cast<UINT>(DMLERR_NO_ERROR));
    EXPECT_TRUE(DdeUninitialize(m_instance));
    EXPECT_FALSE(DdeUninitialize(m_instance));
}

TEST_F(ServicesDde, ConnectionsNeedARegisteredServiceAndTopic)
{
    EXPECT_EQ(Connect("NETSCAPE", "WWW_OpenURL"), nullptr);
    EXPECT_EQ(DdeGetLastError(m_instance), static_cast<UINT>(DMLERR_NO_CONV_ESTABLISHED));
    EXPECT_EQ(Connect("OTHER", "WWW_ParseAnchor"), nullptr);
    // Once the server is unregistered, the same names that worked in SetUp no longer connect.
    EXPECT_TRUE(Win32UnregisterDdeServer("netscape", "WWW_PARSEANCHOR"));
    EXPECT_EQ(Connect("NETSCAPE", "WWW_ParseAnchor"), nullptr);
    // A stale conversation handle is a checked failure.
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, reinterpret_cast<HCONV>(static_cast<uintptr_t>(0x40004)), nullptr,
                                   CF_TEXT, XTYP_REQUEST, 1000, nullptr),
              nullptr);
    EXPECT_FALSE(DdeDisconnect(nullptr));
}

TEST_F(ServicesDde, ServerFailuresReachTheClient)
{
    HCONV conversation = Connect("NETSCAPE", "WWW_ParseAnchor");
    ASSERT_NE(conversation, nullptr);
    HSZ item = DdeCreateStringHandleA(m_instance, "a,b", CP_WINANSI);
    m_resolver.answer = DMLERR_DATAACKTIMEOUT;
    // A value other than zero shows that the failed transaction really clears the result.
    DWORD result = 77;
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, conversation, item, CF_TEXT, XTYP_REQUEST, 10, &result), nullptr);
    EXPECT_EQ(DdeGetLastError(m_instance), static_cast<UINT>(DMLERR_DATAACKTIMEOUT));
    EXPECT_EQ(result, 0u);
    m_resolver.answer = DMLERR_NO_ERROR;
    // Another format is not served; asynchronous transactions are not offered.
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, conversation, item, 2, XTYP_REQUEST, 10, nullptr), nullptr);
    EXPECT_EQ(DdeGetLastError(m_instance), static_cast<UINT>(DMLERR_NOTPROCESSED));
    EXPECT_EQ(DdeClientTransaction(nullptr, 0, conversation, item, CF_TEXT, XTYP_REQUEST, TIMEOUT_ASYNC, nullptr),
              nullptr);
    EXPECT_EQ(DdeGetLastError(m_instance), static_cast<UINT>(DMLERR_INVALIDPARAMETER));
    // Executing hands the command over.
    char command[] = "[Open(x)]";
    // An execute transaction passes the command as data and has no item or format. The size
    // includes the terminator, and a non-null result means success.
    EXPECT_NE(DdeClientTransaction(reinterpret_cast<LPBYTE>(command), sizeof command, conversation, nullptr, 0,
                                   XTYP_EXECUTE, 1000, nullptr),
              nullptr);
    ASSERT_EQ(m_resolver.executed.size(), 1u);
    EXPECT_STREQ(m_resolver.executed[0].c_str(), "[Open(x)]");
}

TEST_F(ServicesDde, StringHandlesCompareWithoutCase)
{
    HSZ a = DdeCreateStringHandleA(m_instance, "Topic", CP_WINANSI);
    HSZ b = DdeCreateStringHandleA(m_instance, "TOPIC", CP_WINANSI);
    // Creating the same text again in another case gives the same handle and adds a reference to
    // it.
    EXPECT_EQ(a, b);
    EXPECT_EQ(DdeCmpStringHandles(a, b), 0);
    char text[4];
    EXPECT_EQ(DdeQueryStringA(m_instance, a, nullptr, 0, CP_WINANSI), 5u);
    // Four bytes hold three letters and a terminator. The result counts the letters copied, while
    // the call without a buffer gives the full length of 5.
    EXPECT_EQ(DdeQueryStringA(m_instance, a, text, sizeof text, CP_WINANSI), 3u);
    EXPECT_STREQ(text, "Top");
    // Two references: the handle lives until both are freed.
    EXPECT_TRUE(DdeFreeStringHandle(m_instance, a));
    EXPECT_EQ(DdeQueryStringA(m_instance, a, nullptr, 0, CP_WINANSI), 5u);
    EXPECT_TRUE(DdeFreeStringHandle(m_instance, b));
    EXPECT_FALSE(DdeFreeStringHandle(m_instance, b));
    EXPECT_EQ(DdeQueryStringA(m_instance, a, nullptr, 0, CP_WINANSI), 0u);
}
