// The kit module's own art: after start-up every icon, cursor and bitmap the resource
// manager and the 3D extension manager load is there, and the pictures draw as the kit
// places them.
#include <gtest/gtest.h>
#include <windows.h>
#include <win32/testing.h>
#include <win32/testing_gdi.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/QuelmResourceMgr.h"
#include "kit/QuelmXImageCache.h"
#include "tests/TestSession.h"
#include "world3d/Quelm3DExtensionMgr.h"

namespace {

// Drawn fills its surface with this magenta and Clear compares against it, so an icon pixel of
// exactly this colour would be taken for a transparent one.
constexpr COLORREF kBackground = RGB(255, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGray = RGB(128, 128, 128);
constexpr COLORREF kSilver = RGB(192, 192, 192);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// What an icon or cursor leaves on a magenta 32x32 surface when drawn at (0, 0).
class Drawn {
public:
    // The icon is drawn once here and only the pixels are kept, so the later reads no longer
    // depend on the icon handle.
    explicit Drawn(HICON icon)
    {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // The bitmap is made compatible with the screen and not with the memory DC: a new memory
        // DC holds a 1x1 monochrome bitmap, and a bitmap compatible with it would lose all
        // colours.
        m_bitmap = CreateCompatibleBitmap(screen, 32, 32);
        HGDIOBJ previous = SelectObject(memory, m_bitmap);
        RECT all = {0, 0, 32, 32};
        HBRUSH brush = CreateSolidBrush(kBackground);
        FillRect(memory, &all, brush);
        DeleteObject(brush);
        DrawIcon(memory, 0, 0, icon);
        // The bitmap has to leave the DC before the DC is deleted; it outlives this constructor
        // and is read by At and deleted by the destructor.
        SelectObject(memory, previous);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    ~Drawn() { DeleteObject(m_bitmap); }
    // A copy would hold the same bitmap handle and delete it a second time.
    Drawn(const Drawn&) = delete;
    Drawn& operator=(const Drawn&) = delete;

    COLORREF At(int x, int y) const { return Win32TestGetBitmapPixel(m_bitmap, x, y); }
    bool Clear(int x, int y) const { return At(x, y) == kBackground; }

private:
    HBITMAP m_bitmap = nullptr;
};

// Answers 0 by 0 for a null handle or a failed query, so a bitmap that did not load fails the size
// checks and does not stop the test.
SIZE BitmapSize(HBITMAP bitmap)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Answers (-1, -1) on failure, which cannot be mistaken for the valid hot spot (0, 0).
POINT HotSpot(HCURSOR cursor)
{
    ICONINFO info{};
    if (!GetIconInfo(cursor, &info))
        return POINT{-1, -1};
    // GetIconInfo hands out fresh copies of both bitmaps, and the caller has to delete them.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return POINT{LONG(info.xHotspot), LONG(info.yHotspot)};
}

}  // namespace

class KitResources : public ::testing::Test, protected TestSession {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // The folder carries the name of the running test, so two tests of this suite do not work
        // in the same one.
        MakeWindowsFolder("kitresources-" +
                          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        ASSERT_TRUE(StartReal("test.ini"));
        ASSERT_NE(resources, nullptr);
    }

    void TearDown() override
    {
        // The session ends before its folder is removed, so whatever it still reads there while
        // closing is present.
        Stop();
        RemoveWindowsFolder();
    }

    // Gives null when the session's extension manager is not the 3D one, which is why the test
    // asserts the result before using it.
    Quelm3DExtensionMgr* World() { return dynamic_cast<Quelm3DExtensionMgr*>(manager->pGetQuelmExtensionMgr()); }
};

TEST_F(KitResources, StartUpLoadsEveryIconCursorAndBitmapOfTheResourceManager)
{
    // The position in this list is the QuelmKitIcon value the loop casts from i, so a new icon
    // needs its name at the same position; a missing name would leave a null pointer here.
    const char* names[QK_ICON_COUNT] = {"QUELM", "QUELMDATA", "QUELMFOLDER", "QUELMCOLLAPSE", "QUELMEXPAND",
                                        "QUELMMCOLLAPSE", "QUELMMEXPAND", "QUELMMULTDRAG", "QUELMMMULTDRAG"};
    std::vector<HICON> seen;
    for (int i = 0; i < QK_ICON_COUNT; ++i) {
        HICON icon = resources->hGetIcon(QuelmKitIcon(i));
        EXPECT_NE(icon, nullptr) << names[i];
        // Each slot holds the icon of its own name, not one picture for all.
        EXPECT_EQ(icon, LoadIconA(QkGetKitModule(), names[i])) << names[i];
        // Comparing with every earlier handle makes the whole set pairwise distinct, so two names
        // cannot share one icon.
        for (HICON other : seen)
            EXPECT_NE(icon, other) << names[i];
        seen.push_back(icon);
    }
    EXPECT_NE(resources->hGetNoDropCursor(), nullptr);
    EXPECT_NE(resources->hGetDragCopyCursor(), nullptr);
    EXPECT_NE(resources->hGetNoDropCursor(), resources->hGetDragCopyCursor());
    SIZE rip = BitmapSize(resources->hGetRipBitmap());
    EXPECT_EQ(rip.cx, 10);
    EXPECT_EQ(rip.cy, 60);
}

TEST_F(KitResources, StartUpLoadsTheFourGaugeBitmapsOfTheSameSize)
{
    Quelm3DExtensionMgr* world = World();
    ASSERT_NE(world, nullptr);
    // The order matters to the loops below: each gauge has its lit bitmap at an even index and its
    // unlit one right after, so pair 0 is indexes 0 and 1 and pair 1 is indexes 2 and 3.
    HBITMAP bitmaps[] = {world->hGetParseOnBitmap(), world->hGetParseOffBitmap(), world->hGetRenderOnBitmap(),
                         world->hGetRenderOffBitmap()};
    // Both gauges are spaced by the width of the render cell.
    SIZE cell = BitmapSize(bitmaps[2]);
    // Without these two checks four missing bitmaps would all measure 0 by 0 and pass as equal in
    // size.
    EXPECT_GT(cell.cx, 0);
    EXPECT_GT(cell.cy, 0);
    for (HBITMAP bitmap : bitmaps) {
        SIZE size = BitmapSize(bitmap);
        EXPECT_EQ(size.cx, cell.cx);
        EXPECT_EQ(size.cy, cell.cy);
    }
    // A lit cell shows apart from an unlit one.
    for (int pair = 0; pair < 2; ++pair) {
        // One differing pixel anywhere in the cell is enough; the sizes were compared above, so
        // both bitmaps cover the same coordinates.
        bool differs = false;
        for (int y = 0; y < cell.cy; ++y)
            for (int x = 0; x < cell.cx; ++x)
                differs |= Win32TestGetBitmapPixel(bitmaps[2 * pair], x, y) !=
                           Win32TestGetBitmapPixel(bitmaps[2 * pair + 1], x, y);
        EXPECT_TRUE(differs) << "gauge " << pair;
    }
}

TEST_F(KitResources, ContainerWindowClassesCarryTheFolderIcon)
{
    HICON folder = resources->hGetIcon(QK_ICON_FOLDER);
    ASSERT_NE(folder, nullptr);
    for (const char* name : {"QuelmContainer", "MDIQuelmContainer", "3DQuelmContainer", "3DMDIQuelmContainer",
                             "QuelmToolbar"}) {
        WNDCLASSA wc{};
        // The lookup uses the resource manager's own instance, because window classes are
        // registered per module.
        ASSERT_TRUE(GetClassInfoA(resources->hGetInstance(), name, &wc)) << name;
        EXPECT_EQ(wc.hIcon, folder) << name;
    }
}

TEST_F(KitResources, MissingIconsFallBackToTheDataIcon)
{
    HICON data = resources->hGetIcon(QK_ICON_DATA);
    ASSERT_NE(data, nullptr);
    QuelmXImageCache* cache = resources->pGetImageCache();
    // No icon has this name, so the cache has to answer with the data icon's own handle and not
    // with null.
    HICON missing = cache->AddIconToCache("QUELMNOSUCHPICTURE", 0);
    EXPECT_EQ(missing, data);
    // The lower-case spelling must still find the folder. Checking only for null would not prove
    // it, since a failed lookup gives the data icon; hence the second check against data.
    HICON folder = cache->AddIconToCache("quelmfolder", 0);
    EXPECT_NE(folder, nullptr);
    EXPECT_NE(folder, data);
    // Each addition to the cache is matched by one removal, also for the name that fell back.
    cache->RemoveIconFromCache(missing);
    cache->RemoveIconFromCache(folder);
}

TEST_F(KitResources, NamedImagesOfObjectsAndContainersAreInTheKit)
{
    for (const char* name : {"QUELMDATATEMPLATE", "QUELMMDATA", "QUELMMFOLDER", "QUELMMPARENT", "QUELMMPROGRAM",
                             "QUELMPROG", "QUELMMPROG", "QUELMWORLD", "QUELMMWORLD", "QUELMDOCUMENT", "QUELMMDOC",
                             "QUELMVIEWPOINT", "QUELMMVIEWPOINT"})
        EXPECT_NE(LoadIconA(QkGetKitModule(), name), nullptr) << name;
    for (const char* name : {"QUELMHANDCURSOR", "SPIDERHANDCURSOR"})
        EXPECT_NE(LoadCursorA(QkGetKitModule(), name), nullptr) << name;
    // Pictures that are bitmaps find the folder among the kit's bitmaps too.
    HBITMAP folder = LoadBitmapA(QkGetKitModule(), "QUELMFOLDER");
    SIZE size = BitmapSize(folder);
    EXPECT_EQ(size.cx, 32);
    EXPECT_EQ(size.cy, 32);
    // The same pixel is yellow in the folder icon, as LargeIconsAreOpaqueInsideAndClearAround
    // checks, so icon and bitmap agree there.
    EXPECT_EQ(Win32TestGetBitmapPixel(folder, 15, 18), kYellow);
    // LoadBitmapA makes a bitmap the caller owns, unlike the shared icons and cursors loaded
    // above, which are not destroyed.
    DeleteObject(folder);
}

TEST_F(KitResources, LargeIconsAreOpaqueInsideAndClearAround)
{
    Drawn folder(resources->hGetIcon(QK_ICON_FOLDER));
    EXPECT_TRUE(folder.Clear(0, 0));
    EXPECT_TRUE(folder.Clear(31, 0));
    EXPECT_TRUE(folder.Clear(31, 31));
    EXPECT_EQ(folder.At(15, 18), kYellow);
    // Column 1 holds the dark outline at the height where column 15 is yellow fill.
    EXPECT_EQ(folder.At(1, 18), kBlack);

    Drawn data(resources->hGetIcon(QK_ICON_DATA));
    EXPECT_TRUE(data.Clear(0, 15));
    EXPECT_TRUE(data.Clear(31, 15));
    // Two columns apart in the same row, the picture goes from its black edge at 6 to its white
    // inside at 8.
    EXPECT_EQ(data.At(8, 20), kWhite);
    EXPECT_EQ(data.At(6, 20), kBlack);
}

// The tree draws its connector through the middle of the box it places with the icon.
TEST_F(KitResources, TreeBoxesCentreOnTheConnectorAndShowTheirState)
{
    // cx and cy are the centre and half is the distance from it to the frame. For the first box,
    // centre (5, 6) and half 5, the frame runs from (0, 1) to (10, 11), so (11, 6) and (5, 12)
    // must be clear.
    struct Box {
        QuelmKitIcon icon;
        int cx, cy, half;
        bool plus;
    } boxes[] = {
        {QK_ICON_COLLAPSE, 5, 6, 5, false},
        {QK_ICON_EXPAND, 5, 6, 5, true},
        {QK_ICON_MCOLLAPSE, 4, 4, 4, false},
        {QK_ICON_MEXPAND, 4, 4, 4, true},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.icon);
        Drawn box(resources->hGetIcon(b.icon));
        EXPECT_EQ(box.At(b.cx, b.cy), kBlack);
        // Together with the centre and the pixel two to the right this is the horizontal stroke,
        // which both states show.
        EXPECT_EQ(box.At(b.cx - 2, b.cy), kBlack);
        EXPECT_EQ(box.At(b.cx + 2, b.cy), kBlack);
        EXPECT_EQ(box.At(b.cx - b.half, b.cy - b.half), kGray);
        EXPECT_EQ(box.At(b.cx + b.half, b.cy + b.half), kGray);
        EXPECT_TRUE(box.Clear(b.cx + b.half + 1, b.cy));
        EXPECT_TRUE(box.Clear(b.cx, b.cy + b.half + 1));
        // Only the vertical stroke tells the states apart: two pixels above and below the centre
        // are black in a plus and white in a minus.
        EXPECT_EQ(box.At(b.cx, b.cy - 2), b.plus ? kBlack : kWhite);
        EXPECT_EQ(box.At(b.cx, b.cy + 2), b.plus ? kBlack : kWhite);
    }
}

// Small icons are placed by their top-left corner inside a 20-pixel cell.
TEST_F(KitResources, SmallIconsStayInTheirTopLeftCorner)
{
    std::vector<HICON> icons = {resources->hGetIcon(QK_ICON_MCOLLAPSE), resources->hGetIcon(QK_ICON_MEXPAND),
                                resources->hGetIcon(QK_ICON_MMULTDRAG)};
    for (const char* name : {"QUELMMDATA", "QUELMMFOLDER", "QUELMMPARENT", "QUELMMPROGRAM", "QUELMMPROG",
                             "QUELMMWORLD", "QUELMMDOC", "QUELMMVIEWPOINT"})
        icons.push_back(LoadIconA(QkGetKitModule(), name));
    for (size_t i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        // A missing icon must end the test here, because drawing nothing would leave a clear
        // surface that satisfies the checks outside the corner.
        ASSERT_NE(icons[i], nullptr);
        Drawn icon(icons[i]);
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                // The assertion leaves the test at the first stray pixel, so one misplaced icon
                // does not report hundreds of failures.
                if (x >= 16 || y >= 16)
                    ASSERT_TRUE(icon.Clear(x, y)) << x << "," << y;
                else
                    opaque += !icon.Clear(x, y);
            }
        // Of the 256 pixels in the corner more than 40 must be drawn, so an empty or nearly empty
        // picture does not pass.
        EXPECT_GT(opaque, 40);
    }
}

