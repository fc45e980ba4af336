/*
 * The tests drive one global array that turns pointers into small integer handles, counted from 1
 * so that 0 can mean failure. Initialize and delete calls are counted, and the array lives until
 * the last user has gone. The string cache keeps its texts in the same array, so its handles come
 * from the same sequence and can be looked up directly. Because the array is shared by the whole
 * process, each test has to start from a known count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kit/DynArray.h"
#include "kit/QuelmStringCache.h"
#include "win32/testing.h"

class HandleArrayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Win32TestReset();
        // A test may leave several uses or none behind, so the loop runs until the count is zero.
        // The call after it then always leaves exactly one use.
        while (nGetHandleArrayUseCount() > 0)
            DeleteHandleArray();
        InitializeHandleArray();
    }
    void TearDown() override
    {
        while (nGetHandleArrayUseCount() > 0)
            DeleteHandleArray();
    }

    static int Marker(int i) { return i; }
    // These addresses are only compared, not read. They are never null, not even for 0, which
    // gives 0x1000; 1 gives 0x1008.
    static void* Pointer(int i) { return reinterpret_cast<void*>(static_cast<uintptr_t>(0x1000 + i * 8)); }
};

TEST_F(HandleArrayTest, FirstHandleIsOneAndTheArrayGrowsBy200)
{
    ASSERT_NE(HandleArray, nullptr);
    // Entry 0 is not handed out, so 200 entries hold handles 1 to 199 and the 200th pointer forces
    // the growth to 400.
    EXPECT_EQ(HandleArray->nGetCapacity(), 200);
    for (int i = 1; i <= 199; ++i)
        ASSERT_EQ(AddHandleToArray(Pointer(i)), i);
    EXPECT_EQ(HandleArray->nGetCapacity(), 200);
    EXPECT_EQ(AddHandleToArray(Pointer(200)), 200);
    EXPECT_EQ(HandleArray->nGetCapacity(), 400);
    // Old entries survive the growth.
    EXPECT_EQ(ConvertStringHandle(1), Pointer(1));
    EXPECT_EQ(ConvertStringHandle(199), Pointer(199));
    EXPECT_EQ(ConvertStringHandle(200), Pointer(200));
    EXPECT_EQ(ConvertStringHandle(201), nullptr);
}

TEST_F(HandleArrayTest, FreedHandlesAreReusedLowestFirst)
{
    for (int i = 1; i <= 10; ++i)
        AddHandleToArray(Pointer(i));
    // The higher handle is freed first, so reuse in order of release would give 7 before 5.
    ReclaimHandle(7);
    ReclaimHandle(5);
    EXPECT_EQ(AddHandleToArray(Pointer(50)), 5);
    EXPECT_EQ(AddHandleToArray(Pointer(70)), 7);
    EXPECT_EQ(AddHandleToArray(Pointer(11)), 11);
}

TEST_F(HandleArrayTest, ConvertStringHandleIsBounded)
{
    AddHandleToArray(Pointer(1));
    struct Case {
        int handle;
        // Handles 2 and 199 lie inside the array but are empty, while 200 is the first index past
        // its end.
        bool found;
    } cases[] = {{0, false}, {-1, false}, {1, true}, {2, false}, {199, false}, {200, false}, {65535, false}, {1 << 30, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ConvertStringHandle(c.handle) != nullptr, c.found) << c.handle;
    EXPECT_EQ(ConvertObjectHandle(0), nullptr);
    EXPECT_EQ(ConvertObjectHandle(1), Pointer(1));
    // Out-of-range reclaims change nothing.
    ReclaimHandle(-1);
    ReclaimHandle(200);
    EXPECT_EQ(ConvertStringHandle(1), Pointer(1));
}

TEST_F(HandleArrayTest, NeverHandsOutAHandleBeyond16Bits)
{
    int last = 0;
    for (int i = 1; i <= 65535; ++i)
        last = AddHandleToArray(Pointer(i));
    // 65535 is the largest value that fits in 16 bits.
    EXPECT_EQ(last, 65535);
    EXPECT_EQ(AddHandleToArray(Pointer(0)), 0);
    // The limit applies to handles in use, so freeing one makes room again even after the array
    // was full.
    ReclaimHandle(300);
    EXPECT_EQ(AddHandleToArray(Pointer(0)), 300);
}

TEST_F(HandleArrayTest, UseCountKeepsTheArrayUntilTheLastUser)
{
    // SetUp already holds one use, so this is the second.
    InitializeHandleArray();
    EXPECT_EQ(nGetHandleArrayUseCount(), 2);
    DeleteHandleArray();
    EXPECT_NE(HandleArray, nullptr);
    DeleteHandleArray();
    EXPECT_EQ(HandleArray, nullptr);
    EXPECT_EQ(nGetHandleArrayUseCount(), 0);
    // An unmatched delete does not take the count below zero.
    DeleteHandleArray();
    EXPECT_EQ(nGetHandleArrayUseCount(), 0);
    InitializeHandleArray();
    EXPECT_NE(HandleArray, nullptr);
    EXPECT_EQ(nGetHandleArrayUseCount(), 1);
}

TEST_F(HandleArrayTest, WithoutAnArrayEveryCallIsHarmless)
{
    DeleteHandleArray();
    ASSERT_EQ(HandleArray, nullptr);
    EXPECT_EQ(AddHandleToArray(Pointer(1)), 0);
    EXPECT_EQ(AddStringToArray("text"), 0);
    EXPECT_EQ(ConvertStringHandle(1), nullptr);
    ReclaimHandle(1);
}

TEST_F(HandleArrayTest, StringCacheCopiesEveryText)
{
    QuelmStringCache cache(nullptr);
    // Null and empty texts take no entry, which is why the first real text below still gets handle
    // 1.
    EXPECT_EQ(cache.AddStringToCache(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(cache.AddStringToCache(""), 0);
    EXPECT_EQ(cache.AddStringToCache(0), 0);

    std::string text = "Omlar world";
    int a = cache.AddStringToCache(text.c_str());
    // Equal texts are not merged: each call gets its own handle and needs its own removal.
    int b = cache.AddStringToCache(text.c_str());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_NE(ConvertStringHandle(a), ConvertStringHandle(b));
    text[0] = 'X';  // the cache holds its own copy

    char buffer[64];
    cache.GetString(a, buffer);
    EXPECT_STREQ(buffer, "Omlar world");
    // A handle without a text overwrites the buffer with an empty string, so the text from the
    // call before does not linger.
    cache.GetString(0, buffer);
    EXPECT_STREQ(buffer, "");
    cache.GetString(399, buffer);
    EXPECT_STREQ(buffer, "");

    EXPECT_EQ(cache.RemoveStringFromCache(a), a);
    EXPECT_EQ(ConvertStringHandle(a), nullptr);
    EXPECT_EQ(cache.AddStringToCache("next"), a);
    EXPECT_EQ(cache.RemoveStringFromCache(0), 0);
    // The freed handle was reused, so a now stands for "next".
    cache.RemoveStringFromCache(a);
    cache.RemoveStringFromCache(b);
}
