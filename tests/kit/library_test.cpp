/*
 * Checks the library-level services of the kit: the plugin entry table, the extension mask, the
 * window-to-object pair store, the version query and the module handle with its string resource.
 * The pair tests build their own store and feed it made-up handles, so they need no windows. The
 * other tests read state that exists once the library is loaded, and so do not depend on the order
 * in which they run.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/QuelmKit.h"
#include "kit/QuelmLibrary.h"
#include "kit/QuelmLibraryInstanceMgr.h"
#include "library/QkMapTable.h"
#include "plugin/QkPluginEntries.h"
#include "world3d/QuelmLoadContext.h"

namespace {

// The entries have different signatures, so they are cast to one pointer type to be compared. They
// are not called through that type here.
template <typename F>
QkMapEntry AsEntry(F function)
{
    return reinterpret_cast<QkMapEntry>(function);
}

// Gives distinct handle values that are non-null for a non-zero argument, for example 3 becomes
// 12. They are only compared, so no window has to exist.
HWND FakeWindow(uintptr_t value) { return reinterpret_cast<HWND>(value * 4); }

}  // namespace

TEST(LibraryLoad, MapTableHoldsTheTenEntriesInBrowserOrder)
{
    const QkMapEntry expected[QK_MAP_TABLE_SIZE] = {
        AsEntry(&QkPluginInitialize), AsEntry(&QkPluginShutdown),     AsEntry(&QkPluginNew),
        AsEntry(&QkPluginDestroy),    AsEntry(&QkPluginSetWindow),    AsEntry(&QkPluginNewStream),
        AsEntry(&QkPluginStreamAsFile), AsEntry(&QkPluginWriteReady), AsEntry(&QkPluginWrite),
        AsEntry(&QkPluginDestroyStream),
    };
    for (int i = 0; i < QK_MAP_TABLE_SIZE; ++i) {
        EXPECT_NE(QKMapTable[i], nullptr) << i;
        EXPECT_EQ(QKMapTable[i], expected[i]) << i;
    }
}

TEST(LibraryLoad, RootLoadContextIsMadeWithoutOwner)
{
    QuelmLoadContext* root = QkGetRootLoadContext();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetOwner(), nullptr);
}

TEST(Capabilities, MaskIsAnsweredBitForBit)
{
    // 0x1C8004 has bits 2, 15, 18, 19 and 20 set. The query returns the mask ANDed with it, not a
    // plain yes or no: 0xFFFFFFFF yields 0x1C8004, and bit 16 alone yields 0.
    EXPECT_EQ(QkGetAvailableExtensions(), 0x1C8004u);
    struct Case {
        DWORD mask;
        DWORD result;
    } cases[] = {
        {4, 4}, {1, 0}, {0, 0}, {0xFFFFFFFF, 0x1C8004}, {1u << 15, 1u << 15}, {1u << 16, 0}, {0x1C0000, 0x1C0000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QkIsExtensionAvailable(c.mask), c.result) << std::hex << c.mask;
}

TEST(LibraryInstanceMgr, HoldsFivePairsAndDropsTheSixth)
{
    QuelmLibraryInstanceMgr pairs;
    for (uintptr_t i = 1; i <= 6; ++i)
        pairs.SetObjectWindowPair(0x100 * i, FakeWindow(i));
    for (uintptr_t i = 1; i <= 5; ++i)
        EXPECT_EQ(pairs.ObjectFromWindow(FakeWindow(i)), 0x100 * i) << i;
    // The sixth pair is dropped without an error and overwrites none of the five before it. Its
    // lookup gives 0, the same answer as for a null window.
    EXPECT_EQ(pairs.ObjectFromWindow(FakeWindow(6)), 0u);
    EXPECT_EQ(pairs.ObjectFromWindow(nullptr), 0u);
}

TEST(LibraryInstanceMgr, FindsOnlyTheFirstOfTwoPairsWithOneWindow)
{
    QuelmLibraryInstanceMgr pairs;
    pairs.SetObjectWindowPair(0xAAAA, FakeWindow(9));
    pairs.SetObjectWindowPair(0xBBBB, FakeWindow(9));
    EXPECT_EQ(pairs.ObjectFromWindow(FakeWindow(9)), 0xAAAAu);
    EXPECT_EQ(pairs.ObjectFromWindow(FakeWindow(10)), 0u);
}

TEST(LibraryInstanceMgr, ObjectValuesArePointerSized)
{
    QuelmLibraryInstanceMgr pairs;
    // A real address uses the full pointer width, so a store that narrowed values to 32 bits could
    // fail here in a 64-bit build.
    static int object;
    auto value = reinterpret_cast<ULONG_PTR>(&object);
    pairs.SetObjectWindowPair(value, FakeWindow(3));
    EXPECT_EQ(pairs.ObjectFromWindow(FakeWindow(3)), value);
}

TEST(Version, UnknownWhichGivesZero)
{
    EXPECT_EQ(QkGetVersion(0), 0u);
    EXPECT_EQ(QkGetVersion(3), 0u);
    EXPECT_EQ(QkGetVersion(-1), 0u);
}

TEST(LibraryLoad, KeepsItsOwnModuleWithTheKitResources)
{
    HINSTANCE module = QkGetKitModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(QkGetWorldModule(), module);
    char name[64] = {};
    // LoadStringA returns the length without the terminator: 8 characters, the dot and 3 more make
    // 12.
    EXPECT_EQ(LoadStringA(module, 2, name, sizeof name), 12);
    EXPECT_STREQ(name, "quelmkit.dll");
    char file[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(module, file, MAX_PATH), 0u);
    EXPECT_NE(std::string(file).find("libVOK"), std::string::npos);
}