TEST_F(KitResources, DragCursorsPointWithTheArrowTip)
{
    for (HCURSOR cursor : {resources->hGetNoDropCursor(), resources->hGetDragCopyCursor()}) {
        ASSERT_NE(cursor, nullptr);
        // The hot spot and the black tip of the arrow have to be the same pixel, (0, 0), or the
        // user would point beside the target.
        POINT hot = HotSpot(cursor);
        EXPECT_EQ(hot.x, 0);
        EXPECT_EQ(hot.y, 0);
        // Win32 lets a cursor handle stand where an icon handle is expected, so the same helper
        // draws both.
        Drawn drawn(cursor);
        EXPECT_EQ(drawn.At(0, 0), kBlack);
        EXPECT_EQ(drawn.At(1, 3), kWhite);
        EXPECT_TRUE(drawn.Clear(5, 1));
        EXPECT_TRUE(drawn.Clear(31, 31));
    }
    // The copy cursor's box holds a plus; the no-drop sign is a ring crossed by a bar.
    Drawn copy(resources->hGetDragCopyCursor());
    // (15, 23) lies on the plus, while (11, 19), four pixels up and left, is the white of the box.
    EXPECT_EQ(copy.At(15, 23), kBlack);
    EXPECT_EQ(copy.At(11, 19), kWhite);
    Drawn noDrop(resources->hGetNoDropCursor());
    // (18, 22) lies on the bar and (18, 16), six pixels above in the same column, on the ring.
    EXPECT_EQ(noDrop.At(18, 22), kBlack);
    EXPECT_EQ(noDrop.At(18, 16), kBlack);
}

