/*
 * Checks dropped files, from the memory block that lists them to the window that receives them.
 * Some tests read blocks directly through DragQueryFileA and DragQueryPoint, while the last sends
 * a drop to a real window and reads the handle its procedure stored. A drop handle is also a
 * global memory handle, which lets the tests look into a block or build one by hand. Whoever
 * receives a drop has to end it with DragFinish.
 */
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Global because the window procedure has no access to the fixture; SetUp empties it for each
// test.
std::vector<HDROP> g_drops;

LRESULT CALLBACK DropProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DROPFILES) {
        // Only the handle is kept. The drop stays open so that the test can query it and finish it
        // later.
        g_drops.push_back(reinterpret_cast<HDROP>(wParam));
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ServicesDrop : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        g_drops.clear();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &DropProc;
        wc.lpszClassName = "DropTarget";
        ASSERT_NE(RegisterClassA(&wc), 0);
        // The window covers 100 to 400 across and 100 to 300 down, so the point 150,150 used below
        // lies inside it.
        m_window = CreateWindowExA(0, "DropTarget", "target", WS_OVERLAPPED | WS_VISIBLE, 100, 100, 300, 200, nullptr,
                                   nullptr, nullptr, nullptr);
        ASSERT_NE(m_window, nullptr);
    }
    void TearDown() override { Win32TestReset(); }
    HWND m_window = nullptr;
};

}  // namespace

TEST_F(ServicesDrop, BlockRoundTrip)
{
    // The written zero ends the last name, and the one the compiler adds ends the list.
    HDROP drop = Win32TestCreateDrop("C:\\a\\one.txt\0D:\\two.wrl\0", POINT{12, 34}, FALSE);
    ASSERT_NE(drop, nullptr);
    // The block is the 20-byte header followed by the names.
    auto* bytes = static_cast<const BYTE*>(GlobalLock(reinterpret_cast<HGLOBAL>(drop)));
    ASSERT_NE(bytes, nullptr);
    // The first field of the header is the offset at which the names start.
    EXPECT_EQ(bytes[0], 20);
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes + 20), "C:\\a\\one.txt");
    EXPECT_TRUE(GlobalFlags(reinterpret_cast<HGLOBAL>(drop)) & GMEM_DDESHARE);
    GlobalUnlock(reinterpret_cast<HGLOBAL>(drop));

    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), 12u);
    char name[MAX_PATH];
    EXPECT_EQ(DragQueryFileA(drop, 1, name, sizeof name), 10u);
    EXPECT_STREQ(name, "D:\\two.wrl");
    char small[5];
    // The name is cut to four characters to leave room for the terminator in five bytes.
    EXPECT_EQ(DragQueryFileA(drop, 0, small, sizeof small), 4u);
    EXPECT_STREQ(small, "C:\\a");
    EXPECT_EQ(DragQueryFileA(drop, 2, name, sizeof name), 0u);
    POINT pt = {};
    EXPECT_TRUE(DragQueryPoint(drop, &pt));
    EXPECT_EQ(pt.x, 12);
    EXPECT_EQ(pt.y, 34);
    DragFinish(drop);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    EXPECT_FALSE(DragQueryPoint(drop, &pt));
    // DragFinish has freed the block, so none is left and the queries above find nothing.
    EXPECT_EQ(Win32TestGlobalBlockCount(), 0u);
}

TEST_F(ServicesDrop, BlocksBuiltByOthersAreReadWithinTheirSize)
{
    // A block without the final terminator, and one whose offset points past its end.
    const char names[] = "x.txt\0y.txt";
    // The array has 12 bytes including its terminator, and leaving that out gives a block of 20 +
    // 11.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 20 + sizeof names - 1);
    auto* b = static_cast<BYTE*>(GlobalLock(h));
    // This memory does not start zeroed, and stray bytes in the header could mark the names as
    // wide.
    std::memset(b, 0, 20);
    b[0] = 20;
    std::memcpy(b + 20, names, sizeof names - 1);
    GlobalUnlock(h);
    HDROP drop = reinterpret_cast<HDROP>(h);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 2u);
    char name[16];
    EXPECT_EQ(DragQueryFileA(drop, 1, name, sizeof name), 5u);
    EXPECT_STREQ(name, "y.txt");
    b = static_cast<BYTE*>(GlobalLock(h));
    // Offset 200 lies far beyond the 31 bytes of the block, so no name is found.
    b[0] = 200;
    GlobalUnlock(h);
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0), 0u);
    DragFinish(drop);
    // Wide names are read too.
    HGLOBAL w = GlobalAlloc(GHND, 20 + 8);
    b = static_cast<BYTE*>(GlobalLock(w));
    b[0] = 20;
    // Byte 16 begins the flag for wide names. Each letter then takes two bytes, and the four zero
    // bytes left end the name and the list.
    b[16] = 1;
    b[20] = 'a';
    b[22] = 'b';
    GlobalUnlock(w);
    EXPECT_EQ(DragQueryFileA(reinterpret_cast<HDROP>(w), 0, name, sizeof name), 2u);
    EXPECT_STREQ(name, "ab");
    DragFinish(reinterpret_cast<HDROP>(w));
}

TEST_F(ServicesDrop, DropsReachWindowsThatAcceptFiles)
{
    EXPECT_EQ(Win32TestDropFiles("C:\\f.txt\0", POINT{150, 150}), nullptr);
    DragAcceptFiles(m_window, TRUE);
    EXPECT_TRUE(GetWindowLongA(m_window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_EQ(Win32TestDropFiles("C:\\f.txt\0", POINT{150, 150}), m_window);
    // The drop arrives as a message, so the window procedure sees it only once messages are
    // pumped.
    Win32TestPump(100);
    ASSERT_EQ(g_drops.size(), 1u);
    char name[MAX_PATH];
    EXPECT_EQ(DragQueryFileA(g_drops[0], 0, name, sizeof name), 8u);
    EXPECT_STREQ(name, "C:\\f.txt");
    POINT pt;
    POINT client = {150, 150};
    // The drop was made in screen coordinates, but the point is reported relative to the window's
    // client area.
    ScreenToClient(m_window, &client);
    EXPECT_TRUE(DragQueryPoint(g_drops[0], &pt));
    EXPECT_EQ(pt.x, client.x);
    EXPECT_EQ(pt.y, client.y);
    DragFinish(g_drops[0]);
    DragAcceptFiles(m_window, FALSE);
    EXPECT_FALSE(GetWindowLongA(m_window, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    EXPECT_EQ(Win32TestDropFiles("C:\\f.txt\0", POINT{150, 150}), nullptr);
}
