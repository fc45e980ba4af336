// Icons and cursors: standard ones, .ico bytes, icons made from bitmaps, drawing through masks.
#include "gdi_fixture.h"

#include <vector>

namespace {

void Put16(std::vector<uint8_t>& v, unsigned x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}

void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i)
        v.push_back(uint8_t(x >> (8 * i)));
}

}  // namespace

TEST_F(GdiTest, StandardIconsAndCursorsAreSharedAndDrawn)
{
    HICON app = LoadIconA(nullptr, IDI_APPLICATION);
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, IDI_APPLICATION), app);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    ASSERT_TRUE(arrow && wait);
    EXPECT_NE(arrow, wait);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(arrow, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 0u);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_TRUE(DestroyIcon(app));
    EXPECT_NE(GetIconInfo(app, &info), FALSE) << "shared icons outlive DestroyIcon";
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    EXPECT_EQ(LoadIconA(nullptr, "NOSUCH"), nullptr);

    MemoryDc m(40, 40);
    m.Fill(RGB(0, 255, 0));
    ASSERT_TRUE(DrawIcon(m.dc, 4, 4, arrow));
    EXPECT_NE(m.At(5, 8), RGB(0, 255, 0)) << "the arrow's body is opaque";
    EXPECT_EQ(m.At(30, 30), RGB(0, 255, 0)) << "outside the arrow shows through";
}

