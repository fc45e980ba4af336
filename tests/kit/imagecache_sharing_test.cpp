/*
 * The tests build tiny icon and bitmap files in memory, write them to disk and let the image cache
 * load, share and drop them. A repeated request raises the use count of an existing entry, and a
 * removal lowers it until the entry leaves its linked list. The helpers walk those lists to count
 * entries, while the cache's own counters tell requests, hits and misses apart. A derived fixture
 * at the end runs the same cache on pictures held as resources in the host program.
 */
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "kit/QuelmBitMap.h"
#include "kit/QuelmIcon.h"
#include "kit/QuelmXImageCache.h"

namespace {

// Both file formats store the low byte first, so 0x1234 becomes 34 12.
void Put16(std::string& s, int v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// The low word goes first. Masking each half also keeps the bits of negative values, which opaque
// colours become once cast to int.
void Put32(std::string& s, int v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, (v >> 16) & 0xFFFF);
}

// An icon file with one 2x2 32-bit image per colour.
std::string IconFile(const std::vector<uint32_t>& colours)
{
    // A 40-byte header, four pixels of 4 bytes and two mask rows of 4 bytes make 64.
    const int imageSize = 40 + 16 + 8;
    std::string s;
    Put16(s, 0);
    Put16(s, 1);
    Put16(s, static_cast<int>(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i) {
        s += '\2';
        s += '\2';
        // Appending a zero as a character adds one byte; as a string literal it would add nothing.
        s += '\0';
        s += '\0';
        Put16(s, 1);
        Put16(s, 32);
        Put32(s, imageSize);
        // Image data starts after the 6-byte file header and all the 16-byte directory entries.
        // With two colours the images lie at 6 + 32 = 38 and 38 + 64 = 102.
        Put32(s, 6 + 16 * static_cast<int>(colours.size()) + imageSize * static_cast<int>(i));
    }
    for (uint32_t colour : colours) {
        Put32(s, 40);
        Put32(s, 2);
        Put32(s, 4);  // XOR and AND halves
        Put16(s, 1);
        Put16(s, 32);
        // Six zero fields complete the header: the fields before them take 16 bytes, and 24 more
        // make 40.
        for (int i = 0; i < 6; ++i)
            Put32(s, 0);
        // The top byte is alpha, set to 255 so that the pixels are opaque.
        for (int i = 0; i < 4; ++i)
            Put32(s, static_cast<int>(colour | 0xFF000000u));
        // A mask row needs only two bits but is padded to 4 bytes; zero bits leave the pixels
        // visible.
        for (int i = 0; i < 2; ++i)
            Put32(s, 0);
    }
    return s;
}

// A 2x2 24-bit BMP file.
std::string BitmapFile()
{
    std::string s = "BM";
    Put32(s, 14 + 40 + 16);
    Put32(s, 0);
    // The pixels follow the 14-byte file header and the 40-byte information header, hence 54.
    Put32(s, 54);
    Put32(s, 40);
    Put32(s, 2);
    Put32(s, 2);
    Put16(s, 1);
    Put16(s, 24);
    for (int i = 0; i < 6; ++i)
        Put32(s, 0);
    // Two pixels take 6 bytes and rows are padded to a multiple of 4, giving 8. The explicit
    // length keeps the two zeros, at which the string would otherwise end.
    for (int row = 0; row < 2; ++row)
        s += std::string("\x10\x20\x30\x10\x20\x30\0\0", 8);
    return s;
}

class ImageCache : public KitSessionTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the resources used on the next line belong to it.
        KitSessionTest::SetUp();
        resources->LoadResources();
        WriteFile("two.ico", IconFile({0x0000FF, 0x00FF00}));
        WriteFile("pic.bmp", BitmapFile());
        icoPath = WindowsPath("two.ico");
        bmpPath = WindowsPath("pic.bmp");
        cache = resources->pGetImageCache();
    }
    // Counts entries, not users: an icon requested twice still counts once.
    int IconEntries() const
    {
        int n = 0;
        for (QuelmIcon* icon = cache->pGetFirstIcon(); icon; icon = icon->pGetNextIcon())
            ++n;
        return n;
    }
    int BitMapEntries() const
    {
        int n = 0;
        for (QuelmBitMap* b = cache->pGetFirstBitMap(); b; b = b->pGetNextBitMap())
            ++n;
        return n;
    }
    std::string icoPath;
    std::string bmpPath;
    QuelmXImageCache* cache = nullptr;
};

