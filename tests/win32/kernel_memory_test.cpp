/*
 * Checks the Win32 global memory calls for moveable blocks, reached through a handle, and fixed
 * blocks, whose handle is the address itself. The tests follow a block through allocation,
 * locking, resizing and freeing, and watch the lock count, the contents and the last error.
 * Win32TestReset runs before and after each test, and two tests end by checking that no block is
 * left.
 */
#include <windows.h>
#include <win32/testing.h>

#include <gtest/gtest.h>

#include <cstring>

class KernelMemory : public ::testing::Test {
protected:
    void SetUp() override { Win32TestReset(); }
    void TearDown() override { Win32TestReset(); }
};

TEST_F(KernelMemory, MoveableBlocksCountLocks)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h) % 4, 0u);
    EXPECT_EQ(GlobalSize(h), 100u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0) << i;
    // A second lock returns the same address and only raises the count to 2.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_TRUE(GlobalUnlock(h));
    // The unlock that brings the count from 1 to 0 returns FALSE, just like a failure. Only the
    // last error tells them apart, so a marker is set first to prove that NO_ERROR was written by
    // the call.
    SetLastError(1234);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(Win32TestGlobalBlockCount(), 0u);
}

TEST_F(KernelMemory, ReAllocKeepsContentAndZeroesGrowth)
{
    HGLOBAL h = GlobalAlloc(GHND, 4);
    // Copies 4 bytes, the terminator included, and leaves the block locked for the steps below.
    std::memcpy(GlobalLock(h), "abc", 4);
    // Locked: the block may move only when the caller allows it.
    EXPECT_EQ(GlobalReAlloc(h, 64, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_EQ(GlobalSize(h), 4096u);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
    // This is the second lock, on top of the one kept across the resize, so two unlocks follow.
    auto* p = static_cast<char*>(GlobalLock(h));
    EXPECT_STREQ(p, "abc");
    for (int i = 4; i < 4096; ++i)
        ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(GlobalHandle(p), h);
    GlobalUnlock(h);
    GlobalUnlock(h);
    // Unlocked, a moveable block resizes without permission; shrinking keeps the head.
    EXPECT_EQ(GlobalReAlloc(h, 2, 0), h);
    EXPECT_EQ(GlobalSize(h), 2u);
    EXPECT_EQ(std::memcmp(GlobalLock(h), "ab", 2), 0);
    GlobalUnlock(h);
    // Size 0 discards the memory but keeps the handle.
    EXPECT_EQ(GlobalReAlloc(h, 0, GMEM_MOVEABLE), h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DISCARDED);
    // A discarded block gets memory again under its old handle.
    EXPECT_EQ(GlobalReAlloc(h, 8, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    EXPECT_NE(GlobalLock(h), nullptr);
    GlobalFree(h);
}

TEST_F(KernelMemory, FixedBlocksAreTheirOwnAddress)
{
    HGLOBAL h = GlobalAlloc(GPTR, 16);
    ASSERT_NE(h, nullptr);
    auto* p = static_cast<char*>(h);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(p[i], 0);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_EQ(GlobalHandle(h), h);
    EXPECT_EQ(GlobalSize(h), 16u);
    std::strcpy(p, "fixed");
    // Without GMEM_MOVEABLE a fixed block keeps its address: it shrinks and regrows in place
    // only, and cannot grow beyond the memory it has.
    EXPECT_EQ(GlobalReAlloc(h, 8, 0), h);
    EXPECT_EQ(GlobalSize(h), 8u);
    // The block now counts 8 bytes but its memory still has 16. Growing back with GMEM_ZEROINIT
    // must clear bytes 8 to 15, so this mark has to vanish.
    p[10] = 'x';
    EXPECT_EQ(GlobalReAlloc(h, 16, GMEM_ZEROINIT), h);
    EXPECT_EQ(p[10], 0);
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_STREQ(p, "fixed");
    // The block may move here, and a fixed block's handle is its address, so only the returned
    // value may be used from now on.
    HGLOBAL moved = GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_STREQ(static_cast<char*>(moved), "fixed");
    // GMEM_MODIFY turns it into a moveable block with a handle of its own.
    HGLOBAL handle = GlobalReAlloc(moved, 0, GMEM_MODIFY | GMEM_MOVEABLE);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(handle, moved);
    // With GMEM_MODIFY the size 0 discards nothing: the memory stays at its address and only the
    // handle is new.
    EXPECT_EQ(GlobalLock(handle), moved);
    EXPECT_EQ(GlobalHandle(moved), handle);
    GlobalUnlock(handle);
    EXPECT_EQ(GlobalFree(handle), nullptr);
    EXPECT_EQ(Win32TestGlobalBlockCount(), 0u);
}

TEST_F(KernelMemory, BadHandlesFailWithoutHarm)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 8);
    EXPECT_TRUE(GlobalFlags(h) & GMEM_DDESHARE);
    EXPECT_EQ(GlobalFree(h), nullptr);
    // A freed handle is not reused at once and every call on it fails.
    HGLOBAL next = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_NE(next, h);
    SetLastError(0);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalSize(h), 0u);
    // GlobalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalReAlloc(h, 4, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalFlags(h), static_cast<UINT>(GMEM_INVALID_HANDLE));
    EXPECT_FALSE(GlobalUnlock(h));
    int local = 0;
    // The address of a local variable belongs to no global block, so the search for its handle
    // finds nothing.
    EXPECT_EQ(GlobalHandle(&local), nullptr);
    EXPECT_EQ(GlobalSize(reinterpret_cast<HGLOBAL>(static_cast<uintptr_t>(0x12345678))), 0u);
    EXPECT_EQ(GlobalAlloc(0x80000000u, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    GlobalFree(next);
}
