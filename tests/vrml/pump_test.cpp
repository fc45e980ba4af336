// The message pump that runs before every node while a world is read.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "vrml_test_support.h"
#include "kit/QuelmContainer.h"
#include "vrml/QvFieldTable.h"
#include "win32/testing.h"

namespace {

// Values from WM_USER up belong to the window class, so these three cannot be mistaken for system
// messages such as WM_TIMER or WM_QUIT, which the tests also send.
constexpr UINT kNote = WM_USER + 1;
constexpr UINT kClose = WM_USER + 2;
constexpr UINT kReadInner = WM_USER + 3;

// Written by the window procedure, which has no pointer to the fixture, and therefore global. The
// two lists run in step for kNote and WM_TIMER only: kReadInner adds to g_seen alone.
std::vector<UINT> g_seen;
std::vector<WPARAM> g_params;

// Runs inside the reader's pump, between two nodes, whenever a posted message is dispatched.
// WM_TIMER is recorded like a note so that a timer that did get through would show up as an extra
// entry.
LRESULT CALLBACK PumpWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kNote || message == WM_TIMER) {
        g_seen.push_back(message);
        g_params.push_back(wParam);
        return 0;
    }
    if (message == kClose) {
        // The window is gone when DestroyWindow returns, so the reader can notice it as soon as
        // the dispatch is over.
        DestroyWindow(window);
        return 0;
    }
    if (message == kReadInner) {
        // A second world read from inside the first one's pump, with a DEF name of
        // the same text and nodes of the same classes.
        VrmlFile inner(std::string(kHeader) + "DEF Shared Cube { width 7 } Separator { USE Shared }");
        // The two top nodes are the Cube and the Separator. A failed inner read records 0 instead
        // of the message, which the test then finds unequal to kReadInner.
        g_seen.push_back(inner.ok() && inner.count() == 2 ? message : 0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A memory stream that asks for the window to close when the reader fetches its
// second block, that is in the middle of the read.
class ClosingStream : public QuelmStreamMemory {
public:
    ClosingStream(const std::string& text, HWND window)
        : QuelmStreamMemory(text.data(), static_cast<UINT>(text.size())), m_window(window) {}
    LONG StreamIn(void* buffer, DWORD count) override
    {
        // Counted before the comparison, so the message goes out once, on the second call. It is
        // posted and not sent: StreamIn returns its block normally and the window closes later,
        // when the pump serves the queue.
        if (++m_blocks == 2)
            PostMessageA(m_window, kClose, 0, 0);
        return QuelmStreamMemory::StreamIn(buffer, count);
    }

private:
    HWND m_window;
    int m_blocks = 0;
};

// Each cube line is 34 bytes, so 20000 of them make 680,000 bytes after the header.
std::string ManyCubes(int count)
{
    std::string text = kHeader;
    for (int i = 0; i < count; ++i)
        text += "Cube { width 1 height 2 depth 3 }\n";
    return text;
}

// A container that records the progress the reader reports.
class GaugeContainer : public QuelmContainer {
public:
    GaugeContainer() : QuelmContainer(32, nullptr, nullptr, nullptr) {}
    // Records the value only; the base class's own handling is not called, so the tests see just
    // what the reader passes.
    void lSetStatusCurrent(LONG current) override { positions.push_back(current); }
    void RenderStatusGuage(HDC) override { ++renders; }
    std::vector<LONG> positions;
    int renders = 0;
};

// Gives each test a fresh window and empty records. The window is the target of the posted
// messages and, through setWindow or VrmlFile, the one whose end stops a read.
class VrmlPump : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // The records are global and outlive a test, so entries left by an earlier one would spoil
        // the size checks.
        g_seen.clear();
        g_params.clear();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PumpWindowProc;
        wc.lpszClassName = "VrmlPumpTest";
        // The result is not looked at; whether the class is usable shows in the window creation
        // asserted below.
        RegisterClassA(&wc);   // kept from an earlier test or new
        m_window = CreateWindowExA(0, "VrmlPumpTest", "pump", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override
    {
        // The tests that post kClose have already destroyed the window by now.
        if (IsWindow(m_window))
            DestroyWindow(m_window);
        Win32TestReset();
    }
    HWND m_window = nullptr;
};

}  // namespace

TEST_F(VrmlPump, DispatchesPostedMessagesAndDropsTimers)
{
    PostMessageA(m_window, kNote, 41, 0);
    PostMessageA(m_window, WM_TIMER, 1, 0);
    PostMessageA(m_window, kNote, 42, 0);
    VrmlFile file(ManyCubes(3), m_window);
    EXPECT_TRUE(file.ok());
    EXPECT_EQ(file.count(), 3);
    // Asserted, not expected, because the lines below index the lists. A dispatched timer would
    // make the size 3.
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0], kNote);
    EXPECT_EQ(g_params[0], 41u);
    EXPECT_EQ(g_params[1], 42u);
    MSG msg;
    // An empty queue shows that the timer was taken out and dropped, not left waiting.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(VrmlPump, WindowClosedBeforeTheFirstNodeStopsTheRead)
{
    PostMessageA(m_window, kClose, 0, 0);
    VrmlFile file(ManyCubes(3), m_window);
    EXPECT_FALSE(IsWindow(m_window));
    EXPECT_FALSE(file.ok());
    // The pump runs before the first node is made, so not even one cube is in the tree.
    EXPECT_EQ(file.count(), 0);
    EXPECT_EQ(file.reader().getContainer(), nullptr);
}