TEST_F(ImageCache, AnIconIsSharedByItsUsers)
{
    HICON first = cache->AddIconToCache(icoPath.c_str(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache->AddIconToCache(icoPath.c_str(), 0), first);
    EXPECT_EQ(cache->pGetFirstIcon()->nGetUseCount(), 2);
    EXPECT_EQ(cache->ulGetIconRequests(), 2u);
    EXPECT_EQ(cache->ulGetIconHits(), 1u);
    EXPECT_EQ(cache->ulGetIconMisses(), 1u);

    cache->RemoveIconFromCache(icoPath.c_str(), 0);
    EXPECT_EQ(IconEntries(), 1);
    cache->RemoveIconFromCache(first);
    EXPECT_EQ(IconEntries(), 0);
    // Two calls were made but one removal is counted, because the first only lowered the use count
    // from 2 to 1.
    EXPECT_EQ(cache->ulGetIconRemovals(), 1u);
}

TEST_F(ImageCache, IndexesMakeEntriesAndNamesIgnoreCase)
{
    WriteFile("other.ico", IconFile({0xFF0000}));
    HICON zero = cache->AddIconToCache(icoPath.c_str(), 0);
    // An icon file holds one icon: index 1 of it falls back to the data icon.
    HICON one = cache->AddIconToCache(icoPath.c_str(), 1);
    EXPECT_NE(zero, nullptr);
    EXPECT_EQ(one, resources->hGetIcon(QK_ICON_DATA));
    // The index is part of the key, so a request that ended in the fallback still has an entry of
    // its own.
    EXPECT_EQ(IconEntries(), 2);
    std::string upper = icoPath;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(cache->AddIconToCache(upper.c_str(), 0), zero);
    EXPECT_EQ(cache->pGetFirstIcon()->nGetUseCount(), 2);
    HICON other = cache->AddIconToCache(WindowsPath("other.ico").c_str(), 0);
    EXPECT_NE(other, zero);
    EXPECT_EQ(IconEntries(), 3);
    // The newest entry stands second, after the head.
    EXPECT_EQ(cache->pGetFirstIcon()->hGetIcon(), zero);
    // Added in the order zero, one, other, the list now runs zero, other, one.
    EXPECT_EQ(cache->pGetFirstIcon()->pGetNextIcon()->hGetIcon(), other);
}

TEST_F(ImageCache, AMissingIconFallsBackOnceToTheDataIcon)
{
    HICON data = resources->hGetIcon(QK_ICON_DATA);
    EXPECT_EQ(cache->AddIconToCache("NoSuchIcon", 0), data);
    EXPECT_EQ(cache->AddIconToCache("nosuchicon", 0), data);
    EXPECT_EQ(cache->AddIconToCache(WindowsPath("missing.ico").c_str(), 0), data);
    EXPECT_EQ(IconEntries(), 2);  // the failed name is remembered, not added again
    // Both failed names carry the data icon, so its handle does not single out one entry. Neither
    // this call nor the removal by a name requested twice may take an entry away.
    cache->RemoveIconFromCache(data);
    cache->RemoveIconFromCache("NoSuchIcon", 0);
    EXPECT_EQ(IconEntries(), 2);
    EXPECT_EQ(resources->hGetIcon(QK_ICON_DATA), data);
}

TEST_F(ImageCache, EmptyNamesAreRefusedUncounted)
{
    EXPECT_EQ(cache->AddIconToCache("", 0), nullptr);
    EXPECT_EQ(cache->AddIconToCache(nullptr, 0), nullptr);
    // The cast is needed because the function also accepts an HBITMAP, and a bare null would fit
    // both.
    EXPECT_EQ(cache->AddBitMapToCache(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(cache->AddBitMapToCache(""), nullptr);
    EXPECT_EQ(cache->ulGetIconRequests(), 0u);
    EXPECT_EQ(cache->ulGetBitMapRequests(), 0u);
    // Removing a null handle or an unknown name has no result to check; the calls only have to
    // return.
    cache->RemoveIconFromCache(static_cast<HICON>(nullptr));
    cache->RemoveBitMapFromCache("not cached");
}

TEST_F(ImageCache, ABitmapIsSharedAndKeepsTheNameFirstAskedFor)
{
    HBITMAP bitmap = cache->AddBitMapToCache(bmpPath.c_str());
    ASSERT_NE(bitmap, nullptr);
    std::string lower = bmpPath;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(cache->AddBitMapToCache(lower.c_str()), bitmap);
    EXPECT_STREQ(cache->GetBitMapName(bitmap), bmpPath.c_str());
    EXPECT_EQ(cache->AddBitMapToCache(bitmap), bitmap);
    // Two requests by name and one by handle make three uses, but the request by handle is not
    // counted among the requests, which stay at 2.
    EXPECT_EQ(cache->pGetFirstBitMap()->nGetUseCount(), 3);
    EXPECT_EQ(cache->ulGetBitMapRequests(), 2u);
    EXPECT_EQ(cache->ulGetBitMapHits(), 1u);
    // This made-up value belongs to no entry, and a handle can only add a use to a bitmap already
    // cached.
    EXPECT_EQ(cache->AddBitMapToCache(reinterpret_cast<HBITMAP>(0x7FF0)), nullptr);
    EXPECT_EQ(cache->GetBitMapName(nullptr), nullptr);

    cache->RemoveBitMapFromCache(bitmap);
    // Removals by handle and by name lower the same count, so after two of them one of the three
    // uses is left.
    cache->RemoveBitMapFromCache(lower.c_str());
    EXPECT_EQ(BitMapEntries(), 1);
    cache->RemoveBitMapFromCache(bitmap);
    EXPECT_EQ(BitMapEntries(), 0);
    EXPECT_EQ(cache->GetBitMapName(bitmap), nullptr);
}

TEST_F(ImageCache, AMissingBitmapIsCachedWithoutAHandle)
{
    EXPECT_EQ(cache->AddBitMapToCache("C:\\no\\such.bmp"), nullptr);
    EXPECT_EQ(cache->AddBitMapToCache("C:\\NO\\SUCH.BMP"), nullptr);
    EXPECT_EQ(BitMapEntries(), 1);
    // The second request counts as a hit although it returns null, so a null result does not tell
    // a caller whether the name was already cached.
    EXPECT_EQ(cache->ulGetBitMapHits(), 1u);
}

TEST_F(ImageCache, EntriesGiveTheirHandlesBack)
{
    const int objects = Win32TestGdiObjectCount();
    // A separate cache can be deleted inside the test, while the fixture's cache stays with the
    // resources.
    auto* own = new QuelmXImageCache(manager);
    own->AddIconToCache(icoPath.c_str(), 0);
    own->AddIconToCache(icoPath.c_str(), 1);
    own->AddBitMapToCache(bmpPath.c_str());
    own->RemoveIconFromCache(icoPath.c_str(), 1);  // released while the cache lives
    delete own;
    // An equal count rules out handles left behind as well as handles deleted once too often.
    EXPECT_EQ(Win32TestGdiObjectCount(), objects);
}

}  // namespace

namespace {

// Pictures named without a dot come from the host's module.
class HostImages : public ImageCache {
protected:
    // The module returned here is the one that LoadIconA is given below, so both handles can be
    // compared.
    HINSTANCE Instance() override { return GetModuleHandleA(nullptr); }
};

TEST_F(HostImages, ResourceIconsAreSharedAndStayWithTheModule)
{
    HICON icon = cache->AddIconToCache("HOSTICON", 0);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(cache->AddIconToCache("hosticon", 0), icon);
    // This spelling differs from both requests and still finds the entry, whose use count drops
    // from 2 to 1.
    cache->RemoveIconFromCache("HostIcon", 0);
    EXPECT_EQ(IconEntries(), 1);
    cache->RemoveIconFromCache(icon);
    EXPECT_EQ(IconEntries(), 0);
    // The module's icon is not destroyed with the entry.
    EXPECT_EQ(LoadIconA(GetModuleHandleA(nullptr), "HOSTICON"), icon);
    // The list is empty at this point, so a new entry is made; it gets the same handle because
    // LoadIcon shares one icon per resource.
    EXPECT_EQ(cache->AddIconToCache("HOSTICON", 0), icon);
}

TEST_F(HostImages, ResourceBitmapsKeepTheNameAsAsked)
{
    HBITMAP bitmap = cache->AddBitMapToCache("HostBitmap");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_STREQ(cache->GetBitMapName(bitmap), "HostBitmap");
    // Lookup ignores case, but the entry keeps the spelling of the first request.
    EXPECT_EQ(cache->AddBitMapToCache("HOSTBITMAP"), bitmap);
    EXPECT_EQ(BitMapEntries(), 1);
}

}  // namespace
