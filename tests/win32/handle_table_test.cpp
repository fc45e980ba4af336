/*
 * Checks the handle table from the caller's side: Add takes ownership of a Thing and returns a
 * number, Find looks it up, and Remove hands it back once.
 */
#include "../../win32/src/common/HandleTable.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct Thing {
    int value;
};

TEST(HandleTable, ValuesAreMultiplesOfFourAndStaleValuesFindNothing)
{
    win32::HandleTable<Thing> table;
    uintptr_t a = table.Add(std::make_unique<Thing>(Thing{1}));
    ASSERT_NE(a, 0u);
    EXPECT_EQ(a % 4, 0u);
    EXPECT_EQ(table.Find(a)->value, 1);
    EXPECT_NE(table.Remove(a), nullptr);
    EXPECT_EQ(table.Find(a), nullptr);
    EXPECT_EQ(table.Remove(a), nullptr);
    EXPECT_EQ(table.Find(uintptr_t{0}), nullptr);
    // 6 is no multiple of 4, so it cannot be a handle.
    EXPECT_EQ(table.Find(uintptr_t{6}), nullptr);
}

TEST(HandleTable, FreedValuesAreNotReusedSoon)
{
    win32::HandleTable<Thing> table;
    std::set<uintptr_t> seen;
    // Each value is freed before the next Add.
    for (int i = 0; i < 1000; ++i) {
        uintptr_t h = table.Add(std::make_unique<Thing>(Thing{i}));
        ASSERT_TRUE(seen.insert(h).second) << "value reused after " << i << " handles";
        table.Remove(h);
    }
}

}  // namespace