TEST_F(VrmlPump, WindowClosedInTheMiddleStopsTheRead)
{
    // Far more than one block of input.
    std::string text = ManyCubes(20000);
    // The stream is supplied by hand here, so the test also does the set-up and clean-up around
    // the read itself.
    ClosingStream stream(text, m_window);
    QvParser::init();
    QvReader reader;
    reader.setStream(&stream);
    reader.setWindow(m_window);
    QvGroup* root = new QvGroup;
    EXPECT_FALSE(QvParser::read(&reader, root));
    EXPECT_FALSE(IsWindow(m_window));
    // A stopped read keeps the nodes finished so far. With 34 bytes a cube the first block alone
    // holds far more than 100, and the close request comes long before the 20000th.
    EXPECT_GT(root->getNumChildren(), 100);
    EXPECT_LT(root->getNumChildren(), 20000);
    // The tree is deleted before the atoms and the name dictionary are freed; the other tests that
    // build their own reader keep the same order.
    delete root;
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
}

TEST_F(VrmlPump, QuitIsPostedAgainAndStopsTheRead)
{
    PostMessageA(m_window, kNote, 1, 0);
    // The argument is the exit code, which arrives as the wParam of WM_QUIT.
    PostQuitMessage(5);
    {
        VrmlFile file(ManyCubes(3), m_window);
        EXPECT_FALSE(file.ok());
        EXPECT_EQ(file.count(), 0);
    }
    // The note was posted ahead of the quit, so it is still dispatched before the read stops.
    EXPECT_EQ(g_seen.size(), 1u);
    MSG msg;
    // The reader took WM_QUIT out of the queue; unless it is posted again, the application's own
    // message loop would never learn of it.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(VrmlPump, AdvancesTheGaugeBeforeEachNode)
{
    std::string text = std::string(kHeader) + "Separator { Cube {} Sphere {} }\nCone {}";
    QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
    GaugeContainer gauge;
    QvParser::init();
    QvReader reader;
    reader.setStream(&stream);
    reader.setContainer(&gauge);
    reader.setWindow(m_window);
    QvGroup* root = new QvGroup;
    EXPECT_TRUE(QvParser::read(&reader, root));
    EXPECT_EQ(reader.getContainer(), &gauge);
    // Each position is where the node's body starts.
    std::vector<LONG> expected;
    // The find gives the start of the name and strlen moves past the brace. Counted from the end
    // of the header, the four positions are 11, 18, 28 and 38. Each body text occurs once, so the
    // first match is the right one.
    for (const char* body : {"Separator {", "Cube {", "Sphere {", "Cone {"})
        expected.push_back(static_cast<LONG>(text.find(body) + std::strlen(body)));
    EXPECT_EQ(gauge.positions, expected);
    EXPECT_EQ(gauge.renders, 4);
    delete root;
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
}

TEST_F(VrmlPump, GaugeStopsWhenTheWindowIsGone)
{
    GaugeContainer gauge;
    PostMessageA(m_window, kClose, 0, 0);
    std::string text = ManyCubes(3);
    QuelmStreamMemory stream(text.data(), static_cast<UINT>(text.size()));
    QvParser::init();
    QvReader reader;
    reader.setStream(&stream);
    reader.setContainer(&gauge);
    reader.setWindow(m_window);
    QvGroup* root = new QvGroup;
    EXPECT_FALSE(QvParser::read(&reader, root));
    // The container set above has been let go, so the reader cannot report to it any more.
    EXPECT_EQ(reader.getContainer(), nullptr);
    // The pump serves the close before the gauge would be moved for the first node, so no position
    // is recorded.
    EXPECT_TRUE(gauge.positions.empty());
    delete root;
    QvAtomEntry::freeAll();
    QvNode::freeNameDictionary();
}

TEST_F(VrmlPump, ReadStartedInsideThePumpLeavesTheOuterReadWhole)
{
    PostMessageA(m_window, kReadInner, 0, 0);
    // The message is served before the first node; the outer read then goes on with
    // names and class tables the inner read used and ended.
    VrmlFile outer(std::string(kHeader) + "DEF Shared Cube { width 3 } Separator { USE Shared Cube { depth 4 } }",
                   m_window);
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0], kReadInner);
    ASSERT_TRUE(outer.ok());
    ASSERT_EQ(outer.count(), 2);
    auto* separator = dynamic_cast<QvGroup*>(outer.child(1));
    ASSERT_NE(separator, nullptr);
    ASSERT_EQ(separator->getNumChildren(), 2);
    // USE yields the very same object, and it must be the outer cube and not the inner read's.
    EXPECT_EQ(separator->getChild(0), outer.child(0));
    EXPECT_STREQ(outer.child(0)->getName().getString(), "Shared");
    // Only the outer node is left under this name; the inner one has been taken out of the
    // dictionary.
    EXPECT_EQ(QvNode::countNamed(QvAtom("Shared")), 1);
    // Width, height and depth: the class's field table is still complete for a cube made after the
    // inner read ended.
    EXPECT_EQ(separator->getChild(1)->getFieldData()->getNumFields(), 3);
}