TEST_F(KitResources, TornEdgeJoinsThePageOnItsRight)
{
    HBITMAP rip = resources->hGetRipBitmap();
    ASSERT_NE(rip, nullptr);
    // The bitmap is 10 by 60, so column 9 is its last and must be white in every row to meet the
    // page without a seam; column 0 stays silver throughout.
    for (int y = 0; y < 60; ++y) {
        EXPECT_EQ(Win32TestGetBitmapPixel(rip, 9, y), kWhite) << y;
        EXPECT_EQ(Win32TestGetBitmapPixel(rip, 0, y), kSilver) << y;
    }
}

// The picture of a push button is drawn on the silver that push buttons leave transparent;
// the box bitmaps on the window colour of the containers that hold them.
TEST_F(KitResources, ButtonBitmapsStandOnTheBackgroundTheirButtonsShow)
{
    // corner is the background colour expected behind each picture; only the push button's folder
    // expects silver.
    struct Case {
        const char* name;
        COLORREF corner;
    } cases[] = {
        {"QUELMFOLDER", kSilver}, {"RADIOCLR", kWhite}, {"RADIOCHK", kWhite}, {"RADCLRET", kWhite},
        {"RADCHKET", kWhite},     {"CHKCLRET", kWhite}, {"CHKCHKET", kWhite},
    };
    for (const Case& c : cases) {
        HBITMAP bitmap = LoadBitmapA(QkGetKitModule(), c.name);
        ASSERT_NE(bitmap, nullptr) << c.name;
        SIZE size = BitmapSize(bitmap);
        // Just inside the bottom-right corner, outside every drawing.
        EXPECT_EQ(Win32TestGetBitmapPixel(bitmap, size.cx - 2, size.cy - 2), c.corner) << c.name;
        DeleteObject(bitmap);
    }
}