TEST_F(GdiTest, IconMasksDecideWhatShowsThrough)
{
    // A 2x1 icon: pixel 0 transparent (AND 1, XOR 0), pixel 1 opaque red (AND 0, XOR red).
    MemoryDc mask(2, 1, true), colour(2, 1);
    SetPixel(mask.dc, 0, 0, RGB(255, 255, 255));
    SetPixel(mask.dc, 1, 0, RGB(0, 0, 0));
    SetPixel(colour.dc, 0, 0, RGB(0, 0, 0));
    SetPixel(colour.dc, 1, 0, RGB(255, 0, 0));
    ICONINFO info{TRUE, 0, 0, mask.bitmap, colour.bitmap};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    MemoryDc m(4, 2);
    m.Fill(RGB(10, 20, 30));
    DrawIconEx(m.dc, 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(m.At(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(m.At(2, 1), RGB(255, 0, 0));
    // Stretched to 4x2 with DrawIconEx.
    m.Fill(RGB(10, 20, 30));
    DrawIconEx(m.dc, 0, 0, icon, 4, 2, 0, nullptr, DI_NORMAL);
    EXPECT_EQ(m.At(1, 1), RGB(10, 20, 30));
    EXPECT_EQ(m.At(2, 0), RGB(255, 0, 0));
    HICON copy = CopyIcon(icon);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_TRUE(DestroyIcon(copy));
    EXPECT_FALSE(DeleteObject(copy));
}

TEST_F(GdiTest, IcoBytesGiveAnIconAndMalformedOnesNothing)
{
    // A 2x2 4-bit icon: colours 0 black, 1 blue; top-left opaque blue, the rest transparent.
    std::vector<uint8_t> image;
    Put32(image, 40);
    Put32(image, 2);
    Put32(image, 4); // both masks
    Put16(image, 1);
    Put16(image, 4);
    for (int i = 0; i < 6; ++i)
        Put32(image, 0);
    Put32(image, 0x000000);
    Put32(image, 0x0000FF);
    for (int i = 2; i < 16; ++i)
        Put32(image, 0);
    // XOR rows, bottom-up, 4 bytes each: bottom row all 0, top row pixel 0 = index 1.
    Put32(image, 0x00000000);
    Put32(image, 0x00000010);
    // AND rows: bottom row both transparent (bits 11), top row 01.
    Put32(image, 0x000000C0);
    Put32(image, 0x00000040);
    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 1);
    file.insert(file.end(), {2, 2, 16, 0});
    Put16(file, 1);
    Put16(file, 4);
    Put32(file, uint32_t(image.size()));
    Put32(file, 22);
    file.insert(file.end(), image.begin(), image.end());

    // LoadIconA takes the same bytes from a module's resources; here they come straight in.
    HICON icon = Win32TestCreateIconFromIco(file.data(), file.size());
    ASSERT_NE(icon, nullptr);
    // Loaded icons come at the system size: each of the 2x2 pixels becomes a 16x16 block.
    MemoryDc m(40, 40);
    m.Fill(RGB(0, 255, 0));
    DrawIcon(m.dc, 0, 0, icon);
    EXPECT_EQ(m.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(m.At(15, 15), RGB(0, 0, 255));
    EXPECT_EQ(m.At(16, 0), RGB(0, 255, 0));
    EXPECT_EQ(m.At(0, 16), RGB(0, 255, 0));
    EXPECT_EQ(m.At(31, 31), RGB(0, 255, 0));
    DestroyIcon(icon);

    // Truncated, lying about its offsets, or not an icon at all.
    std::vector<uint8_t> cut(file.begin(), file.begin() + 30);
    EXPECT_EQ(Win32TestCreateIconFromIco(cut.data(), cut.size()), nullptr);
    std::vector<uint8_t> far = file;
    far[18] = 0xFF;
    far[19] = 0xFF;
    EXPECT_EQ(Win32TestCreateIconFromIco(far.data(), far.size()), nullptr);
    std::vector<uint8_t> odd = file;
    odd[22 + 8] = 3; // an odd mask height
    EXPECT_EQ(Win32TestCreateIconFromIco(odd.data(), odd.size()), nullptr);
    // Lies inside the image's own header: sizes, depth, header length, a cut-off mask or table.
    struct Patch {
        size_t offset;
        uint8_t value;
    } patches[] = {
        {22 + 4 + 3, 0x7F},  // width of about two billion
        {22 + 14, 3},        // three bits per pixel
        {22 + 0, 20},        // a header shorter than 40 bytes
        {22 + 0, 0xF0},      // a header longer than the image
        {6 + 8 + 1, 0x40},   // an image longer than the file
    };
    for (const Patch& p : patches) {
        std::vector<uint8_t> bad = file;
        bad[p.offset] = p.value;
        EXPECT_EQ(Win32TestCreateIconFromIco(bad.data(), bad.size()), nullptr) << p.offset;
    }
    EXPECT_EQ(Win32TestCreateIconFromIco("BM", 2), nullptr);
    EXPECT_EQ(Win32TestCreateIconFromIco(nullptr, 0), nullptr);
}

TEST_F(GdiTest, ResourcesGiveIconsCursorsAndBitmaps)
{
    HINSTANCE self = GetModuleHandleA(nullptr);
    HICON icon = LoadIconA(self, "APPICON");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(self, "appicon"), icon) << "names are compared without regard to case";
    EXPECT_NE(LoadIconA(self, MAKEINTRESOURCEA(7)), nullptr);
    EXPECT_EQ(LoadIconA(self, "NOSUCHICON"), nullptr);
    // The 16x16 picture comes scaled to 32x32: its bottom row is red 128 with blue rising by 16 a pixel.
    MemoryDc m(32, 32);
    m.Fill(RGB(0, 0, 0));
    ASSERT_TRUE(DrawIcon(m.dc, 0, 0, icon));
    EXPECT_EQ(m.At(2, 31), RGB(128, 0, 16));
    EXPECT_EQ(m.At(4, 30), RGB(128, 0, 32));

    HCURSOR cursor = LoadCursorA(self, "HANDCURSOR");
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);

    HBITMAP tile = LoadBitmapA(self, "Tile");
    ASSERT_NE(tile, nullptr);
    BITMAP bm{};
    GetObjectA(tile, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(Win32TestGetBitmapPixel(tile, 3, 1), RGB(255, 0, 0));
    DeleteObject(tile);
    EXPECT_EQ(LoadBitmapA(self, "NoSuchBitmap"), nullptr);
}
