/*
 * Checks how the handle table gives out 16-bit ids and takes them back. A full table answers 0,
 * which is no id; a freed id is held back while unused ones remain, and after that freed ids
 * return oldest first. Each test builds its own table, so no ids carry over.
 */
#include "plat/handle_table.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(HandleTable, IdsAreNonZeroAndBelow65536UntilTheTableIsFull) {
  plat::HandleTable<int> table;
  std::set<uint16_t> ids;
  // There are 65535 nonzero 16-bit values, so the set's size proves that each came once. Later
  // 1234 is the only free id.
  for (int i = 0; i < 65535; ++i) {
    const uint16_t id = table.insert(i);
    ASSERT_NE(id, 0);
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 65535u);
  EXPECT_EQ(table.insert(7), 0);
  ASSERT_TRUE(table.erase(1234));
  EXPECT_EQ(table.insert(8), 1234);
}

TEST(HandleTable, AStaleIdIsRefusedWhileUnusedIdsRemain) {
  plat::HandleTable<int> table;
  const uint16_t first = table.insert(1);
  ASSERT_TRUE(table.erase(first));
  EXPECT_EQ(table.find(first), nullptr);
  EXPECT_FALSE(table.erase(first));
  const uint16_t second = table.insert(2);
  EXPECT_NE(second, first);
  EXPECT_EQ(table.find(first), nullptr);
  EXPECT_EQ(*table.find(second), 2);
  EXPECT_EQ(table.find(0), nullptr);
  EXPECT_EQ(table.find(60000), nullptr);
}

TEST(HandleTable, FreedIdsAreReusedOldestFirstOnceTheLimitIsReached) {
  plat::HandleTable<int> table;
  table.limitCapacity(3);
  const uint16_t a = table.insert(1), b = table.insert(2), c = table.insert(3);
  EXPECT_EQ(table.insert(4), 0);
  // b is freed before a, so b must come back first.
  table.erase(b);
  table.erase(a);
  EXPECT_EQ(table.insert(5), b);
  EXPECT_EQ(table.insert(6), a);
  EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(*table.find(c), 3);
}

}  // namespace
